#include "linkcheck/curl_http_session.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "linkcheck/curl_transfer.h"

namespace corvalle {

// Shared by a session and the worker of one fetch; the worker may outlive the session.
struct PendingFetch {
    std::atomic<bool> abort{false};
    std::mutex mutex;
    QObject* receiver = nullptr; // guarded by mutex; null once the fetch is abandoned
    // Touched on the owner's thread only.
    bool abandoned = false;
    std::function<void(const HttpFetch&)> done;
};

namespace {

struct Request {
    QByteArray address;
    QByteArray userAgent;
    CurlTimeouts timeouts;
};

HttpFetch perform(const Request& request, const std::atomic<bool>& abort)
{
    CurlTransfer transfer;
    if (!transfer.easy()) {
        HttpFetch out;
        out.failure = QStringLiteral("no session");
        return out;
    }
    transfer.configure(request.address, request.userAgent, request.timeouts);
    transfer.abortWhen(abort);
    return transfer.result(curl_easy_perform(transfer.easy()));
}

} // namespace

CurlHttpSession::CurlHttpSession() = default;

CurlHttpSession::~CurlHttpSession()
{
    cancel();
}

bool CurlHttpSession::openSession(const QString& userAgent)
{
    userAgent_ = userAgent.toUtf8();
    return curlReady();
}

void CurlHttpSession::fetch(const QString& address, std::function<void(const HttpFetch&)> done)
{
    cancel();
    curlReady(); // before any worker can touch libcurl
    receiver_ = std::make_unique<QObject>();
    auto pending = std::make_shared<PendingFetch>();
    pending->receiver = receiver_.get();
    pending->done = std::move(done);
    pending_ = pending;

    // Read each time, so that a changed setting applies from the next test on.
    const Request request{address.toUtf8(), userAgent_, linkTestTimeouts()};
    std::thread([pending, request] {
        const HttpFetch result = perform(request, pending->abort);
        const std::lock_guard lock(pending->mutex);
        if (!pending->receiver)
            return;
        QMetaObject::invokeMethod(
            pending->receiver,
            [pending, result] {
                if (pending->abandoned)
                    return;
                pending->abandoned = true;
                const auto done = std::move(pending->done);
                done(result);
            },
            Qt::QueuedConnection);
    }).detach();
}

void CurlHttpSession::cancel()
{
    if (!pending_)
        return;
    pending_->abort = true;
    pending_->abandoned = true;
    pending_->done = nullptr;
    {
        const std::lock_guard lock(pending_->mutex);
        pending_->receiver = nullptr;
    }
    // Drops a result that was queued already.
    receiver_.reset();
    pending_.reset();
}

} // namespace corvalle
