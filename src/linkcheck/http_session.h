#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

// Fetching a page for the link test. A fetch is one GET that follows redirects and stops once
// the first 1,024 bytes of the body (or its end) have arrived; what it found is reported once,
// on the thread that asked, so that a window keeps painting while a server is slow.
namespace corvalle {

struct HttpFetch {
    bool opened = false;   // a response arrived, whatever its status
    QString statusLine;    // the final response's status line, e.g. "HTTP/1.1 200 OK"
    bool bodyRead = false; // the first block of the body could be read (it may be empty)
    QByteArray firstBlock; // at most the first 1,024 bytes of the body
    QString finalAddress;  // the address the request ended at, after redirects
    QString failure;       // why it did not open or read: "time-out", "unknown host", ...
};

class HttpSession {
public:
    virtual ~HttpSession() = default;

    static constexpr int blockSize = 1024;

    // Prepares the session with its user agent; false when no session can be had.
    virtual bool openSession(const QString& userAgent) = 0;
    // Starts fetching `address`; `done` is called once, later, on the calling thread (never
    // from inside fetch()). A new fetch or cancel() abandons the one before.
    virtual void fetch(const QString& address, std::function<void(const HttpFetch&)> done) = 0;
    // Abandons the fetch in progress: its `done` is never called.
    virtual void cancel() = 0;
};

} // namespace corvalle
