#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A small HTTP server on 127.0.0.1 for tests: answers each request by the route of its
// path, one request per connection, and stops (joining every thread) when destroyed.
class HttpTestServer {
public:
    enum class Behaviour {
        Answer,             // status line, headers, body
        StallInBody,        // sends the body, then never the 1,024 bytes more it announced
        CloseInBody,        // sends the body, then closes before the 1,024 bytes more it announced
        CloseInChunks,      // sends the (non-empty) body as one chunk, then closes before the last
        CloseWithoutAnswer, // reads the request, then closes
        EndlessBody,        // sends the body over and over until the client closes
    };

    struct Route {
        QByteArray statusLine = "HTTP/1.1 200 OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int delayMs = 0; // after the headers, before the body
        Behaviour behaviour = Behaviour::Answer;
    };

    static Route page(const QByteArray& body, const QByteArray& statusLine = "HTTP/1.1 200 OK");
    // A 200 page that behaves as `behaviour` says.
    static Route page(const QByteArray& body, Behaviour behaviour);
    // A page whose body follows its headers a minute late: a fetch of it ends soon only when
    // it is cancelled or times out.
    static Route slowPage(const QByteArray& body);
    // A 302 to `location` (a path on this server or a whole address).
    static Route redirect(const QByteArray& location);

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port><path>"
    QString url(const QByteArray& path) const;

    // Unknown paths answer 404 with an empty body.
    void route(const QByteArray& path, Route route);
    // The User-Agent of the last request, for checking what the client sent.
    QByteArray lastUserAgent() const;

private:
    void acceptLoop();
    void serve(int socket);
    Route routeFor(const QByteArray& path) const;
    bool stopping() const { return stop_.load(); }

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<QByteArray, Route> routes_;
    QByteArray lastUserAgent_;
    std::vector<std::thread> connections_; // guarded by mutex_
    std::thread acceptor_;
};

// A port on 127.0.0.1 that is bound but not listening, so every connection is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    QString url() const;

private:
    int socket_ = -1;
    quint16 port_ = 0;
};
