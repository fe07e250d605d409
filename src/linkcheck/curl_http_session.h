#pragma once

#include <memory>

#include <QObject>

#include "linkcheck/http_session.h"

// The link test's HTTP session over libcurl. Each fetch runs on a worker thread of its own
// and reports back through the event loop of the thread that asked; a cancelled worker
// finishes in the background and its result is dropped.
namespace corvalle {

struct PendingFetch; // what a fetch's worker shares with its session

class CurlHttpSession : public HttpSession {
public:
    CurlHttpSession();
    ~CurlHttpSession() override;
    CurlHttpSession(const CurlHttpSession&) = delete;
    CurlHttpSession& operator=(const CurlHttpSession&) = delete;

    bool openSession(const QString& userAgent) override;
    void fetch(const QString& address, std::function<void(const HttpFetch&)> done) override;
    void cancel() override;

private:
    QByteArray userAgent_;
    std::shared_ptr<PendingFetch> pending_;
    // Lives on the thread that started the fetch; results are queued to it.
    std::unique_ptr<QObject> receiver_;
};

} // namespace corvalle
