/*
 * Maps the text of an action combo to one field of a location, either for copying or for starting
 * it. Copying works on the record it is handed, while launching takes an id and reads the stored
 * location first. The launching functions and the visit record go through loadLocation, which
 * fills the record buffer shared through DataStore, so each such call replaces what a caller had
 * loaded there.
 */
#include "locations/location_actions.h"

#include "data/prompter.h"
#include "data/settings.h"
#include "data/store.h"
#include "locations/launch_file.h"

namespace corvalle {
namespace {

// These strings are both offered and compared, so rewording one changes the list and the matching
// together.
const QString urlEntry = QStringLiteral("URL");
const QString descriptionEntry = QStringLiteral("Description");
const QString categoryEntry = QStringLiteral("Category");
const QString keywordEntry = QStringLiteral("Keyword");
const QString ratingEntry = QStringLiteral("Rating");
const QString siteInfoEntry = QStringLiteral("Site Information");

// Loads the stored location `id` into the table's record buffer.
bool loadLocation(RecordId id)
{
    LocationsTable& locations = DataStore::current().locations;
    return locations.getById(id, locations.record) == NoError;
}

} // namespace

QStringList locationActionEntries()
{
    return {urlEntry, descriptionEntry, categoryEntry, keywordEntry, ratingEntry, siteInfoEntry};
}

QString copyText(const QString& action, const LocationRecord& location)
{
    const QString entry = clipped(action);
    if (entry == descriptionEntry)
        return location.description.clippedText();
    if (entry == categoryEntry)
        return location.category.clippedText();
    if (entry == keywordEntry)
        return location.keyword.clippedText();
    if (entry == ratingEntry)
        return QString::number(location.rating);
    if (entry == siteInfoEntry)
        return location.siteInfo.clippedText();
    return location.location.clippedText();
}

void launchAction(const QString& action, RecordId id)
{
    const QString entry = clipped(action);
    // Refused before the location is read, so the message appears even for an id that is no longer
    // stored.
    if (entry == categoryEntry || entry == keywordEntry || entry == ratingEntry) {
        Prompter::current().show(QStringLiteral("No program associated with ") + entry +
                                     QLatin1Char('.'),
                                 QStringLiteral("Error"), PromptIcon::None);
        return;
    }
    if (!loadLocation(id))
        return;
    // A copy, because recordVisit loads the shared buffer again.
    const LocationRecord location = DataStore::current().locations.record;
    if (entry == descriptionEntry) {
        launchFile(location.description);
    } else if (entry == siteInfoEntry) {
        launchFile(location.siteInfo);
    } else {
        launchFile(location.location);
        // A visit counts even when the start failed: the user asked for the location.
        if (entry == urlEntry)
            recordVisit(id);
    }
}

bool recordVisit(RecordId id)
{
    if (!loadLocation(id))
        return false;
    LocationsTable& locations = DataStore::current().locations;
    if (locations.fetch(LocationsTable::K_Location) != NoError)
        return false;
    // Set only after both reads, since each of them may overwrite the buffer.
    locations.record.lastVisit = today();
    return locations.change(locations.record) == NoError;
}

bool doubleClickStart(RecordId id, const std::function<void()>& minimiseFrame)
{
    if (!sameText(StartupSettings::current().doubleClickAction, QStringLiteral("Start URL")))
        return false;
    // A failed start leaves before the visit is recorded, unlike "URL" in launchAction.
    if (!loadLocation(id) || !launchFile(DataStore::current().locations.record.location))
        return false;
    // The result is ignored: the double-click counts as consumed even when the visit could not be
    // saved.
    recordVisit(id);
    if (minimiseFrame)
        minimiseFrame();
    return true;
}

} // namespace corvalle
