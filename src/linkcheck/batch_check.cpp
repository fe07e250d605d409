#include "linkcheck/batch_check.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QHash>
#include <QUrl>

#include "linkcheck/batch_replay_session.h"
#include "linkcheck/curl_transfer.h"
#include "linkcheck/link_test.h"
#include "linkcheck/validate_selection.h"

namespace corvalle {
namespace {

constexpr qint64 secondMs = 1000;
constexpr int pollMs = 100;

struct Target {
    RecordId id;
    QByteArray address;
};

// One transfer under way.
struct Transfer {
    int target = 0;
    int host = 0;
    CurlTransfer curl;
};

// A result waiting to be written: the location as the test found it and as it left it.
struct Tested {
    LocationRecord before;
    LocationRecord after;
};

// The fields the test wrote, put onto the location as it is stored now, so that what another
// program changed in the meantime is kept.
void takeTestedFields(LocationRecord& stored, const Tested& tested)
{
    stored.validated = tested.after.validated;
    stored.lastValidated = tested.after.lastValidated;
    if (!(tested.after.movedTo == tested.before.movedTo))
        stored.movedTo = tested.after.movedTo;
    if (!(tested.after.custom2 == tested.before.custom2))
        stored.custom2 = tested.after.custom2;
    if (!(tested.after.siteInfo == tested.before.siteInfo))
        stored.siteInfo = tested.after.siteInfo;
}

struct Host {
    std::deque<int> waiting; // targets not started yet
    int active = 0;
    bool ready = false; // listed among the hosts a transfer may start on
};

// The command line names some failures more briefly than the Link Test window does.
QString batchFailureText(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("refused");
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("malformed address");
    default:
        return curlFailureText(code);
    }
}

class Batch {
public:
    Batch(LocationsTable& locations, const BatchOptions& options, const std::atomic<bool>& stop,
          const BatchProgress& progress)
        : locations_(locations)
        , options_(options)
        , stop_(stop)
        , progress_(progress)
        , timeouts_(linkTestTimeouts())
    {
        if (curlReady())
            multi_ = curl_multi_init();
    }

    ~Batch()
    {
        for (auto& [easy, transfer] : active_)
            curl_multi_remove_handle(multi_, easy);
        active_.clear();
        if (multi_)
            curl_multi_cleanup(multi_);
    }

    BatchSummary run()
    {
        select();
        if (!targets_.empty() && !canWrite()) {
            summary_.unwritable = true;
            return summary_;
        }
        clock_.start();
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
        if (!pending_.empty())
            summary_.saveFailed = true;
        return summary_;
    }

private:
    void select()
    {
        auto cursor = locations_.read(storedOrder);
        LocationRecord r;
        QHash<QString, int> hostIndex;
        while (cursor.next(r)) {
            const bool fetched =
                options_.everyFetchable ? isLinkTestAddress(r.location) : isWebAddress(r.location);
            if (!fetched || !selectedByType(r, options_.choice))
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
        while (multi_ && !stop_.load() && static_cast<int>(active_.size()) < options_.jobs &&
               !ready_.empty()) {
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
        CURL* easy = transfer->curl.easy();
        if (!easy) {
            judge(*transfer, HttpFetch{});
            return;
        }
        transfer->curl.configure(targets_[target].address, linkTestUserAgent, timeouts_);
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
            const HttpFetch fetched = transfer->curl.result(code, batchFailureText);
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
        Tested tested{r, r};
        ReplayHttpSession replay(fetched);
        LinkTestResult result = runLinkTest(replay, tested.after, r.location);
        if (options_.failErrorStatus)
            result = failingErrorStatus(result, fetched);
        if (result == LinkPassed) {
            ++summary_.passed;
        } else if (result == LinkFailed) {
            ++summary_.failed;
            summary_.failures.append({r.location.clippedText(), failureReason(fetched)});
        } else {
            ++summary_.unknown;
        }
        if (applyLinkTestResult(tested.after, result, today()))
            pending_.push_back(std::move(tested));
    }

    // Whether results can be saved: the first selected location written back as it is, in a
    // transaction that is then undone.
    bool canWrite()
    {
        LocationRecord r;
        if (locations_.getById(targets_.front().id, r) != NoError)
            return true; // gone already; the saves will tell
        const bool written = locations_.stream() && locations_.put(r) == NoError;
        if (!written)
            summary_.saveError = locations_.database().lastErrorText();
        locations_.database().rollback();
        return written;
    }

    // The waiting results in one short transaction, each onto the location as stored now. The
    // write lock is held only for these writes, so that other programs get in between; what
    // cannot be written now waits for the next try.
    void writeResults()
    {
        if (pending_.empty())
            return;
        std::vector<LocationRecord> rows;
        rows.reserve(pending_.size());
        for (const Tested& tested : pending_) {
            LocationRecord stored;
            const ErrorCode read = locations_.getById(tested.after.id, stored);
            if (read == RecordNotFoundError)
                continue; // deleted since it was tested
            if (read != NoError)
                return keepForLater();
            takeTestedFields(stored, tested);
            rows.push_back(std::move(stored));
        }
        if (!locations_.stream())
            return keepForLater();
        for (const LocationRecord& r : rows) {
            // A plain write, as the window's run saves: the category rule belongs to the forms.
            const ErrorCode code = locations_.put(r);
            if (code != NoError && code != RecordNotFoundError) {
                keepForLater();
                locations_.database().rollback();
                return;
            }
        }
        if (!locations_.flush()) {
            keepForLater();
            locations_.database().rollback();
            return;
        }
        pending_.clear();
    }

    void keepForLater() { summary_.saveError = locations_.database().lastErrorText(); }

    // Once a second: the waiting results written, and the progress told.
    void tick()
    {
        lastTick_ = clock_.elapsed();
        writeResults();
        if (progress_)
            progress_(summary_);
    }

    LocationsTable& locations_;
    const BatchOptions& options_;
    const std::atomic<bool>& stop_;
    const BatchProgress& progress_;
    const CurlTimeouts timeouts_;
    CURLM* multi_ = nullptr;
    std::vector<Target> targets_;
    std::vector<Host> hosts_;
    std::deque<int> ready_;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;
    std::vector<Tested> pending_; // results not written yet
    BatchSummary summary_;
    QElapsedTimer clock_;
    qint64 lastTick_ = 0;
};

} // namespace

bool isWebAddress(const QString& location)
{
    return location.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool isLinkTestAddress(const QString& location)
{
    // Without "://" the library takes the address for a web one and tries it.
    const qsizetype schemeEnd = location.indexOf(QLatin1String("://"));
    return schemeEnd < 0 || isWebAddress(location) ||
           location.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive);
}

bool selectedForBatch(const LocationRecord& r, const ValidateChoice& choice)
{
    return isWebAddress(r.location) && selectedByType(r, choice);
}

QString failureReason(const HttpFetch& fetch)
{
    if (!fetch.opened || !fetch.bodyRead)
        return fetch.failure.isEmpty() ? QStringLiteral("no response") : fetch.failure;
    return finalStatusCode(fetch) >= 400 ? fetch.statusLine : QStringLiteral("\"404\" in page");
}

BatchSummary runBatchCheck(LocationsTable& locations, const BatchOptions& options,
                           const std::atomic<bool>& stop, const BatchProgress& progress)
{
    return Batch(locations, options, stop, progress).run();
}

} // namespace corvalle
