#pragma once

#include <QString>
#include <QStringList>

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

SyncOutcome synchronize(DataStore& store, SyncTransport& transport);

} // namespace corvalle
