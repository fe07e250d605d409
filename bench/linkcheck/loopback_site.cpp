/*
 * A small HTTP server on four loopback addresses that share one port. The constructor binds the
 * listeners and starts one accepting thread, which hands each connection to a detached thread
 * running serve. The threads share stop_, which they poll at short intervals, connections_, which
 * counts the detached ones still running, and index_, guarded by mutex_. The destructor relies on
 * the first two to end and outwait all threads before the members go.
 */
#include "loopback_site.h"

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int sliceMs = 20; // how often a waiting thread looks at the stop flag

// A socket listening on 127.0.0.`host`:`port` (any free port for 0), or -1.
int listenOn(int host, quint16 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    // Lets bind take a port that still has old connections in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl((127u << 24) | static_cast<unsigned>(host));
    address.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 256) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

quint16 portOf(int fd)
{
    // Asks the system for the bound port, which is how the number chosen for port 0 becomes known.
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

QString hostUrl(int host, quint16 port)
{
    return QStringLiteral("http://127.0.0.%1:%2").arg(host).arg(port);
}

} // namespace

LoopbackSite::LoopbackSite(int delayMs)
    : delayMs_(delayMs)
{
    // The port of 127.0.0.1 must be free on the three other addresses too.
    for (int attempt = 0; attempt < 20 && listeners_.empty(); ++attempt) {
        const int first = listenOn(1, 0);
        port_ = portOf(first);
        listeners_.push_back(first);
        for (int host = 2; host <= hosts; ++host) {
            const int fd = listenOn(host, port_);
            if (fd < 0) {
                for (const int open : listeners_)
                    close(open);
                // The empty list makes the outer loop try again with another port, up to 20 times.
                listeners_.clear();
                break;
            }
            listeners_.push_back(fd);
        }
    }
    // Started last, because acceptLoop reads listeners_ without a lock.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackSite::~LoopbackSite()
{
    stop_ = true;
    // Joined before the wait below: once no more connections are accepted, connections_ can only
    // fall. The detached threads use this object until they decrement it.
    acceptor_.join();
    for (const int fd : listeners_)
        close(fd);
    while (connections_.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
}

QStringList LoopbackSite::addresses(int count) const
{
    QStringList out;
    // With n = 5 the host is 5 % 4 + 1 = 2 and the path /page/5.
    for (int n = 0; n < count; ++n)
        out << hostUrl(n % hosts + 1, port_) + QStringLiteral("/page/%1").arg(n);
    return out;
}

void LoopbackSite::publishIndex(const QStringList& addresses)
{
    QByteArray html = "<html><head><title>Links</title></head><body>\n";
    for (const QString& address : addresses)
        html += "<a href=\"" + address.toUtf8() + "\">" + address.toUtf8() + "</a><br>\n";
    html += "</body></html>\n";
    // The page is built before locking, so serve waits only for the assignment.
    const std::lock_guard lock(mutex_);
    index_ = html;
}

QString LoopbackSite::indexAddress() const
{
    return hostUrl(1, port_) + QStringLiteral("/links.html");
}

void LoopbackSite::acceptLoop()
{
    std::vector<pollfd> polls;
    for (const int fd : listeners_)
        polls.push_back({fd, POLLIN, 0});
    while (!stop_.load()) {
        // The timeout brings the loop back to the stop flag even when nobody connects.
        if (poll(polls.data(), polls.size(), sliceMs) <= 0)
            continue;
        for (const pollfd& p : polls) {
            if (!(p.revents & POLLIN))
                continue;
            const int client = accept(p.fd, nullptr, nullptr);
            if (client < 0)
                continue;
            // Counted before the thread starts, so the destructor cannot read zero while one is
            // about to run.
            ++connections_;
            std::thread([this, client] {
                serve(client);
                close(client);
                --connections_;
            }).detach();
        }
    }
}

void LoopbackSite::serve(int socket)
{
    QByteArray request;
    // Reads up to the blank line that ends the headers, which may arrive in several pieces.
    while (!request.contains("\r\n\r\n")) {
        pollfd p{socket, POLLIN, 0};
        if (stop_.load() || request.size() > 64 * 1024)
            return;
        if (poll(&p, 1, sliceMs) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = recv(socket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    // "GET /page/5 HTTP/1.1" yields "/page/5"; a line without a second word yields an empty path,
    // answered like a page.
    const QByteArray path = request.left(request.indexOf("\r\n")).split(' ').value(1);
    QByteArray body;
    if (path == "/links.html") {
        const std::lock_guard lock(mutex_);
        body = index_;
    } else {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_);
        // Sleeps in short steps so that stopping cuts the delay short.
        while (!stop_.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // No digits of the path: a "404" in the page would fail it.
        body = "<html><head><title>Page</title></head><body>A page</body></html>\n";
    }
    // A HEAD answer carries the Content-Length of the page but no body.
    const bool head = request.startsWith("HEAD ");
    // The peer checker lifts its rate limit per host for servers that send this header.
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nLinkChecker: yes\r\n"
                              "Content-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              (head ? QByteArray() : body);
    qsizetype sent = 0;
    while (sent < answer.size() && !stop_.load()) {
        // send may take only part of the answer, hence the offset. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = send(socket, answer.constData() + sent,
                               static_cast<size_t>(answer.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}
