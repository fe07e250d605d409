#include "linkcheck/batch_check.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QHash>
#include <QUrl>

#include "linkcheck/batch_replay_session.h"
#include "linkcheck/curl_http_session.h"
#include "linkcheck/link_test.h"
#include "linkcheck/validate_run.h"

namespace corvalle {
namespace {

// The transfer options of the Link Test window's session.
constexpr long maxRedirects = 20;
constexpr char allowedProtocols[] = "http,https,ftp";

constexpr qint64 secondMs = 1000;
constexpr int pollMs = 100;

struct Target {
    RecordId id;
    QByteArray address;
};

// One transfer under way and what its callbacks collected.
struct Transfer {
    int target = 0;
    int host = 0;
    CURL* easy = nullptr;
    QByteArray block;
    bool blockFull = false;
    QByteArray statusLine;
    bool http = false;
    int statusCode = 0;
    bool location = false;
    bool headersDone = false; // the headers of the final response have arrived
};

struct Host {
    std::deque<int> waiting; // targets not started yet
    int active = 0;
    bool ready = false; // listed among the hosts a transfer may start on
};

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        // Every response (a redirect hop, an interim 100) starts over.
        t.statusLine = line;
        t.http = true;
        t.statusCode = line.split(' ').value(1).toInt();
        t.location = false;
        t.headersDone = false;
    } else if (!t.http) {
        if (!line.isEmpty())
            t.statusLine = line;
    } else if (line.isEmpty()) {
        const bool followed = t.location && t.statusCode >= 300 && t.statusCode < 400;
        t.headersDone = t.statusCode >= 200 && !followed;
    } else if (line.toLower().startsWith("location:")) {
        t.location = true;
    }
    return n;
}

// Keeps the first block and then ends the transfer: the rest of the body is never wanted.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    const auto room = static_cast<size_t>(HttpSession::blockSize - t.block.size());
    t.block.append(data, static_cast<qsizetype>(qMin(n, room)));
    if (t.block.size() < HttpSession::blockSize)
        return n;
    t.blockFull = true;
    return 0;
}

QString failureText(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("unknown host");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("refused");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("time-out");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("malformed address");
    case CURLE_GOT_NOTHING:
        return QStringLiteral("no response");
    default:
        return QString::fromUtf8(curl_easy_strerror(code));
    }
}

HttpFetch fetchOf(const Transfer& t, CURLcode code)
{
    HttpFetch out;
    out.bodyRead = code == CURLE_OK || (code == CURLE_WRITE_ERROR && t.blockFull);
    out.opened = out.bodyRead || t.headersDone;
    out.statusLine = QString::fromLatin1(t.statusLine);
    out.firstBlock = t.block;
    char* effective = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        out.finalAddress = QString::fromUtf8(effective);
    if (!out.bodyRead)
        out.failure = failureText(code);
    return out;
}

class Batch {
public:
    Batch(LocationsTable& locations, const BatchOptions& options, const std::atomic<bool>& stop,
          const BatchProgress& progress)
        : locations_(locations)
        , options_(options)
        , stop_(stop)
        , progress_(progress)
        , userAgent_(linkTestUserAgent)
        , connectTimeoutMs_(linkTestConnectTimeout() * secondMs)
        , totalTimeoutMs_(linkTestTotalTimeout() * secondMs)
    {
        static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (curlReady)
            multi_ = curl_multi_init();
    }

    ~Batch()
    {
        for (auto& [easy, transfer] : active_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
        }
        if (multi_)
            curl_multi_cleanup(multi_);
    }

    BatchSummary run()
    {
        select();
        clock_.start();
        locations_.stream();
        startTransfers();
        while (!active_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            finishDone();
            if (stop_.load())
                break;
            if (!active_.empty())
                curl_multi_poll(multi_, nullptr, 0, pollMs, nullptr);
            if (clock_.hasExpired(lastTick_ + secondMs))
                tick();
        }
        summary_.interrupted = stop_.load() && summary_.checked < summary_.selected;
        tick();
        locations_.flush();
        return summary_;
    }

private:
    void select()
    {
        auto cursor = locations_.read(storedOrder);
        LocationRecord r;
        QHash<QString, int> hostIndex;
        while (cursor.next(r)) {
            if (!selectedForBatch(r, options_.choice))
                continue;
            const QString address = r.location.clippedText();
            const QString host = QUrl(address).host().toLower();
            auto found = hostIndex.constFind(host);
            if (found == hostIndex.cend()) {
                found = hostIndex.insert(host, static_cast<int>(hosts_.size()));
                hosts_.emplace_back();
            }
            hosts_[*found].waiting.push_back(static_cast<int>(targets_.size()));
            targets_.push_back({r.id, address.toUtf8()});
        }
        summary_.selected = static_cast<int>(targets_.size());
        for (size_t h = 0; h < hosts_.size(); ++h)
            makeReady(static_cast<int>(h));
    }

