#include "linkcheck/curl_http_session.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include "data/ini_file.h"
#include "data/settings.h"

namespace corvalle {

// Shared by a session and the worker of one fetch; the worker may outlive the session.
struct CurlTransfer {
    std::atomic<bool> abort{false};
    std::mutex mutex;
    QObject* receiver = nullptr; // guarded by mutex; null once the fetch is abandoned
    // Touched on the owner's thread only.
    bool abandoned = false;
    std::function<void(const HttpFetch&)> done;
};

namespace {

constexpr int maxRedirects = 20;
constexpr char allowedProtocols[] = "http,https,ftp";

int timeoutSetting(const char* key, int fallback)
{
    const int seconds =
        IniFile(corvalIniPath())
            .intValue(QStringLiteral("Settings"), QString::fromLatin1(key), fallback);
    return seconds > 0 ? seconds : fallback;
}

bool curlReady()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct Request {
    QByteArray address;
    QByteArray userAgent;
    int connectTimeoutMs;
    int totalTimeoutMs;
};

// What the callbacks collect during one transfer.
struct Receipt {
    explicit Receipt(const std::atomic<bool>& abortFlag)
        : abort(abortFlag)
    {
    }

    const std::atomic<bool>& abort;
    QByteArray block;
    bool blockFull = false;
    QByteArray statusLine;
    bool http = false;
    int statusCode = 0;
    bool location = false;
    bool headersDone = false; // the header block of the final response has arrived
};

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& r = *static_cast<Receipt*>(user);
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        // Every response (a redirect hop, an interim 100) starts over.
        r.statusLine = line;
        r.http = true;
        r.statusCode = line.split(' ').value(1).toInt();
        r.location = false;
        r.headersDone = false;
    } else if (!r.http) {
        if (!line.isEmpty())
            r.statusLine = line; // an FTP server's replies
    } else if (line.isEmpty()) {
        const bool followed = r.location && r.statusCode >= 300 && r.statusCode < 400;
        r.headersDone = r.statusCode >= 200 && !followed;
    } else if (line.toLower().startsWith("location:")) {
        r.location = true;
    }
    return n;
}

// Keeps the first block and then ends the transfer: the rest of the body is never wanted.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& r = *static_cast<Receipt*>(user);
    const size_t n = size * count;
    const auto room = static_cast<size_t>(HttpSession::blockSize - r.block.size());
    r.block.append(data, static_cast<qsizetype>(qMin(n, room)));
    if (r.block.size() < HttpSession::blockSize)
        return n;
    r.blockFull = true;
    return 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Receipt*>(user)->abort.load() ? 1 : 0;
}

QString failureText(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("unknown host");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("connection refused");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("time-out");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("malformed address");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("unsupported protocol");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("too many redirects");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("no response");
    default:
        return QString::fromUtf8(curl_easy_strerror(code));
    }
}

HttpFetch perform(const Request& request, const std::atomic<bool>& abort)
{
    HttpFetch out;
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!curl) {
        out.failure = QStringLiteral("no session");
        return out;
    }
    Receipt receipt(abort);
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.address.constData());
    curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.constData());
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(maxRedirects));
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &receipt);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &receipt);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &receipt);

    const CURLcode code = curl_easy_perform(h);
    out.bodyRead = code == CURLE_OK || (code == CURLE_WRITE_ERROR && receipt.blockFull);
    out.opened = out.bodyRead || receipt.headersDone;
    out.statusLine = QString::fromLatin1(receipt.statusLine);
    out.firstBlock = receipt.block;
    char* effective = nullptr;
    if (curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        out.finalAddress = QString::fromUtf8(effective);
    if (!out.bodyRead)
        out.failure = failureText(code);
    return out;
}

} // namespace

int linkTestConnectTimeout()
{
    return timeoutSetting("LinkTestConnectTimeout", 30);
}

int linkTestTotalTimeout()
{
    return timeoutSetting("LinkTestTotalTimeout", 60);
}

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
    auto transfer = std::make_shared<CurlTransfer>();
    transfer->receiver = receiver_.get();
    transfer->done = std::move(done);
    transfer_ = transfer;

    // Read each time, so that a changed setting applies from the next test on.
    const Request request{address.toUtf8(), userAgent_, linkTestConnectTimeout() * 1000,
                          linkTestTotalTimeout() * 1000};
    std::thread([transfer, request] {
        const HttpFetch result = perform(request, transfer->abort);
        const std::lock_guard lock(transfer->mutex);
        if (!transfer->receiver)
            return;
        QMetaObject::invokeMethod(
            transfer->receiver,
            [transfer, result] {
                if (transfer->abandoned)
                    return;
                transfer->abandoned = true;
                const auto done = std::move(transfer->done);
                done(result);
            },
            Qt::QueuedConnection);
    }).detach();
}

void CurlHttpSession::cancel()
{
    if (!transfer_)
        return;
    transfer_->abort = true;
    transfer_->abandoned = true;
    transfer_->done = nullptr;
    {
        const std::lock_guard lock(transfer_->mutex);
        transfer_->receiver = nullptr;
    }
    // Drops a result that was queued already.
    receiver_.reset();
    transfer_.reset();
}

} // namespace corvalle
