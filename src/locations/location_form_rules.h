#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "data/dates.h"
#include "data/records.h"
#include "data/request.h"

// The rules of the location form that need no window: what the category drop-down offers,
// the keyword proposal, the category check, typed dates and the delete request.
namespace corvalle {

// "_before all" and "_after all", in any letter case: categories that hold page HTML for
// the HTML export rather than locations.
bool isPageHtmlCategory(const QString& category);

// The names of every category a location can be filed under, by name.
QStringList locationCategoryChoices();

// Loads the category of `r` into the category record, keeping the name when no stored
// category has it (a lookup then opens at the first one after it).
void loadCategoryOf(const LocationRecord& r);

// The keyword after the description was left: the guess from the description on an insert
// whose keyword is blank, else the keyword as it is.
QString keywordAfterDescription(Request request, const QString& keyword,
                                const QString& description);

// Whether a location may name `category`; shows the field-contents error when it may not.
bool checkLocationCategory(const QString& category);

// The day typed in the short date format (0 for a blank text); nullopt, after telling the
// user, when the text is not a date.
std::optional<DayNumber> checkTypedDate(const QString& text);

// Whether deleting a location loaded from `originalFilename` offers to delete that file: an
// Internet shortcut (".URL" in any letter case) that still exists.
bool offersShortcutDeletion(const QString& originalFilename);

// The delete request on the location in DataStore::current().locations.record: the
// question about its shortcut file, then the standard confirmation. Completed when the
// location was deleted.
Response deleteLocation();

} // namespace corvalle
