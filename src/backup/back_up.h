#pragma once

#include <QDateTime>
#include <QString>

// Backs up the data files, POSITION.INI and the config folder's INI files into a folder of
// their own, while the program (and the command line tool) may go on using them.
namespace corvalle {

class DataStore;

// ~/corvalle-backups/YYYY-MM-DD-HHMM for a backup taken at `when`.
QString defaultBackupFolder(const QDateTime& when = QDateTime::currentDateTime());

// Writes the backup into `folder`, which must be new or empty. The data files are copied by
// the engine from one consistent state of all of them, the encrypted one with its key; the
// manifest is written last, so a backup that did not finish is never taken for one. False
// with `error` on failure, the folder then holding no manifest.
bool backUp(DataStore& store, const QString& folder, QString* error);

} // namespace corvalle
