/*
 * Records what a backup holds in an INI file at its top and checks a folder against that record.
 * ofFolders picks the files to take, write lists each copied file with its size and SHA-256, and
 * read accepts a folder only if the program's mark, the listed names and sizes and the presence of
 * URLDATA.TPS are all in order. read passes the recorded sums on without comparing them, as that
 * means reading the files through; the restore code does so with fileSum.
 */
#include "backup/backup_manifest.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "data/database.h"
#include "data/ini_file.h"
#include "data/settings.h"

namespace corvalle {
namespace {

const QString manifestName = QStringLiteral("CORVALLE-BACKUP.INI");
const QString backupSection = QStringLiteral("Backup");
const QString dataSection = QStringLiteral("Data");
const QString configSection = QStringLiteral("Config");

// Each file's entry: its size and its SHA-256, "size sum".
bool listFiles(IniFile& ini, const QString& section, const QString& folder,
               const QStringList& names)
{
    for (const QString& name : names) {
        const QString path = folder + '/' + name;
        // Even an empty file has a sum of 64 digits, so a blank one means the file could not be
        // read, and the list fails. A file of 4096 bytes is entered as "4096", a space and its
        // sum.
        const QByteArray sum = fileSum(path);
        if (sum.isEmpty() || !ini.setValue(section, name,
                                           QString::number(QFileInfo(path).size()) +
                                               QLatin1Char(' ') + QString::fromLatin1(sum)))
            return false;
    }
    return true;
}

// The names a section lists, each a plain file name present with its recorded size.
bool checkFiles(const IniFile& ini, const QString& section, const QString& folder,
                QStringList* names, QMap<QString, QByteArray>* sums, QString* error)
{
    // Names are added as they pass, so after a failure the lists hold those before the bad entry;
    // read then drops them.
    for (const auto& [name, entry] : ini.entries(section)) {
        const QFileInfo file(folder + '/' + name);
        // value() gives a blank for a part that is not there: an entry with a size alone passes
        // here and leaves a blank sum, which later checks take as none recorded.
        const QStringList parts = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString size = parts.value(0);
        // The name is joined to folder paths here and again in the restore, so a slash or a dot
        // folder in it would lead elsewhere.
        if (name.isEmpty() || name.contains('/') || name == QLatin1String("..") ||
            name == QLatin1String(".")) {
            *error = QStringLiteral("its list names a file outside it (%1)").arg(name);
            return false;
        }
        // The size is compared as text, in the form listFiles wrote it, and shows up a shortened
        // copy without reading it.
        if (!file.isFile() || QString::number(file.size()) != size) {
            *error = QStringLiteral("%1 is missing or incomplete").arg(name);
            return false;
        }
        names->append(name);
        sums->insert(name, parts.value(1).toLatin1());
    }
    return true;
}

} // namespace

QByteArray fileSum(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the file piece by piece and gives false if it does not reach the end, so the
    // sum of a part is not returned.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

QString backupDataFolder(const QString& folder)
{
    return folder + QStringLiteral("/data");
}

QString backupConfigFolder(const QString& folder)
{
    return folder + QStringLiteral("/config");
}

BackupManifest BackupManifest::ofFolders(const QString& dataFolder, const QString& configFolder)
{
    BackupManifest files;
    // A data file that does not exist is left out and is no error.
    for (const DataFile* file : dataFolderFiles)
        if (QFileInfo::exists(dataFolder + '/' + file->fileName))
            files.dataFiles << file->fileName;
    if (QFileInfo::exists(dataFolder + QStringLiteral("/POSITION.INI")))
        files.dataFiles << QStringLiteral("POSITION.INI");
    // QDir ignores case in name filters unless told otherwise, so this finds CORVAL.INI too.
    files.configFiles =
        QDir(configFolder)
            .entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return files;
}

bool BackupManifest::write(const QString& folder) const
{
    IniFile ini(folder + '/' + manifestName);
    // The chain stops at the first entry that cannot be written. The sums are worked out from the
    // files in `folder`; dataSums and configSums are not used here.
    return ini.setValue(backupSection, QStringLiteral("Program"), QStringLiteral("Corvalle")) &&
           ini.setValue(backupSection, QStringLiteral("Version"), programVersion()) &&
           ini.setValue(backupSection, QStringLiteral("Created"),
                        QDateTime::currentDateTime().toString(Qt::ISODate)) &&
           listFiles(ini, dataSection, backupDataFolder(folder), dataFiles) &&
           listFiles(ini, configSection, backupConfigFolder(folder), configFiles);
}

bool BackupManifest::read(const QString& folder, BackupManifest* manifest, QString* error)
{
    const IniFile ini(folder + '/' + manifestName);
    // The first reason found stays in `why` and switches off the checks after it, so the message
    // names the earliest problem. `manifest` is left alone unless all of them pass.
    QString why;
    if (!QFileInfo::exists(ini.path()))
        why = QStringLiteral("it holds no %1").arg(manifestName);
    else if (ini.value(backupSection, QStringLiteral("Program")) != QLatin1String("Corvalle"))
        why = QStringLiteral("its %1 is not one of Corvalle's").arg(manifestName);
    BackupManifest found;
    if (why.isEmpty())
        checkFiles(ini, dataSection, backupDataFolder(folder), &found.dataFiles, &found.dataSums,
                   &why);
    if (why.isEmpty())
        checkFiles(ini, configSection, backupConfigFolder(folder), &found.configFiles,
                   &found.configSums, &why);
    // Just this file is required; the others may be absent, because ofFolders lists only what was
    // present.
    if (why.isEmpty() && !found.dataFiles.contains(QStringLiteral("URLDATA.TPS")))
        why = QStringLiteral("it holds no URLDATA.TPS");
    if (!why.isEmpty()) {
        *error = QStringLiteral("%1 is not a Corvalle backup: %2.")
                     .arg(QDir::toNativeSeparators(folder), why);
        return false;
    }
    *manifest = found;
    return true;
}

} // namespace corvalle
