/*
 * Serves canned routes over plain sockets, one thread per accepted connection. The constructor
 * binds, listens and starts the accept loop; a connection thread reads the request head, takes a
 * copy of its route, then sends a head and a body shaped by the route's behaviour. Waits on
 * sockets are cut into short polls that look at the stop flag between them, which is what lets the
 * destructor join the threads. Routes and the last User-Agent are shared with the test's thread
 * under one mutex.
 */
#include "support/http_test_server.h"

#include <cerrno>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int sliceMs = 50; // how often a waiting thread looks at the stop flag
// Checked before each read, so a request can pass it by at most one 4,096-byte read; a longer one
// is dropped unanswered.
constexpr qsizetype maxRequest = 64 * 1024;

// Binds `fd` to an ephemeral port of 127.0.0.1 and returns the port (0 on failure).
quint16 bindLoopback(int fd)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 0;
    // The port was left at zero, which lets the kernel choose a free one; getsockname reads back
    // the choice.
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

QString loopbackUrl(quint16 port, const QByteArray& path)
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QString::fromLatin1(path));
}

} // namespace

HttpTestServer::Route HttpTestServer::page(const QByteArray& body, const QByteArray& statusLine)
{
    Route r;
    r.statusLine = statusLine;
    r.headers = {{"Content-Type", "text/html"}};
    r.body = body;
    return r;
}

HttpTestServer::Route HttpTestServer::page(const QByteArray& body, Behaviour behaviour)
{
    Route r = page(body);
    r.behaviour = behaviour;
    return r;
}

HttpTestServer::Route HttpTestServer::slowPage(const QByteArray& body)
{
    Route r = page(body);
    r.delayMs = 60000;
    return r;
}

HttpTestServer::Route HttpTestServer::redirect(const QByteArray& location)
{
    Route r;
    r.statusLine = "HTTP/1.1 302 Found";
    r.headers = {{"Location", location}};
    return r;
}

HttpTestServer::HttpTestServer()
    : listener_(socket(AF_INET, SOCK_STREAM, 0))
{
    const int reuse = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    port_ = bindLoopback(listener_);
    listen(listener_, 16);
    // Started last, because the loop needs the listening socket. Routes can still be added
    // afterwards.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer()
{
    // Must come before the join: the accept loop ends only on this flag, which it sees within
    // about one poll slice.
    stop_ = true;
    acceptor_.join();
    close(listener_);
    // No new connection threads after the acceptor has ended.
    for (std::thread& t : connections_)
        t.join();
}

QString HttpTestServer::url(const QByteArray& path) const
{
    return loopbackUrl(port_, path);
}

void HttpTestServer::route(const QByteArray& path, Route route)
{
    const std::lock_guard lock(mutex_);
    // Replaces an earlier route of the same path; a request already being answered goes on with
    // its own copy.
    routes_[path] = std::move(route);
}

QByteArray HttpTestServer::lastUserAgent() const
{
    const std::lock_guard lock(mutex_);
    return lastUserAgent_;
}

HttpTestServer::Route HttpTestServer::routeFor(const QByteArray& path) const
{
    const std::lock_guard lock(mutex_);
    const auto found = routes_.find(path);
    return found != routes_.end() ? found->second : page({}, "HTTP/1.1 404 Not Found");
}

void HttpTestServer::acceptLoop()
{
    while (!stopping()) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, sliceMs) <= 0)
            continue;
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        const std::lock_guard lock(mutex_);
        connections_.emplace_back([this, client] {
            serve(client);
            // Closed here, so that every early return in serve() still ends the connection.
            close(client);
        });
    }
}