    void makeReady(int h)
    {
        Host& host = hosts_[h];
        if (host.ready || host.waiting.empty() || host.active >= perHost())
            return;
        host.ready = true;
        ready_.push_back(h);
    }

    int perHost() const { return qMax(1, qMin(options_.perHost, options_.jobs)); }

    // Starts transfers while there is room, taking the hosts in turn.
    void startTransfers()
    {
        while (multi_ && !stop_.load() && static_cast<int>(active_.size()) < options_.jobs
               && !ready_.empty()) {
            const int h = ready_.front();
            ready_.pop_front();
            Host& host = hosts_[h];
            host.ready = false;
            start(host.waiting.front(), h);
            host.waiting.pop_front();
            makeReady(h);
        }
    }

    void start(int target, int h)
    {
        auto transfer = std::make_unique<Transfer>();
        transfer->target = target;
        transfer->host = h;
        CURL* easy = curl_easy_init();
        if (!easy) {
            judge(*transfer, HttpFetch{});
            return;
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, targets_[target].address.constData());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.constData());
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowedProtocols);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, allowedProtocols);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs_);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs_);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        hosts_[h].active++;
        curl_multi_add_handle(multi_, easy);
        active_.emplace(easy, std::move(transfer));
    }

    void finishDone()
    {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            const auto found = active_.find(easy);
            const std::unique_ptr<Transfer> transfer = std::move(found->second);
            active_.erase(found);
            curl_multi_remove_handle(multi_, easy);
            const HttpFetch fetched = fetchOf(*transfer, code);
            curl_easy_cleanup(easy);
            hosts_[transfer->host].active--;
            makeReady(transfer->host);
            judge(*transfer, fetched);
            startTransfers();
        }
    }

    // The link test's steps over what the transfer found, then the result saved.
    void judge(const Transfer& transfer, const HttpFetch& fetched)
    {
        ++summary_.checked;
        LocationRecord r;
        if (locations_.getById(targets_[transfer.target].id, r) != NoError) {
            ++summary_.unknown; // removed since the selection
            return;
        }
        ReplayHttpSession replay(fetched);
        const LinkTestResult result = runLinkTest(replay, r, r.location);
        if (result == LinkPassed) {
            ++summary_.passed;
        } else if (result == LinkFailed) {
            ++summary_.failed;
            summary_.failures.append({r.location.clippedText(), failureReason(fetched)});
        } else {
            ++summary_.unknown;
        }
        if (applyLinkTestResult(r, result, today()))
            saveTestedLocation(locations_, r);
    }

    // Once a second: what was saved is committed, and the progress told.
    void tick()
    {
        lastTick_ = clock_.elapsed();
        locations_.flush();
        locations_.stream();
        if (progress_)
            progress_(summary_);
    }

    LocationsTable& locations_;
    const BatchOptions& options_;
    const std::atomic<bool>& stop_;
    const BatchProgress& progress_;
    const QByteArray userAgent_;
    const long connectTimeoutMs_;
    const long totalTimeoutMs_;
    CURLM* multi_ = nullptr;
    std::vector<Target> targets_;
    std::vector<Host> hosts_;
    std::deque<int> ready_;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
    BatchSummary summary_;
    QElapsedTimer clock_;
    qint64 lastTick_ = 0;
};

} // namespace

bool isWebAddress(const QString& location)
{
    return location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || location.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool selectedForBatch(const LocationRecord& r, const ValidateChoice& choice)
{
    return isWebAddress(r.location) && selectedByType(r, choice);
}

QString failureReason(const HttpFetch& fetch)
{
    if (!fetch.opened || !fetch.bodyRead)
        return fetch.failure.isEmpty() ? QStringLiteral("no response") : fetch.failure;
    const int status = fetch.statusLine.section(QLatin1Char(' '), 1, 1).toInt();
    return status >= 400 ? fetch.statusLine : QStringLiteral("\"404\" in page");
}

BatchSummary runBatchCheck(LocationsTable& locations, const BatchOptions& options,
                           const std::atomic<bool>& stop, const BatchProgress& progress)
{
    return Batch(locations, options, stop, progress).run();
}

} // namespace corvalle
