/*
 * Runs a private lighttpd from a temporary folder that holds its configuration, its user list and
 * the served tree. The constructor writes these files, picks a port, starts the server and polls
 * until it accepts connections; only then does isRunning() become true. The destructor ends the
 * process before the folder is removed.
 */
#include "support/webdav_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const QString lighttpd = QStringLiteral("/usr/sbin/lighttpd");
const QString modules = QStringLiteral("/usr/lib/lighttpd");

// A port of 127.0.0.1 that was free a moment ago.
quint16 freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    quint16 port = 0;
    // The port asked for is 0, so the kernel picks a free one and getsockname() tells which. If
    // bind() fails, 0 is returned.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// Whether something accepts connections on the port; no request is sent.
bool answers(quint16 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

} // namespace

QString WebDavServer::missing()
{
    if (!QFileInfo(lighttpd).isExecutable())
        return QStringLiteral("lighttpd is not installed");
    if (!QFileInfo::exists(modules + QStringLiteral("/mod_webdav.so")))
        return QStringLiteral("lighttpd-mod-webdav is not installed");
    return {};
}

WebDavServer::WebDavServer(const QString& user, const QString& password)
{
    // Leaves running_ false and starts nothing, so a test can check isRunning() or missing()
    // first.
    if (!missing().isEmpty() || !dir_.isValid())
        return;
    // The served tree sits one level down, which keeps the user list and configuration outside the
    // document root.
    QDir(dir_.path()).mkpath(QStringLiteral("root/dav"));
    QFile users(dir_.filePath(QStringLiteral("users")));
    users.open(QIODevice::WriteOnly);
    // The plain backend reads one user:password pair a line, so the user name cannot contain a
    // colon.
    users.write((user + QLatin1Char(':') + password + QLatin1Char('\n')).toUtf8());
    users.close();
    port_ = freePort();
    // The first arg() fills all three %1 with the folder, the second fills %2 with the port.
    const QString config =
        QStringLiteral("server.document-root = \"%1/root\"\n"
                       "server.bind = \"127.0.0.1\"\n"
                       "server.port = %2\n"
                       "server.errorlog = \"%1/error.log\"\n"
                       "server.modules = (\"mod_auth\", \"mod_webdav\", \"mod_staticfile\")\n"
                       "auth.backend = \"plain\"\n"
                       "auth.backend.plain.userfile = \"%1/users\"\n"
                       "auth.require = (\"/dav/\" => (\"method\" => \"basic\", "
                       "\"realm\" => \"bookmarks\", \"require\" => \"valid-user\"))\n"
                       "webdav.activate = \"enable\"\n"
                       "webdav.is-readonly = \"disable\"\n")
            .arg(dir_.path())
            .arg(port_);
    QFile file(dir_.filePath(QStringLiteral("lighttpd.conf")));
    file.open(QIODevice::WriteOnly);
    file.write(config.toUtf8());
    file.close();
    // -D keeps lighttpd in the foreground, so the process held by server_ is the server itself and
    // terminate() reaches it.
    server_.start(lighttpd, {QStringLiteral("-D"), QStringLiteral("-m"), modules,
                             QStringLiteral("-f"), file.fileName()});
    if (!server_.waitForStarted(5000))
        return;
    // A started process may not be listening yet, so the port is tried every 20 ms for up to five
    // seconds. On a timeout running_ stays false, and the destructor still stops the process.
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QThread::msleep(20))
        if (answers(port_)) {
            running_ = true;
            return;
        }
}

WebDavServer::~WebDavServer()
{
    // Asks first and kills after five seconds; the last wait collects a killed process and returns
    // at once if it had already finished.
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished(5000);
    }
}

QString WebDavServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/dav/").arg(port_);
}

QString WebDavServer::folder() const
{
    return dir_.filePath(QStringLiteral("root/dav"));
}