void HttpTestServer::serve(int socket)
{
    // Waits up to `ms` (forever when negative) for the client; false once it has closed or
    // the server stops.
    const auto waitOnClient = [this, socket](int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping() && (ms < 0 || std::chrono::steady_clock::now() < until)) {
            pollfd p{socket, POLLIN, 0};
            if (poll(&p, 1, sliceMs) > 0) {
                char scrap[512];
                // Zero means the client closed. Bytes that do arrive are thrown away: left unread,
                // they would make every poll return at once and hide a later close.
                if (recv(socket, scrap, sizeof scrap, MSG_DONTWAIT) <= 0)
                    return false;
            }
        }
        return !stopping();
    };
    const auto sendAll = [this, socket](const QByteArray& data) {
        qsizetype sent = 0;
        while (sent < data.size() && !stopping()) {
            pollfd p{socket, POLLOUT, 0};
            if (poll(&p, 1, sliceMs) <= 0)
                continue;
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
            // that would end the process; MSG_DONTWAIT keeps a slow reader from holding the thread
            // past the stop flag.
            const ssize_t n =
                send(socket, data.constData() + sent, static_cast<size_t>(data.size() - sent),
                     MSG_NOSIGNAL | MSG_DONTWAIT);
            // EAGAIN only means the socket's buffer is full, so the loop polls again and goes on
            // from `sent`.
            if (n < 0 && errno != EAGAIN)
                return false;
            if (n < 0)
                continue;
            sent += n;
        }
        return sent == data.size();
    };

    QByteArray request;
    // The blank line that ends the head may arrive split over two reads, so the whole request so
    // far is searched.
    while (!request.contains("\r\n\r\n")) {
        pollfd p{socket, POLLIN, 0};
        if (stopping() || request.size() > maxRequest)
            return;
        if (poll(&p, 1, sliceMs) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
    // "GET /home HTTP/1.1" gives "/home". A malformed first line gives an empty path, not a crash,
    // as value() tolerates a missing index.
    const QByteArray path = lines.value(0).split(' ').value(1);
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("user-agent:")) {
            const std::lock_guard lock(mutex_);
            // "user-agent:" is 11 characters long; trimming also drops the carriage return that
            // splitting at the line feed left behind.
            lastUserAgent_ = line.mid(11).trimmed();
        }

    const Route r = routeFor(path);
    if (r.behaviour == Behaviour::CloseWithoutAnswer)
        return;
    QByteArray head = r.statusLine + "\r\n";
    for (const auto& [name, value] : r.headers)
        head += name + ": " + value + "\r\n";
    switch (r.behaviour) {
    case Behaviour::Answer:
        head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        break;
    case Behaviour::StallInBody:
    case Behaviour::CloseInBody:
        // A 300-byte body is announced as 1,324, so the client still expects more after the last
        // byte sent.
        head += "Content-Length: " + QByteArray::number(r.body.size() + 1024) + "\r\n";
        break;
    case Behaviour::CloseInChunks:
        head += "Transfer-Encoding: chunked\r\n";
        break;
    // No length is announced, so the body lasts until the connection closes.
    case Behaviour::EndlessBody:
    case Behaviour::CloseWithoutAnswer:
        break;
    }
    head += "Connection: close\r\n\r\n";
    if (!sendAll(head))
        return;
    if (r.delayMs > 0 && !waitOnClient(r.delayMs))
        return;

    switch (r.behaviour) {
    case Behaviour::Answer:
    case Behaviour::CloseInBody:
        sendAll(r.body);
        break;
    case Behaviour::StallInBody:
        if (sendAll(r.body))
            waitOnClient(-1);
        break;
    case Behaviour::CloseInChunks:
        // Chunk sizes are hexadecimal: a 26-byte body is sent after "1a". An empty body would
        // write a zero-size chunk, which is the regular end of an answer.
        sendAll(QByteArray::number(r.body.size(), 16) + "\r\n" + r.body + "\r\n");
        break;
    case Behaviour::EndlessBody: {
        // An empty chunk would make sendAll succeed at once without looking at the socket or the
        // stop flag, and the loop below would never end; filler takes its place.
        const QByteArray chunk = r.body.isEmpty() ? QByteArray(64 * 1024, 'x') : r.body;
        while (sendAll(chunk)) {
        }
        break;
    }
    case Behaviour::CloseWithoutAnswer:
        break;
    }
}

RefusingPort::RefusingPort()
    : socket_(socket(AF_INET, SOCK_STREAM, 0))
{
    // Keeping the socket bound reserves the port for the object's lifetime.
    port_ = bindLoopback(socket_);
}

RefusingPort::~RefusingPort()
{
    close(socket_);
}

QString RefusingPort::url() const
{
    return loopbackUrl(port_, "/");
}
