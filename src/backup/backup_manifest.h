#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// What a backup folder holds, listed in a small file at its top so that a folder that is
// not a backup, or one whose copy did not finish, is never restored. The data folder's files
// lie in its "data" folder, the config folder's in its "config" folder.
namespace corvalle {

struct BackupManifest {
    QStringList dataFiles;   // URLDATA.TPS, ..., POSITION.INI
    QStringList configFiles; // CORVAL.INI, ...
    // The SHA-256 of each file as the backup recorded it (hexadecimal), by name; blank for
    // a backup that recorded none.
    QMap<QString, QByteArray> dataSums;
    QMap<QString, QByteArray> configSums;

    // The files of the data folder `dataFolder` and of the config folder that a backup
    // takes, those present.
    static BackupManifest ofFolders(const QString& dataFolder, const QString& configFolder);

    // Writes the manifest of `folder` (the files listed must be in place, their sizes and
    // SHA-256 sums are recorded). False when it cannot be written.
    bool write(const QString& folder) const;
    // The manifest of `folder`, or nothing with `error` saying why the folder is not a
    // complete backup.
    static bool read(const QString& folder, BackupManifest* manifest, QString* error);
};

// The SHA-256 of the file at `path` in hexadecimal; blank when it cannot be read.
QByteArray fileSum(const QString& path);

QString backupDataFolder(const QString& folder);
QString backupConfigFolder(const QString& folder);

} // namespace corvalle
