#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "sync/sync_merge.h"

// One synchronisation of the store with the shared bookmark file: the lock taken, the file
// read and merged with the store and the state of the last sync, the merged file written over
// the version read (read and merged again when another client wrote meanwhile), the store's
// side stored in one transaction with the new state, the lock given back. The server is
// written before the store, so that a run stopped in between is finished by the next one.
namespace corvalle {

class DataStore;
class SyncTransport;

struct SyncOutcome {
    bool done = false;
    bool busy = false; // another client holds the lock
    QString problem;   // why it was not done
    int added = 0;
    int removed = 0;
    int changed = 0;
    QStringList conflicts;

    // "Synchronized: 3 added, 1 removed, 2 changed", the conflicts after it; or the problem.
    QString summary() const;
};

// The three steps of a sync, so that a window can run the exchange with the server on a
// thread of its own: the store's side is read and written on the store's thread.
struct SyncRun {
    QString target;
    std::vector<SyncedBookmark> base;
    std::vector<LocalBookmark> local;
    MergeResult merge; // once exchanged
    SyncOutcome outcome;
};
// Reads the store's side; false (the outcome says why) when it cannot.
bool prepareSync(DataStore& store, const SyncTransport& transport, SyncRun& run);
// Takes the lock, reads, merges and writes the server's file; touches no table.
bool exchangeSync(SyncTransport& transport, SyncRun& run);
// Stores the store's side of the merge with the new state; the outcome says what was done.
void finishSync(DataStore& store, SyncRun& run);

// The three in a row.
SyncOutcome synchronize(DataStore& store, SyncTransport& transport);

} // namespace corvalle
