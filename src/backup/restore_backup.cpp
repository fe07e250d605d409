/*
 * Replaces the current data and configuration files with those of a backup, and opens the data
 * again afterwards. The current files are moved into a new folder inside the data folder, which
 * gets a manifest of its own, and the backup's files are then copied into the gap. Moves and
 * copies are recorded as they succeed, so that a failure at any step can be undone from those two
 * lists. Reopening is a separate call, which the caller makes after success and failure alike.
 */
#include "backup/restore_backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "backup/backup_manifest.h"
#include "data/clean_end_marker.h"
#include "data/paths.h"
#include "data/settings.h"
#include "data/store.h"

namespace corvalle {
namespace {

// A file moved from one folder to another, put back when the restore fails.
struct Move {
    QString from;
    QString to;
};

// Neither a rename nor a copy replaces an existing file, so the target name has to be free.
bool moveFile(const QString& from, const QString& to)
{
    // Across file systems a rename fails: copy, then remove.
    return QFile::rename(from, to) || (QFile::copy(from, to) && QFile::remove(from));
}

// Undoes the moves and the copies made so far.
void putBack(const QList<Move>& moves, const QStringList& copied)
{
    // The copies go first because they occupy the names to which the old files return.
    for (const QString& path : copied)
        QFile::remove(path);
    for (auto move = moves.crbegin(); move != moves.crend(); ++move)
        moveFile(move->to, move->from);
}

// Moves the current files (and a data file's journal with it, which belongs to that file
// only) into the aside folder.
bool moveAside(const QString& from, const QString& to, const QStringList& names, QList<Move>* moves)
{
    for (const QString& name : names) {
        // For URLDATA.TPS this looks for that file and for URLDATA.TPS-journal. A journal left
        // behind would lie beside the restored file under the name SQLite expects for it.
        for (const QString& file : {name, name + QStringLiteral("-journal")}) {
            if (!QFileInfo::exists(from + '/' + file))
                continue;
            if (!moveFile(from + '/' + file, to + '/' + file))
                return false;
            // Recorded after the move has succeeded, so that putBack handles just the files that
            // really moved.
            moves->append({from + '/' + file, to + '/' + file});
        }
    }
    return true;
}

bool copyIn(const QString& from, const QString& to, const QStringList& names, QStringList* copied)
{
    for (const QString& name : names) {
        if (!QFile::copy(from + '/' + name, to + '/' + name))
            return false;
        copied->append(to + '/' + name);
    }
    return true;
}

// `base`, or with a number after it when two restores fall in the same second.
QString newFolderName(const QString& base)
{
    // If the base name is taken, the next ones tried end in -2, then -3, until one is free.
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace

bool restoreBackup(DataStore& store, const QString& folder, QString* asideFolder, QString* error)
{
    BackupManifest backup;
    // Checked before the store is closed: an unsuitable folder leaves the tables open.
    if (!BackupManifest::read(folder, &backup, error))
        return false;
    Database& database = store.database();
    const QString dataFolder = QFileInfo(database.pathOf(urlDataFile.fileName)).absolutePath();
    store.closeAll();
    // Lives until the function returns, so it spans the moves, the copies and the undoing of both.
    const SoleUse soleUse(database.pathOf(urlDataFile.fileName));
    if (!soleUse.held()) {
        *error = QStringLiteral("The data files are open in another Corvalle program or "
                                "command; close it and restore again.");
        return false;
    }

    // Lists what is there now, not what the backup holds: a current file that the backup lacks is
    // moved aside as well and does not mix with the restored set.
    const BackupManifest current = BackupManifest::ofFolders(dataFolder, configFolder());
    const QString aside =
        newFolderName(dataFolder + QStringLiteral("/before-restore-") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    QList<Move> moves;
    QStringList copied;
    // From here each step runs only if those before it succeeded.
    bool done = QDir().mkpath(backupDataFolder(aside)) && QDir().mkpath(backupConfigFolder(aside));
    // The manifest is written after the moves, as it records the sizes of the files in the aside
    // folder.
    done = done && moveAside(dataFolder, backupDataFolder(aside), current.dataFiles, &moves) &&
           moveAside(configFolder(), backupConfigFolder(aside), current.configFiles, &moves) &&
           current.write(aside);
    done = done && copyIn(backupDataFolder(folder), dataFolder, backup.dataFiles, &copied) &&
           copyIn(backupConfigFolder(folder), configFolder(), backup.configFiles, &copied);
    if (!done) {
        // Must come before the aside folder is removed, since that folder holds the moved
        // originals.
        putBack(moves, copied);
        QDir(aside).removeRecursively();
        *error = QStringLiteral("The backup could not be put in place; the current files are "
                                "as they were.");
        return false;
    }
    *asideFolder = aside;
    return true;
}

// The key is set before the data file is opened, and the configuration table follows only if that
// was not refused. The settings are read last, when both are open, and stay as they were if either
// fails.
bool reopenAfterRestore(DataStore& store, const PasswordAsker& ask)
{
    Database& database = store.database();
    database.setKey(ownerPassword());
    QString error;
    if (openDataFile(database, ask, &error) == DataFileOpen::Refused ||
        store.configuration.open() != NoError)
        return false;
    loadSettings();
    return true;
}

} // namespace corvalle
