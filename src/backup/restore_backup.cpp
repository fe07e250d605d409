/*
 * Replaces the current data and config files with a backup's, in steps that an interrupted run can
 * later finish or undo. restoreBackup copies the backup into a staging folder, verifies that copy,
 * writes a marker listing the files to move, and has swapIn move them. The marker is the turning
 * point: without it finishInterruptedRestore throws the staging folder away, with it swapIn
 * carries on from where it stopped. The data files must be closed and in sole use throughout;
 * reopenAfterRestore opens them again.
 */
#include "backup/restore_backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "backup/backup_manifest.h"
#include "data/clean_end_marker.h"
#include "data/ini_file.h"
#include "data/paths.h"
#include "data/private_files.h"
#include "data/settings.h"
#include "data/store.h"

namespace corvalle {
namespace {

const QString swapMarkerName = QStringLiteral("SWAP.INI");
const QString swapSection = QStringLiteral("Swap");
// Current and backup files are listed apart, as the two sets may differ: a file the backup lacks
// still goes aside.
const QString currentDataSection = QStringLiteral("Current data");
const QString currentConfigSection = QStringLiteral("Current config");
const QString backupDataSection = QStringLiteral("Backup data");
const QString backupConfigSection = QStringLiteral("Backup config");
// What the engine may keep beside a data file that belongs to that file only.
const QStringList journalSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm")};

// The folder a restore stages its copy in: beside the data folder, on the same file system.
QString stagingFolder(const QString& dataFolder)
{
    // cleanPath drops a trailing slash, which would leave fileName() blank. A data folder
    // /home/me/books/ gives /home/me/.books.restore. The name depends on the data folder alone, so
    // the next start can find it again.
    const QFileInfo data(QDir::cleanPath(dataFolder));
    return data.absolutePath() + QStringLiteral("/.") + data.fileName() +
           QStringLiteral(".restore");
}

QString markerPath(const QString& staging)
{
    return staging + QLatin1Char('/') + swapMarkerName;
}

void syncPath(const QString& path, int flags)
{
    // The path is opened only because fsync needs a descriptor. This is a best effort: a path that
    // does not open is passed over and a failed flush is not reported.
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncFolder(const QString& folder)
{
    // Flushing a file does not flush its name: a rename is sure to last only once the folder
    // holding the entry is on disk.
    syncPath(folder, O_RDONLY | O_DIRECTORY);
}

bool renamed(const QString& from, const QString& to)
{
    // Unlike QFile::rename, this replaces an existing target in one step. It also leaves the cause
    // of a failure in errno, which moveInto reads.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies `from` to the new private file `to`, on disk when this returns true.
bool copyDurably(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The mode is given at creation, so a new file is private to its owner before it has any
    // contents. O_TRUNC clears what an earlier attempt left under the name.
    const int fd =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QFile out;
    bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    // Copies up to 1 MiB at a time. An empty block before the end means a failed read and makes
    // the result false; an empty source skips the loop and succeeds.
    while (ok && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        ok = !block.isEmpty() && out.write(block) == block.size();
    }
    // flush hands Qt's buffer to the system and must come first, or fsync would miss the bytes
    // still held in it.
    ok = ok && out.flush() && ::fsync(fd) == 0;
    // If open failed, the descriptor still belongs to this function; otherwise `out` closes it on
    // return.
    if (!out.isOpen())
        ::close(fd);
    return ok;
}

// Renames `from` to `to`; across file systems a whole copy lands under `to` by a rename
// before `from` goes, so that `to` is never a part of the file.
bool moveInto(const QString& from, const QString& to)
{
    if (renamed(from, to))
        return true;
    // EXDEV means that the paths lie on different file systems, which can happen because the
    // config folder need not share one with the staging folder. Other errors are final.
    if (errno != EXDEV)
        return false;
    const QString part = to + QStringLiteral(".restore-part");
    // `from` goes last, so a stop on the way leaves a whole file under at least one of the names.
    // If both are there, swapIn's second run deals with it.
    return copyDurably(from, part) && renamed(part, to) && QFile::remove(from);
}

bool writeList(IniFile& ini, const QString& section, const QStringList& names)
{
    // An INI entry needs a value, so each name gets a 1; `listed` reads back the names alone.
    for (const QString& name : names)
        if (!ini.setValue(section, name, QStringLiteral("1")))
            return false;
    return true;
}

QStringList listed(const IniFile& ini, const QString& section)
{
    QStringList names;
    // A blank name, one with a slash and ".." are passed over without an error, since the names
    // are joined to folder paths.
    for (const auto& [name, value] : ini.entries(section))
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".."))
            names << name;
    return names;
}

// The files of the folders that the swap moves aside: each data file with its journals.
QStringList withJournals(const QStringList& names, const QString& folder)
{
    // The given names are kept as they are, and only the journals are looked for on disk:
    // URLDATA.TPS with a -wal file beside it gives URLDATA.TPS and URLDATA.TPS-wal. A journal left
    // behind could be taken by the engine for one of the restored file's.
    QStringList present;
    for (const QString& name : names) {
        present << name;
        for (const QString& suffix : journalSuffixes)
            if (QFileInfo::exists(folder + QLatin1Char('/') + name + suffix))
                present << name + suffix;
    }
    return present;
}

// Writes the swap marker: from here on the swap is completed, whatever stops it.
bool writeMarker(const QString& staging, const QString& dataFolder, const QString& aside,
                 const QStringList& currentData, const QStringList& currentConfig,
                 const BackupManifest& backup)
{
    // Written under another name and renamed when complete, so the marker is either absent or
    // whole. That matters because finishInterruptedRestore goes by its presence.
    const QString part = staging + QStringLiteral("/SWAP.part");
    IniFile ini(part);
    // The folders are stored along with the names so that a later start moves the files between
    // the same places. The one for the replaced files has the time of the restore in its name and
    // could not be worked out again.
    const bool written = ini.setValue(swapSection, QStringLiteral("Data"), dataFolder) &&
                         ini.setValue(swapSection, QStringLiteral("Config"), configFolder()) &&
                         ini.setValue(swapSection, QStringLiteral("Aside"), aside) &&
                         writeList(ini, currentDataSection, currentData) &&
                         writeList(ini, currentConfigSection, currentConfig) &&
                         writeList(ini, backupDataSection, backup.dataFiles) &&
                         writeList(ini, backupConfigSection, backup.configFiles);
    if (!written)
        return false;
    // The contents must be on disk before the rename makes them count; otherwise a power cut could
    // leave a marker with nothing in it.
    syncPath(part, O_RDONLY);
    if (!renamed(part, markerPath(staging)))
        return false;
    // The marker's name is flushed before the caller moves the first file, so that the moves do
    // not reach the disk ahead of the record of them.
    syncFolder(staging);
    return true;
}

// Moves each of `names` from `from` into `to` unless it has gone there already.
bool moveAll(const QString& from, const QString& to, const QStringList& names)
{
    // Stops at the first failure and does not bring back what it has moved; a later run with the
    // same list goes on from there.
    for (const QString& name : names) {
        const QString source = from + QLatin1Char('/') + name;
        if (!QFileInfo::exists(source))
            continue; // moved by the part of the swap that ran before
        if (!moveInto(source, to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

// The swap the marker in `staging` describes, from wherever it stopped. Each step can run
// again: a current file still in place that is not yet aside goes aside, then every staged
// file still in the staging folder goes into place.
bool swapIn(const QString& staging, QString* asideFolder)
{
    const IniFile marker(markerPath(staging));
    const QString data = marker.value(swapSection, QStringLiteral("Data"));
    const QString config = marker.value(swapSection, QStringLiteral("Config"));
    const QString aside = marker.value(swapSection, QStringLiteral("Aside"));
    // A marker that does not name all three folders is refused before anything moves.
    if (data.isEmpty() || config.isEmpty() || aside.isEmpty())
        return false;
    if (!makePrivateFolder(backupDataFolder(aside)) ||
        !makePrivateFolder(backupConfigFolder(aside)) || !QDir().mkpath(config))
        return false;
    // After a stop, a name in the data folder may already be the restored file, and moving that
    // aside would overwrite the original kept there. Say URLDATA.TPS went aside and its staged
    // copy came in before the stop: the second run finds the name in the aside folder, leaves it
    // off this list and so leaves the restored file in place.
    QStringList currentData;
    for (const QString& name : listed(marker, currentDataSection))
        if (!QFileInfo::exists(backupDataFolder(aside) + QLatin1Char('/') + name))
            currentData << name;
    QStringList currentConfig;
    for (const QString& name : listed(marker, currentConfigSection))
        if (!QFileInfo::exists(backupConfigFolder(aside) + QLatin1Char('/') + name))
            currentConfig << name;
    // All the current files go aside before the first staged one comes in, because a rename would
    // replace a current file of the same name.
    if (!moveAll(data, backupDataFolder(aside), currentData) ||
        !moveAll(config, backupConfigFolder(aside), currentConfig))
        return false;
    // Flushes the data files' move aside before the staged files take over their names.
    syncFolder(data);
    syncFolder(backupDataFolder(aside));
    if (!moveAll(backupDataFolder(staging), data, listed(marker, backupDataSection)) ||
        !moveAll(backupConfigFolder(staging), config, listed(marker, backupConfigSection)))
        return false;
    syncFolder(data);
    syncFolder(config);
    // The replaced files, as a backup of their own (journals are not restored from it).
    BackupManifest replaced;
    for (const QString& name : listed(marker, currentDataSection))
        if (std::none_of(journalSuffixes.begin(), journalSuffixes.end(),
                         [&name](const QString& suffix) { return name.endsWith(suffix); }))
            replaced.dataFiles << name;
    replaced.configFiles = listed(marker, currentConfigSection);
    // write measures the files where they now lie, so it has to follow the moves. With this
    // manifest the aside folder can be restored like any other backup.
    if (!replaced.write(aside))
        return false;
    makePrivateFiles(aside);
    // This ends the swap: until now a failure has left the marker for another run to go by. It
    // goes before the staging folder is cleared, because a folder without a marker is merely
    // thrown away at the next start, while one with it would start the swap again.
    if (!QFile::remove(markerPath(staging)))
        return false;
    QDir(staging).removeRecursively();
    // Null when the caller has no use for the path, as in finishInterruptedRestore.
    if (asideFolder)
        *asideFolder = aside;
    return true;
}

QString differsText(const QString& name)
{
    return QStringLiteral("%1 is damaged (it differs from what the backup recorded)").arg(name);
}

// Copies the backup into `staging` and checks the copy: the recorded sums, the engine's
// integrity check of every data file, and the data file opening with its key (`key`).
bool stageAndVerify(const QString& folder, const BackupManifest& backup, const QString& staging,
                    const PasswordAsker& ask, QString* key, QString* why)
{
    if (!makePrivateFolder(backupDataFolder(staging)) ||
        !makePrivateFolder(backupConfigFolder(staging))) {
        *why = QStringLiteral("the folder %1 could not be made").arg(staging);
        return false;
    }
    const auto stage = [&](const QStringList& names, const QString& from, const QString& to,
                           const QMap<QString, QByteArray>& sums) {
        for (const QString& name : names) {
            if (!copyDurably(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) {
                *why = QStringLiteral("%1 could not be copied").arg(name);
                return false;
            }
            // The sum is taken from the staged copy and not from its source, so that it covers the
            // copying too. A file without a recorded sum goes uncompared here and is left to the
            // checks below.
            const QByteArray recorded = sums.value(name);
            if (!recorded.isEmpty() && fileSum(to + QLatin1Char('/') + name) != recorded) {
                *why = differsText(name);
                return false;
            }
        }
        return true;
    };
    if (!stage(backup.dataFiles, backupDataFolder(folder), backupDataFolder(staging),
               backup.dataSums) ||
        !stage(backup.configFiles, backupConfigFolder(folder), backupConfigFolder(staging),
               backup.configSums))
        return false;
    syncFolder(backupDataFolder(staging));
    syncFolder(backupConfigFolder(staging));

    // A separate database opens the staged files, so the store and its key are not involved in the
    // check. It goes out of scope on return, before swapIn moves these files.
    Database copy(backupDataFolder(staging), ownerPassword());
    QString error;
    // With no asker given, one that answers with no password takes its place, so openDataFile has
    // a function to call either way.
    const DataFileOpen opened = openDataFile(
        copy, ask ? ask : [] { return std::optional<QString>(); }, &error);
    if (opened != DataFileOpen::Opened) {
        *why = opened == DataFileOpen::Refused && copy.keyRefused()
                   ? QStringLiteral("its URLDATA.TPS does not open: it is not Corvalle's, or "
                                    "its password was not given")
                   : QStringLiteral("its URLDATA.TPS does not open: ") + error;
        return false;
    }
    for (const DataFile* file : dataFolderFiles) {
        // A backup holds only the data files that were present when it was made, so one it does
        // not list is no fault.
        if (!backup.dataFiles.contains(file->fileName))
            continue;
        if (copy.attach(*file, &error) != NoError) {
            *why = QStringLiteral("its %1 does not open: %2").arg(file->fileName, error);
            return false;
        }
        // The argument 1 ends the check at the first problem; a sound file gives one row with the
        // text "ok".
        auto check =
            copy.statement(QStringLiteral("PRAGMA %1.integrity_check(1)").arg(file->alias));
        if (!check->isValid() || check->step() != SQLITE_ROW ||
            check->text(0) != QLatin1String("ok")) {
            *why = QStringLiteral("its %1 is damaged").arg(file->fileName);
            return false;
        }
    }
    // The integrity check does not tell which tables there are: SQLite takes even an empty file
    // for a sound database with none.
    auto tables = copy.statement(
        QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name = 'Locations'"));
    if (!tables->isValid() || tables->step() != SQLITE_ROW || tables->integer(0) != 1) {
        *why = QStringLiteral("its URLDATA.TPS holds no locations table");
        return false;
    }
    *key = copy.key();
    return true;
}

// `base`, or with a number after it when two restores fall in the same second.
QString newFolderName(const QString& base)
{
    // Gives base, then base-2, base-3 and so on. The name has to be new, because swapIn takes a
    // file found in the aside folder for one it has already moved.
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

} // namespace

// Its last sentence is true only before the swap begins, so it is for failures up to the
// verification.
QString notRestoredText(const QString& folder, const QString& why)
{
    return QStringLiteral("%1 cannot be restored: %2. The current files are as they were.")
        .arg(QDir::toNativeSeparators(folder), why);
}

bool backupFilesMatch(const QString& folder, const BackupManifest& backup, QString* error)
{
    const auto match = [&](const QStringList& names, const QString& from,
                           const QMap<QString, QByteArray>& sums) {
        for (const QString& name : names) {
            const QString path = from + QLatin1Char('/') + name;
            // Blank when the backup recorded no sum for this file, which then only has to be
            // there.
            const QByteArray recorded = sums.value(name);
            QString why;
            if (!QFileInfo(path).isFile())
                why = QStringLiteral("%1 is missing").arg(name);
            else if (!recorded.isEmpty() && fileSum(path) != recorded)
                why = differsText(name);
            if (!why.isEmpty()) {
                *error = notRestoredText(folder, why);
                return false;
            }
        }
        return true;
    };
    // The config files are looked at only if the data files match, so `error` holds the first
    // mismatch.
    return match(backup.dataFiles, backupDataFolder(folder), backup.dataSums) &&
           match(backup.configFiles, backupConfigFolder(folder), backup.configSums);
}

bool restoreBackup(DataStore& store, const QString& folder, QString* asideFolder, QString* error,
                   const PasswordAsker& ask)
{
    // Read before the store is closed, so a folder that is no backup leaves the data files open.
    BackupManifest backup;
    if (!BackupManifest::read(folder, &backup, error))
        return false;
    Database& database = store.database();
    const QString dataFolder = QFileInfo(database.pathOf(urlDataFile.fileName)).absolutePath();
    // The files are about to be renamed, so the engine must let go of them. The store stays closed
    // on return, after a failure too, until reopenAfterRestore.
    store.closeAll();
    // Lives to the end of the function and so spans the staging as well as the swap.
    const SoleUse soleUse(database.pathOf(urlDataFile.fileName));
    if (!soleUse.held()) {
        *error = QStringLiteral("The data files are open in another Corvalle program or "
                                "command; close it and restore again.");
        return false;
    }
    const QString staging = stagingFolder(dataFolder);
    QDir(staging).removeRecursively(); // a restore that stopped before its swap
    QString key;
    QString why;
    if (!stageAndVerify(folder, backup, staging, ask, &key, &why)) {
        // Only the staging folder has been written so far, so clearing it undoes the attempt.
        QDir(staging).removeRecursively();
        *error = notRestoredText(folder, why);
        return false;
    }

    const BackupManifest current = BackupManifest::ofFolders(dataFolder, configFolder());
    // This folder lies inside the data folder, where the data files can go aside by a plain
    // rename. A later backup does not take it in, as ofFolders picks data files by their names.
    const QString aside =
        newFolderName(dataFolder + QStringLiteral("/before-restore-") +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    if (!writeMarker(staging, dataFolder, aside, withJournals(current.dataFiles, dataFolder),
                     current.configFiles, backup)) {
        QDir(staging).removeRecursively();
        *error = QStringLiteral("The backup could not be put in place; the current files are "
                                "as they were.");
        return false;
    }
    // On a failure here the staging folder must stay: it holds the marker and the backup's files
    // that are not yet in place, and the next start needs both.
    if (!swapIn(staging, asideFolder)) {
        *error = QStringLiteral("The backup could not be put in place fully; it is completed "
                                "when Corvalle starts next.");
        return false;
    }
    // The data files now in place open with the key that opened the staged copy, which may differ
    // from the store's former one. It is set after the swap, so a restore that fails leaves the
    // old key.
    database.setKey(key);
    return true;
}

bool reopenAfterRestore(DataStore& store, const PasswordAsker& ask)
{
    Database& database = store.database();
    QString error;
    if (openDataFile(database, ask, &error) != DataFileOpen::Opened ||
        store.configuration.open() != NoError)
        return false;
    // Comes last, because the swap has replaced the config files since the settings were read.
    loadSettings();
    return true;
}

InterruptedRestore finishInterruptedRestore(const QString& dataFolder)
{
    const QString staging = stagingFolder(dataFolder);
    if (!QFileInfo(staging).isDir())
        return InterruptedRestore::None;
    // Call this before the store opens the data files: while they are in use it does nothing and
    // leaves the staging folder for another time.
    const SoleUse soleUse(QDir(dataFolder).filePath(urlDataFile.fileName));
    if (!soleUse.held())
        return InterruptedRestore::None; // a restore running now, or the files in use
    // writeMarker comes before the first move, so without a marker the current files are untouched
    // and clearing the staging folder is enough.
    if (!QFileInfo::exists(markerPath(staging))) {
        QDir(staging).removeRecursively();
        return InterruptedRestore::Undone;
    }
    // Folders and names come from the marker, and the copy was verified before it was written, so
    // no password is needed here. A failure leaves the marker in place, and the next start tries
    // again.
    return swapIn(staging, nullptr) ? InterruptedRestore::Completed : InterruptedRestore::Failed;
}

QString interruptedRestoreText(InterruptedRestore outcome)
{
    // With no default label, compilers can warn when an outcome is added without its text. A blank
    // text means there is nothing to tell.
    switch (outcome) {
    case InterruptedRestore::None:
        return {};
    case InterruptedRestore::Completed:
        return QStringLiteral("A restore that was interrupted has been completed: the data "
                              "files are those of the backup.");
    case InterruptedRestore::Undone:
        return QStringLiteral("A restore that was interrupted before it replaced any file has "
                              "been undone: the data files are as they were.");
    case InterruptedRestore::Failed:
        return QStringLiteral("A restore that was interrupted could not be completed; restore "
                              "the backup again.");
    }
    return {};
}

} // namespace corvalle
