/*
 * Keeps the synchronisation settings under fixed names and turns them into the transport that
 * reaches the shared file. Reading starts from the struct's defaults, so a missing or unusable
 * value leaves the default standing. The form of the address picks the transport: a path or a
 * file: address gives a folder, and anything else has to pass the WebDAV check first.
 */
#include "sync/sync_settings.h"

#include <QDir>
#include <QUrl>

#include "data/settings.h"
#include "sync/folder_transport.h"
#include "sync/webdav_transport.h"

namespace corvalle {
namespace {

const QString addressKey = QStringLiteral("SyncAddress");
const QString userKey = QStringLiteral("SyncUser");
const QString passwordKey = QStringLiteral("SyncPassword");
const QString fileKey = QStringLiteral("SyncFile");
const QString intervalKey = QStringLiteral("SyncInterval");
const QString unencryptedKey = QStringLiteral("SyncAllowUnencrypted");
const QString resultKey = QStringLiteral("SyncLastResult");

QString expandedFolder(const QString& address)
{
    // "~/Sync" becomes the home path plus "/Sync", since mid(1) drops only the tilde. "~name/Sync"
    // is returned unchanged.
    if (address == QLatin1String("~") || address.startsWith(QLatin1String("~/")))
        return QDir::homePath() + address.mid(1);
    return address;
}

} // namespace

bool isSyncPasswordSetting(const QString& name)
{
    return name.compare(passwordKey, Qt::CaseInsensitive) == 0;
}

SyncSettings readSyncSettings()
{
    SyncSettings s;
    s.address = getSetting(addressKey, s.address);
    s.user = getSetting(userKey, s.user);
    s.password = getSetting(passwordKey, s.password);
    const QString file = getSetting(fileKey, s.fileName);
    if (!file.trimmed().isEmpty())
        s.fileName = file.trimmed();
    bool ok = false;
    // The number is taken only when it parses and is not negative: "0" is kept, while "abc" or
    // "-5" leaves the default of 15 minutes.
    const int minutes = getSetting(intervalKey, QString::number(s.intervalMinutes)).toInt(&ok);
    if (ok && minutes >= 0)
        s.intervalMinutes = minutes;
    s.allowUnencrypted = getSetting(unencryptedKey, QStringLiteral("0")) == QLatin1String("1");
    s.lastResult = getSetting(resultKey, QString());
    return s;
}

// Leaves out lastResult, which writeSyncResult stores by itself, so saving a form that never
// filled it in does not wipe the last result.
void writeSyncSettings(const SyncSettings& s)
{
    putSetting(s.address, addressKey);
    putSetting(s.user, userKey);
    putSetting(s.password, passwordKey);
    putSetting(s.fileName, fileKey);
    putSetting(QString::number(s.intervalMinutes), intervalKey);
    putSetting(s.allowUnencrypted ? QStringLiteral("1") : QStringLiteral("0"), unencryptedKey);
}

void writeSyncResult(const QString& result)
{
    putSetting(result, resultKey);
}

bool isFolderAddress(const QString& address)
{
    return address.startsWith(QLatin1Char('/')) || address.startsWith(QLatin1Char('~')) ||
           address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

std::unique_ptr<SyncTransport> syncTransport(const SyncSettings& settings, QString* problem)
{
    const QString address = settings.address.trimmed();
    if (address.isEmpty()) {
        *problem = QStringLiteral("No synchronization address is set.");
        return nullptr;
    }
    // A slash in the name would lead to another folder than the one the address gives.
    if (settings.fileName.isEmpty() || settings.fileName.contains(QLatin1Char('/'))) {
        *problem = QStringLiteral("\"%1\" is no file name.").arg(settings.fileName);
        return nullptr;
    }
    if (isFolderAddress(address)) {
        const QString folder = address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                                   ? QUrl(address).toLocalFile()
                                   : expandedFolder(address);
        return std::make_unique<FolderTransport>(folder, settings.fileName);
    }
    WebDavAccount account{address, settings.fileName, settings.user, settings.password,
                          settings.allowUnencrypted};
    // Checked before the account is moved into the transport; an empty answer means that the
    // address can be used.
    if (const QString refused = webDavAddressProblem(account); !refused.isEmpty()) {
        *problem = refused;
        return nullptr;
    }
    return std::make_unique<WebDavTransport>(std::move(account));
}

} // namespace corvalle
