#include "import/import_url_process.h"

#include <QFileInfo>
#include <QSet>

#include "data/messages.h"
#include "data/prompter.h"
#include "data/regular_file.h"
#include "data/store.h"

namespace corvalle {
namespace {

// The location formed from an old record's like-named fields; every other field is blank.
LocationRecord locationFrom(const ImportRecord& old)
{
    LocationRecord location;
    location.location = old.location.str();
    location.description = old.description.str();
    location.category = old.category.str();
    location.rating = old.rating;
    location.keyword = old.keyword.str();
    location.siteInfo = old.siteInfo.str();
    return location;
}

// The old file must be there: opening a missing one would make it, empty.
bool oldFileReadable(const QString& fileName)
{
    const QString why = notARegularFile(fileName);
    if (why.isEmpty())
        return true;
    reportFileAccess(fileName, why);
    return false;
}

// Whether the standard insert will refuse `location` as stored already, with its message: no
// transaction may stay open while a message waits for the user.
bool insertRefuses(DataStore& store, const LocationRecord& location)
{
    return store.locations.find(LocationsTable::K_Location, location).has_value();
}

// Closes the old table (detaching its file) however the run ends.
class OldTableUse {
public:
    explicit OldTableUse(ImportTable& table)
        : table_(table)
    {
    }
    ~OldTableUse() { table_.close(); }
    OldTableUse(const OldTableUse&) = delete;
    OldTableUse& operator=(const OldTableUse&) = delete;

private:
    ImportTable& table_;
};

} // namespace

bool isPreviousVersionFile(const QString& fileName)
{
    return fileName.toUpper().contains(QLatin1String("URL_L.TPS"));
}

ImportOutcome importUrlProcess(const QString& fileName, const ImportHooks& hooks)
{
    ImportOutcome outcome;
    outcome.status = ImportOutcome::Refused;
    if (!isPreviousVersionFile(fileName)) {
        Prompter::current().show(QStringLiteral("You can only import from databases created by "
                                                "Corvalle version 1.5 and above."),
                                 QStringLiteral("Cannot Import"));
        return outcome;
    }
    DataStore& store = DataStore::current();
    if (!oldFileReadable(fileName) || store.categories.open() != NoError ||
        store.locations.open() != NoError)
        return outcome;
    ImportTable& old = store.import;
    const OldTableUse use(old);
    old.setFileName(QFileInfo(fileName).absoluteFilePath());
    // The old file is read as it is: one without the table is not changed to hold one.
    QString problem;
    const ErrorCode opened = old.openExisting(&problem);
    if (opened != NoError) {
        reportFileAccess(fileName, opened == FileNotFoundError
                                       ? QStringLiteral("It is not a previous version's database")
                                       : problem);
        return outcome;
    }

    outcome.status = ImportOutcome::Completed;
    const qint64 total = old.records();
    qint64 done = 0;
    auto cursor = old.read(storedOrder);
    // Progress after each record; false once the user has cancelled.
    auto report = [&](qint64 records) {
        if (hooks.progress)
            hooks.progress(records, total);
        if (hooks.cancelRequested && hooks.cancelRequested()) {
            outcome.status = ImportOutcome::Stopped;
            return false;
        }
        return true;
    };
    // The stores go in transactions of importBatchRows rows.
    bool batchOpen = false;
    int batchRows = 0;
    auto endBatch = [&] {
        if (batchOpen)
            store.locations.flush();
        batchOpen = false;
        batchRows = 0;
    };
    // A record whose category does not exist is refused without a message of its own: the
    // refusals are counted by category and told once at the end (refusalMessage()).
    QSet<QString> knownCategories;
    for (ImportRecord record; cursor.next(record);) {
        LocationRecord location = locationFrom(record);
        const QString category = location.category.clippedText();
        if (!knownCategories.contains(category)) {
            if (!store.categories.exists(category)) {
                ++outcome.missingCategories[category];
                if (!report(++done))
                    break;
                continue;
            }
            knownCategories.insert(category);
        }
        if (insertRefuses(store, location))
            endBatch();
        else if (!batchOpen)
            batchOpen = store.locations.stream();
        const ErrorCode code = store.locations.insert(location);
        if (code == NoError)
            ++outcome.stored;
        else if (code == DuplicateKeyError)
            ++outcome.alreadyStored;
        if (batchOpen && ++batchRows >= importBatchRows)
            endBatch();
        if (!report(++done))
            break;
    }
    endBatch();
    return outcome;
}

} // namespace corvalle
