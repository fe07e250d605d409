/*
 * Answers the location form's questions about categories, keywords, dates and deletion without
 * touching a widget. Results come back as return values, while messages and questions go through
 * Prompter. The functions share the tables of DataStore: loadCategoryOf leaves its result in the
 * category record, and deleteLocation expects its location to be loaded in the location record
 * already.
 */
#include "locations/location_form_rules.h"

#include <QFile>

#include "categories/guess_keyword.h"
#include "data/fixed_text.h"
#include "data/prompter.h"
#include "data/store.h"

namespace corvalle {

bool isPageHtmlCategory(const QString& category)
{
    return sameText(category, QStringLiteral("_before all"), Qt::CaseInsensitive) ||
           sameText(category, QStringLiteral("_after all"), Qt::CaseInsensitive);
}

QStringList locationCategoryChoices()
{
    CategoriesTable& categories = DataStore::current().categories;
    QStringList names;
    // Opened on demand; when that fails the drop-down is simply empty.
    if (!categories.isOpen() && categories.open() != NoError)
        return names;
    auto cursor = categories.read(CategoriesTable::K_Category);
    CategoryRecord c;
    while (cursor.next(c))
        if (!isPageHtmlCategory(c.category))
            names << c.category.clippedText();
    return names;
}

void loadCategoryOf(const LocationRecord& r)
{
    CategoriesTable& categories = DataStore::current().categories;
    // Starts from a blank record so that no field of an earlier category survives a failed lookup.
    categories.record = CategoryRecord();
    categories.record.category = r.category;
    categories.fetch(CategoriesTable::K_Category);
    // Set again because the lookup's result is not tested and the name must be that of `r` either
    // way.
    categories.record.category = r.category;
}

QString keywordAfterDescription(Request request, const QString& keyword, const QString& description)
{
    // A keyword of blanks counts as empty, but one already typed is never replaced.
    if (request == InsertRecord && keyword.trimmed().isEmpty())
        return guessKeyword(description);
    return keyword;
}

bool checkLocationCategory(const QString& category)
{
    // Only the category is filled in; the other fields keep their defaults during the validation.
    LocationRecord probe;
    probe.category = category;
    return DataStore::current().locations.validate(probe);
}

std::optional<DayNumber> checkTypedDate(const QString& text)
{
    bool ok = false;
    const DayNumber day = parseShortDate(text, &ok);
    if (ok)
        return day;
    // Both texts go into a single arg() call, so a "%2" typed by the user is not taken for a
    // placeholder.
    Prompter::current().show(QStringLiteral("\"%1\" is not a date. Type a date such as %2.")
                                 .arg(text.trimmed(), formatShortDate(today())),
                             QStringLiteral("Invalid Date"), PromptIcon::Warning);
    return std::nullopt;
}

bool offersShortcutDeletion(const QString& originalFilename)
{
    const QString fileName = clipped(originalFilename);
    return fileName.endsWith(QLatin1String(".url"), Qt::CaseInsensitive) && QFile::exists(fileName);
}

Response deleteLocation()
{
    LocationsTable& locations = DataStore::current().locations;
    const QString fileName = locations.record.originalFilename.clippedText();
    if (offersShortcutDeletion(fileName)) {
        const QString question = QStringLiteral("Delete original MSIE shortcut?\r\r") + fileName;
        if (Prompter::current().ask({QStringLiteral("Remove Link"), question, PromptIcon::Question,
                                     Yes | No, Yes}) == Yes)
            QFile::remove(fileName); // a shortcut that cannot be removed does not stop the delete
    }
    return locations.erase(locations.record) ? RequestCompleted : RequestCancelled;
}

} // namespace corvalle
