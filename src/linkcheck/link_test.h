#pragma once

#include <QObject>
#include <QStringList>

#include "data/dates.h"
#include "data/records.h"
#include "linkcheck/http_session.h"

// The link test: ten steps over an HttpSession that decide whether an address still answers,
// writing the moved-to address, the last response text and the page text into the location
// record it is given. The steps do not pace themselves: the Link Test window runs one per
// timer tick, a batch run one after the other.
namespace corvalle {

enum LinkTestResult : int {
    LinkCancelled = -1,
    LinkUnknown = 0,
    LinkPassed = 1,
    LinkFailed = 2,
};

inline constexpr char linkTestUserAgent[] = "Corvalle 2.000000b";

class LinkTest : public QObject {
    Q_OBJECT

public:
    // `record` receives URL:MovedTo, URL:Custom2 and URL:SiteInfo as the steps find them;
    // Custom2 and SiteInfo only when blank or filled by an earlier test.
    LinkTest(HttpSession& session, LocationRecord& record, const QString& address,
             QObject* parent = nullptr);
    // Abandons a fetch still under way.
    ~LinkTest() override;

    // Runs the next step. While the fetch started by step 2 is under way, a step does nothing
    // (waiting() is true) and fetchDone is emitted when it has arrived.
    void step();
    void cancel();

    bool finished() const { return counter_ >= 10; }
    bool waiting() const { return waiting_; }
    int counter() const { return counter_; } // 0 before the first step, 10 once finished
    LinkTestResult result() const { return result_; }
    const QString& address() const { return address_; }
    const QString& statusText() const { return statusText_; }
    const QStringList& log() const { return log_; }
    const HttpFetch& fetched() const { return fetch_; } // empty until step 2 has its answer

Q_SIGNALS:
    void fetchDone();
    void logged(const QString& line);

private:
    void runStep();
    void fetched(const HttpFetch& fetch);
    void takeLastResponse();
    void readFirstBlock();
    void stop(LinkTestResult result);
    void logStatus();
    void append(const QString& line);

    HttpSession& session_;
    LocationRecord& record_;
    QString address_;
    int counter_ = 0;
    LinkTestResult result_ = LinkUnknown;
    bool waiting_ = false;
    HttpFetch fetch_;
    QString statusText_;
    QStringList log_;
};

// Runs every step of a test at once, waiting for the fetch in a local event loop.
LinkTestResult runLinkTest(HttpSession& session, LocationRecord& record, const QString& address);

// What every caller does with a result: Passed and Failed set URL:Validated and
// URL:LastValidated (to `day`) and return true (save the record); Unknown and Cancelled
// change nothing and return false.
bool applyLinkTestResult(LocationRecord& record, LinkTestResult result, DayNumber day);

// The HTTP status code of a fetch's final answer; 0 when there was none (no answer, or not
// an HTTP one).
int finalStatusCode(const HttpFetch& fetch);

// `result` with a final HTTP status of 400 or more taken as Failed: the rule of the Favorites
// tests, which look for dead shortcuts, where the link test itself reads only the page.
LinkTestResult failingErrorStatus(LinkTestResult result, const HttpFetch& fetch);

// `text` as one log line: at most 255 characters, control characters shown as blanks.
QString linkTestLogLine(const QString& text);

// The first block of a page as text: up to its first zero byte, at most 1,023 bytes, read as
// UTF-8 when it is valid UTF-8 (a character cut off at the end of the block is dropped), else
// as Windows-1252.
QString firstBlockText(const QByteArray& block);

// The visible text of a page's first block for URL:SiteInfo: "HTML: " and the text outside
// tags, runs of blanks shortened; blank when there is none.
QString pageTextForSiteInfo(const QString& pageText);

} // namespace corvalle
