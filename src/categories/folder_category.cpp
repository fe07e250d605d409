/*
 * Builds the name outermost folder first, cutting it back to the stored width after each step.
 */
#include "categories/folder_category.h"

#include "data/fixed_text.h"
#include "data/records.h"

namespace corvalle {
namespace {

// A category this long takes no further folder after ": ".
constexpr int joinedCategoryLimit = 15;

} // namespace

QString categoryForFolders(const QStringList& folders, const QString& root)
{
    if (folders.isEmpty())
        return root;
    QString category = folders.first();
    for (qsizetype i = 1; i < folders.size(); ++i) {
        // Only the text so far is measured: "Programming" (11) still takes ": Tools", and at 18 a
        // third folder is left out.
        if (clipped(category).size() < joinedCategoryLimit)
            category += QStringLiteral(": ") + folders[i];
        category = cutToWidth(category, decltype(CategoryRecord::category)::width);
    }
    return cutToWidth(category, decltype(CategoryRecord::category)::width);
}

} // namespace corvalle
