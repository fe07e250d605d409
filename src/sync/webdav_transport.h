#pragma once

#include <QMap>

#include "sync/sync_transport.h"

// The bookmark file in a WebDAV folder, over libcurl: GET with its ETag, PUT with If-Match
// (or If-None-Match for a new file), the lock file written with PUT and removed with DELETE.
// Certificates are verified; a plain http:// address is taken for a loopback host only,
// unless the user allowed unencrypted transfers.
namespace corvalle {

struct WebDavAccount {
    QString folder;   // the folder's address
    QString fileName; // "bookmarks.xbel"
    QString user;
    QString password;
    bool allowUnencrypted = false;
};

// Why `account`'s address may not be used, or blank.
QString webDavAddressProblem(const WebDavAccount& account);

class WebDavTransport : public SyncTransport {
public:
    explicit WebDavTransport(WebDavAccount account);

    QString target() const override { return fileUrl_; }
    LockResult lock(QString* problem) override;
    std::optional<RemoteFile> read(QString* problem) override;
    WriteResult write(const QByteArray& body, const RemoteFile& over, QString* problem) override;
    void unlock() override;

    struct Response {
        long status = 0; // 0: no answer, `error` says why
        QString error;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

private:
    Response request(const char* method, const QString& url, const QByteArray& body,
                     const QList<QByteArray>& headers) const;
    QString failure(const QString& what, const Response& response) const;
    // The file's version and time of change as the server's properties give them, for
    // servers that send no ETag or Last-Modified with GET and HEAD.
    struct Properties {
        long status = 0;
        QByteArray etag;
        QByteArray lastModified;
    };
    Properties properties(const QString& url) const;

    WebDavAccount account_;
    QString fileUrl_;
    QString lockUrl_;
    bool locked_ = false;
};

} // namespace corvalle
