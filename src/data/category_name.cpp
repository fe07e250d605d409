/*
 * Trims category names and finds or replaces control characters in them, with one shared test for
 * what such a character is.
 */
#include "data/category_name.h"

#include <algorithm>

namespace corvalle {
namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

} // namespace

QString trimmedCategoryName(const QString& name)
{
    return name.trimmed();
}

bool holdsControlCharacter(const QString& name)
{
    return std::any_of(name.begin(), name.end(), isControl);
}

QString controlCharacterRefusal()
{
    return QStringLiteral("A category name cannot hold control characters (such as a tab or a "
                          "line break).");
}

QString tidyCategoryName(const QString& name)
{
    QString tidy = name;
    for (QChar& c : tidy)
        if (isControl(c))
            c = QLatin1Char(' ');
    // Trimming comes last, to remove blanks just made at the ends; a name of control characters
    // alone becomes empty.
    return tidy.trimmed();
}

} // namespace corvalle
