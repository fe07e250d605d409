/*
 * Copies the data files, POSITION.INI and the config folder's INI files into a new or empty
 * folder. backUp first turns down a folder it cannot use and opens all the data files, then copies
 * those through the engine inside a ReadSnapshot. What the engine does not know is copied as plain
 * files afterwards, and the manifest is made from the finished copies.
 */
#include "backup/back_up.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "backup/backup_manifest.h"
#include "data/paths.h"
#include "data/private_files.h"
#include "data/store.h"
#include "data/write_target.h"

namespace corvalle {
namespace {

// Holds one read transaction over every open file, so that the copies agree with each other.
class ReadSnapshot {
public:
    // In SQLite a plain BEGIN takes no lock: the read transaction on a file starts with the first
    // read from it. Counting the rows of each attached file's schema table is such a read. After a
    // failure the remaining files are skipped and isOpen() gives false.
    explicit ReadSnapshot(Database& database)
        : database_(database)
    {
        open_ = database_.execute(QStringLiteral("BEGIN"));
        for (const DataFile* file : dataFolderFiles)
            if (open_ && database_.isAttached(file->alias))
                open_ = database_.execute(
                    QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(file->alias),
                    &error_);
    }
    // Ends the transaction when backUp leaves its block, by an early return too.
    ~ReadSnapshot() { database_.execute(QStringLiteral("COMMIT")); }
    // A copy would end the same transaction a second time.
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    bool isOpen() const { return open_; }
    const QString& error() const { return error_; }

private:
    Database& database_;
    bool open_ = false;
    QString error_;
};

// Null for a name that is not a database file, which tells backUp to copy it as a plain file.
const DataFile* dataFileNamed(const QString& name)
{
    for (const DataFile* file : dataFolderFiles)
        if (file->fileName == name)
            return file;
    return nullptr;
}

bool copyFiles(const QString& from, const QString& to, const QStringList& names, QString* error)
{
    // QFile::copy does not overwrite, so a name already present in `to` is a failure. Files copied
    // before the failing one stay there.
    for (const QString& name : names) {
        if (!QFile::copy(from + '/' + name, to + '/' + name)) {
            *error = QStringLiteral("%1 could not be copied").arg(name);
            return false;
        }
    }
    return true;
}

bool isNewOrEmpty(const QString& folder)
{
    // Hidden entries count as content, so a folder with only a dot file in it is not empty.
    const QDir dir(folder);
    return !dir.exists() || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

QString defaultBackupFolder(const QDateTime& when)
{
    const QString base = QDir::homePath() + QStringLiteral("/corvalle-backups/") +
                         when.toString(QStringLiteral("yyyy-MM-dd-HHmm"));
    QString folder = base;
    // The name goes down to the minute only, so a second backup in the same minute gets "-2" and a
    // third "-3". A folder that exists but is empty is used as it is.
    for (int n = 2; !isNewOrEmpty(folder); ++n)
        folder = base + QLatin1Char('-') + QString::number(n);
    return folder;
}

bool backUp(DataStore& store, const QString& folder, QString* error)
{
    if (const QString refusal = refusalOfFolder(folder); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    if (!isNewOrEmpty(folder)) {
        *error = QStringLiteral("%1 is not empty: choose a new or empty folder for the backup.")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    if (!makePrivateFolder(backupDataFolder(folder)) ||
        !makePrivateFolder(backupConfigFolder(folder))) {
        *error = QStringLiteral("The folder %1 could not be made.")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // The snapshot passes over files that are not attached, and copyTo addresses a file by its
    // alias, so all have to be open by now.
    if (!store.openAll()) {
        *error = QStringLiteral("The data files could not be opened for the backup.");
        return false;
    }
    Database& database = store.database();
    const QString dataFolder = QFileInfo(database.pathOf(urlDataFile.fileName)).absolutePath();
    const BackupManifest files = BackupManifest::ofFolders(dataFolder, configFolder());
    QStringList otherDataFiles;
    {
        // The block keeps the read transaction no longer than the engine's copies need it.
        ReadSnapshot snapshot(database);
        if (!snapshot.isOpen()) {
            *error = QStringLiteral("The data files could not be read: ") + snapshot.error();
            return false;
        }
        for (const QString& name : files.dataFiles) {
            const DataFile* file = dataFileNamed(name);
            if (!file) {
                otherDataFiles << name;
                continue;
            }
            QString why;
            if (!database.copyTo(file->alias, backupDataFolder(folder) + '/' + name, &why)) {
                *error = QStringLiteral("%1 could not be copied: %2").arg(name, why);
                return false;
            }
        }
    }
    if (!copyFiles(dataFolder, backupDataFolder(folder), otherDataFiles, error) ||
        !copyFiles(configFolder(), backupConfigFolder(folder), files.configFiles, error))
        return false;
    // Sizes and sums are taken from the copies, since the originals may have changed in the
    // meantime.
    if (!files.write(folder)) {
        *error = QStringLiteral("The list of the backup could not be written.");
        return false;
    }
    // Comes after the manifest so that it is covered as well.
    makePrivateFiles(folder);
    return true;
}

} // namespace corvalle
