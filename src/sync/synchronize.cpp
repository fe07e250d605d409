/*
 * Runs one synchronisation in three steps that share a SyncRun. prepareSync fills it with the
 * target, the last state and the store's locations; exchangeSync merges these with the server's
 * file and leaves the result in the run; finishSync writes that result to the store. Each step
 * needs the one before it to have succeeded. Only exchangeSync talks to the server, and it works
 * on the copies in the run.
 */
#include "sync/synchronize.h"

#include "categories/guess_keyword.h"
#include "data/settings.h"
#include "data/store.h"
#include "sync/sync_transport.h"

namespace corvalle {
namespace {

// The setting naming the file the stored state belongs to.
const QString targetSetting = QStringLiteral("SyncTarget");
// Another client writing between our read and our write sends us round again; so many times.
constexpr int attempts = 5;

// Gives the lock back when exchangeSync leaves its scope, whichever return it takes. Copying is
// forbidden because each copy would unlock once more.
class HeldLock {
public:
    explicit HeldLock(SyncTransport& transport)
        : transport_(transport)
    {
    }
    ~HeldLock() { transport_.unlock(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    SyncTransport& transport_;
};

// Gives the bookmarks as they stood after the last sync, or an empty list when the stored state
// belongs to another target. The configuration table must be open, since the target's name is read
// from the settings.
std::vector<SyncedBookmark> readBase(DataStore& store, const QString& target)
{
    std::vector<SyncedBookmark> base;
    if (getSetting(targetSetting, QString()) != target)
        return base; // never synchronised with this file: merged afresh
    auto cursor = store.syncState.read(SyncStateTable::K_BookmarkId);
    for (SyncStateRecord r; cursor.next(r);) {
        const QString folders = r.folders.clippedText();
        // The folder path is stored as one text with a line break between its parts. An empty text
        // needs its own case, because splitting it would give a list with one empty name instead
        // of an empty list.
        base.push_back({r.bookmarkId, r.location.clippedText(), r.title.clippedText(),
                        folders.isEmpty() ? QStringList() : folders.split(QLatin1Char('\n'))});
    }
    return base;
}

std::vector<LocalBookmark> readLocal(DataStore& store)
{
    std::vector<LocalBookmark> local;
    auto cursor = store.locations.read(LocationsTable::K_Location);
    for (LocationRecord r; cursor.next(r);)
        local.push_back(
            {r.location.clippedText(), r.description.clippedText(), r.category.clippedText()});
    return local;
}

// The server's texts cut to what the state keeps, so that a long title is no change.
void fitToState(XbelDocument& document)
{
    for (XbelBookmark& b : document.bookmarks) {
        // The widths come from the record type itself, so a change to its fields is followed here.
        b.href = clipped(cutToWidth(b.href, decltype(SyncStateRecord::location)::width));
        b.title = clipped(cutToWidth(b.title, decltype(SyncStateRecord::title)::width));
    }
}

// Adds the category with just its name when it is missing. storeMerge calls it between begin and
// commit, ahead of the location that uses the category.
bool ensureCategory(DataStore& store, const QString& name)
{
    if (store.categories.exists(name))
        return true;
    CategoryRecord category;
    category.category = name;
    return store.categories.add(category) == NoError;
}

// The store's side of `merge` and its new state, in one transaction.
bool storeMerge(DataStore& store, const MergeResult& merge, const QString& target, QString* problem)
{
    Database& db = store.database();
    if (!db.begin()) {
        *problem = db.lastErrorText();
        return false;
    }
    // Once `ok` is false, the && chains below skip the remaining writes; the loops still run
    // through, and the end of the function rolls back.
    bool ok = true;
    for (const QString& address : merge.removes) {
        LocationRecord probe;
        probe.location = address;
        // An address that is no longer in the store needs no removal and is not an error.
        if (auto found = store.locations.find(LocationsTable::K_Location, probe))
            ok = ok && store.locations.remove(*found) == NoError;
    }
    for (const LocalChange& change : merge.changes) {
        LocationRecord probe;
        probe.location = change.address;
        // Looked up under the old address, then changed in the record that was found, so the
        // fields not set here keep their values.
        auto found = store.locations.find(LocationsTable::K_Location, probe);
        if (!found)
            continue;
        found->location = change.newAddress;
        found->description = change.title;
        found->category = change.category;
        ok = ok && ensureCategory(store, change.category) && store.locations.put(*found) == NoError;
    }
    for (const LocalAdd& add : merge.adds) {
        LocationRecord r;
        r.location = add.address;
        r.description = add.title;
        r.category = add.category;
        // The keyword is guessed for new locations only; a changed one keeps the keyword it has.
        r.keyword = guessKeyword(add.title);
        ok = ok && ensureCategory(store, add.category);
        const ErrorCode code = ok ? store.locations.add(r) : NoError;
        // An address already in the store counts as added, so one duplicate does not undo the
        // whole merge.
        ok = ok && (code == NoError || code == DuplicateKeyError);
    }
    auto cursor = store.syncState.read(SyncStateTable::K_BookmarkId);
    // The old state is collected first and removed afterwards, so that no record is deleted while
    // the cursor is still reading.
    std::vector<SyncStateRecord> old;
    for (SyncStateRecord r; cursor.next(r);)
        old.push_back(r);
    for (const SyncStateRecord& r : old)
        ok = ok && store.syncState.remove(r) == NoError;
    // The state is replaced as a whole: these records are what readBase returns at the next sync.
    for (const SyncedBookmark& b : merge.base) {
        SyncStateRecord r;
        r.bookmarkId = b.id;
        r.location = b.href;
        r.title = b.title;
        r.folders = b.folders.join(QLatin1Char('\n'));
        ok = ok && store.syncState.add(r) == NoError;
    }
    // Stored along with the state it describes; readBase ignores the state when the two do not
    // belong together.
    ok = ok && putSetting(target, targetSetting);
    // A failed write and a failed commit end alike. The error text is fetched before the rollback,
    // which could replace it.
    if (!ok || !db.commit()) {
        *problem = QStringLiteral("The bookmarks could not be stored: ") + db.lastErrorText();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

QString SyncOutcome::summary() const
{
    if (!done)
        return problem;
    QString text = QStringLiteral("Synchronized: %1 added, %2 removed, %3 changed")
                       .arg(added)
                       .arg(removed)
                       .arg(changed);
    if (!conflicts.isEmpty())
        text += QStringLiteral("; %1 changed on both sides, this machine's change kept: %2")
                    .arg(conflicts.size())
                    .arg(conflicts.join(QStringLiteral("; ")));
    return text;
}

bool prepareSync(DataStore& store, const SyncTransport& transport, SyncRun& run)
{
    // All four tables are opened before anything is read: the state, the settings and the
    // locations are needed right below, the categories when the merge is stored.
    for (TableManagerBase* table : std::initializer_list<TableManagerBase*>{
             &store.locations, &store.categories, &store.syncState, &store.configuration})
        if (table->open() != NoError) {
            run.outcome.problem =
                QStringLiteral("The data files cannot be opened: ") + table->lastErrorText();
            return false;
        }
    run.target = transport.target();
    run.base = readBase(store, run.target);
    run.local = readLocal(store);
    return true;
}

// Each round reads the file again and merges it with the same base and local lists, so a round
// that was overtaken leaves nothing behind. True means that run.merge is ready for finishSync.
bool exchangeSync(SyncTransport& transport, SyncRun& run)
{
    SyncOutcome& outcome = run.outcome;
    switch (transport.lock(&outcome.problem)) {
    case LockResult::Busy:
        outcome.busy = true;
        outcome.problem = QStringLiteral("Another client is synchronizing the bookmarks just now: "
                                         "try again later.");
        return false;
    case LockResult::Failed:
        return false;
    case LockResult::Taken:
        break;
    }
    // Made only once the lock is taken, so a lock that was busy or failed is not released from
    // here.
    const HeldLock held(transport);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const std::optional<RemoteFile> remote = transport.read(&outcome.problem);
        if (!remote)
            return false;
        XbelDocument server;
        if (remote->exists) {
            QString problem;
            std::optional<XbelDocument> read = readXbel(remote->body, &problem);
            if (!read) {
                // A file that cannot be parsed ends the run before the write, so it is not
                // replaced by a merge that lacks its contents.
                outcome.problem = problem + QStringLiteral(" Nothing was changed.");
                return false;
            }
            server = std::move(*read);
        }
        fitToState(server);
        run.merge = mergeSync(run.base, server, run.local);
        // With nothing new for the server the write is saved, but a file that does not exist yet
        // is written even then.
        if (!run.merge.serverChanged && remote->exists)
            return true;
        switch (transport.write(writeXbel(run.merge.server), *remote, &outcome.problem)) {
        case WriteResult::Written:
            return true;
        case WriteResult::Changed:
            // Goes on with the for loop: after the fifth overtaken write the run gives up with the
            // message below.
            continue;
        case WriteResult::Failed:
            return false;
        }
    }
    outcome.problem = QStringLiteral("Other clients kept writing the bookmark file: try again "
                                     "later.");
    return false;
}

// Needs a run whose exchange returned true. When storing fails, `done` stays false and the counts
// stay 0, so summary() shows the problem instead.
void finishSync(DataStore& store, SyncRun& run)
{
    if (!storeMerge(store, run.merge, run.target, &run.outcome.problem))
        return;
    run.outcome.done = true;
    run.outcome.added = run.merge.added;
    run.outcome.removed = run.merge.removed;
    run.outcome.changed = run.merge.changed;
    run.outcome.conflicts = run.merge.conflicts;
}

SyncOutcome synchronize(DataStore& store, SyncTransport& transport)
{
    SyncRun run;
    if (prepareSync(store, transport, run) && exchangeSync(transport, run))
        finishSync(store, run);
    return run.outcome;
}

} // namespace corvalle
