#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Debian's lighttpd with mod_webdav on a free port of 127.0.0.1, serving a folder of its own
// with basic authentication for one user; stopped when destroyed. `missing()` names what is
// not installed, for a test to skip.
class WebDavServer {
public:
    WebDavServer(const QString& user, const QString& password);
    ~WebDavServer();
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    static QString missing();
    bool isRunning() const { return running_; }
    // "http://127.0.0.1:PORT/dav/"
    QString url() const;
    // The folder the server shows at url().
    QString folder() const;

private:
    QTemporaryDir dir_;
    QProcess server_;
    quint16 port_ = 0;
    bool running_ = false;
};
