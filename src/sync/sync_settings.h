#pragma once

#include <memory>

#include <QString>

// Where and how often the store synchronises: kept in URLDATA.TPS's settings (the password
// too, never in an INI file), shared by Tools > Synchronize and corvalle-cli sync.
namespace corvalle {

class SyncTransport;

struct SyncSettings {
    QString address; // a WebDAV folder's address, or a folder of the file system
    QString user;
    QString password;
    QString fileName = QStringLiteral("bookmarks.xbel");
    int intervalMinutes = 15; // 0: only at start and when asked
    bool allowUnencrypted = false;
    QString lastResult;
};

SyncSettings readSyncSettings();
void writeSyncSettings(const SyncSettings& settings);
void writeSyncResult(const QString& result);

// Whether the stored setting `name` holds the WebDAV password, which lists show only as set.
bool isSyncPasswordSetting(const QString& name);

// Whether `address` names a folder of the file system rather than a WebDAV address.
bool isFolderAddress(const QString& address);

// The transport for the settings; null, with the reason, when they name none.
std::unique_ptr<SyncTransport> syncTransport(const SyncSettings& settings, QString* problem);

} // namespace corvalle
