/*
 * Tests one address in numbered steps and writes what it learns into the caller's record. step()
 * raises counter_ and runs the matching case; step 2 starts the fetch, and steps do nothing until
 * fetched() has stored the answer in fetch_, which the later steps read. Any step can end the test
 * through stop(), which puts counter_ at 10. statusText_ carries each step's text to the log. The
 * free functions turn results, status lines and page bytes into the values that are logged or
 * stored.
 */
#include "linkcheck/link_test.h"

#include <QEventLoop>
#include <QStringDecoder>

#include "data/fixed_text.h"
#include "data/windows_1252.h"

namespace corvalle {

namespace {

const QString waitingForResponse = QStringLiteral("Waiting for response");
const QString readingDocument = QStringLiteral("Reading HTML document");
// readFirstBlock() compares six characters of the stored text with this to recognise an earlier
// test's text, so a prefix of another length needs that count changed too.
const QString siteInfoPrefix = QStringLiteral("HTML: ");
const QString statusLinePrefix = QStringLiteral("HTTP/");

constexpr int logLineWidth = 255;
constexpr int statusWidth = 1023; // the status buffer holds 1,024 bytes with its zero
constexpr int sliceWidth = 100;
constexpr int lastResponseWidth = 60;
constexpr int siteInfoWidth = 1000;

bool entirelyBlank(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

LinkTest::LinkTest(HttpSession& session, LocationRecord& record, const QString& address,
                   QObject* parent)
    : QObject(parent)
    , session_(session)
    , record_(record)
    , address_(cutToWidth(clipped(address), addressWidth))
{
}

// The callback given to fetch() captures this object, so a fetch still under way must be abandoned
// before the object goes.
LinkTest::~LinkTest()
{
    if (waiting_)
        session_.cancel();
}

void LinkTest::step()
{
    if (finished() || waiting_)
        return;
    ++counter_;
    runStep();
    // Step 2 logs once its fetch has arrived.
    if (!waiting_)
        logStatus();
}

// Neither fetchDone nor logged is emitted here, so the caller has to do its own closing. The
// session is told first, which keeps a late answer from replacing the Cancelled result.
void LinkTest::cancel()
{
    if (waiting_)
        session_.cancel();
    waiting_ = false;
    result_ = LinkCancelled;
    counter_ = 10;
}

void LinkTest::runStep()
{
    switch (counter_) {
    case 1:
        // Without a session the test ends with its initial LinkUnknown, for which
        // applyLinkTestResult() leaves the record alone.
        if (!session_.openSession(QString::fromLatin1(linkTestUserAgent)))
            counter_ = 10;
        break;
    case 2:
        statusText_ = waitingForResponse;
        // Set before the fetch starts, so that step() sees the wait when runStep() returns and
        // leaves the logging to fetched().
        waiting_ = true;
        session_.fetch(address_, [this](const HttpFetch& fetch) { fetched(fetch); });
        break;
    case 3:
    case 5:
        statusText_ = waitingForResponse;
        takeLastResponse();
        break;
    case 4:
        break;
    case 6:
        statusText_ = waitingForResponse;
        // The connected state holds whenever the address opened; it is a state word, not text.
        if (fetch_.opened)
            statusText_.clear();
        else
            stop(LinkUnknown);
        break;
    case 7:
        readFirstBlock();
        break;
    case 8:
        takeLastResponse();
        break;
    case 9:
        // With no final address the test goes on to step 10, the default case, which passes it.
        // Otherwise it passes here, and movedTo is written only when the address differs from the
        // one tested.
        if (!fetch_.finalAddress.isEmpty()) {
            statusText_ = fetch_.finalAddress.left(statusWidth);
            if (!sameText(statusText_, address_))
                record_.movedTo = statusText_;
            stop(LinkPassed);
        }
        break;
    default:
        stop(LinkPassed);
        break;
    }
}

void LinkTest::fetched(const HttpFetch& fetch)
{
    fetch_ = fetch;
    waiting_ = false;
    if (fetch_.opened)
        result_ = LinkPassed; // until a later step finds otherwise
    else
        stop(LinkFailed);
    // The text is still the one step 2 set. The signal comes last because its listeners read
    // finished() and may close the window at once.
    logStatus();
    Q_EMIT fetchDone();
}

void LinkTest::takeLastResponse()
{
    statusText_ = fetch_.statusLine.left(statusWidth);
    // Custom2 is the user's own field: only a blank one or an earlier test's status line
    // gives way.
    const bool ours =
        record_.custom2.isBlank() || record_.custom2.str().startsWith(statusLinePrefix);
    // An empty status line leaves the earlier text in place. Only the stored copy is cut to 60
    // characters; statusText_ stays longer for the log.
    if (ours && !statusText_.trimmed().isEmpty())
        record_.custom2 = cutToWidth(statusText_, lastResponseWidth);
}

void LinkTest::readFirstBlock()
{
    statusText_ = readingDocument;
    if (!fetch_.bodyRead) {
        stop(LinkFailed);
        return;
    }
    statusText_ = firstBlockText(fetch_.firstBlock);
    // Logs the page in pieces of 100 characters: a text of 250 gives pieces of 100, 100 and 50,
    // and those made of blanks alone are left out.
    for (qsizetype from = 0; from < statusText_.size(); from += sliceWidth) {
        const QString slice = statusText_.mid(from, sliceWidth);
        if (!entirelyBlank(slice))
            append(slice);
    }
    // Looks through the whole block, tags included, and comes before siteInfo is written, so a
    // page that fails here leaves the stored text as it was.
    if (statusText_.contains(QLatin1String("404"))) {
        stop(LinkFailed);
        return;
    }
    if (record_.siteInfo.isBlank() || padded(record_.siteInfo, 6) == siteInfoPrefix)
        record_.siteInfo = pageTextForSiteInfo(statusText_);
    // An empty text keeps step() from logging the page a second time after the pieces above.
    statusText_.clear();
}

void LinkTest::stop(LinkTestResult result)
{
    result_ = result;
    counter_ = 10;
}

void LinkTest::logStatus()
{
    const QString line = linkTestLogLine(statusText_);
    if (!entirelyBlank(line))
        append(line);
}

void LinkTest::append(const QString& line)
{
    log_.append(line);
    Q_EMIT logged(line);
}

LinkTestResult runLinkTest(HttpSession& session, LocationRecord& record, const QString& address)
{
    LinkTest test(session, record, address);
    QEventLoop loop;
    QObject::connect(&test, &LinkTest::fetchDone, &loop, &QEventLoop::quit);
    while (!test.finished()) {
        test.step();
        // HttpSession promises to call back later and not from inside fetch(), so fetchDone cannot
        // come before the loop runs and its quit is not lost.
        if (test.waiting())
            loop.exec();
    }
    return test.result();
}

bool applyLinkTestResult(LocationRecord& record, LinkTestResult result, DayNumber day)
{
    if (result != LinkPassed && result != LinkFailed)
        return false;
    record.validated = result == LinkPassed ? ValidationPassed : ValidationFailed;
    record.lastValidated = day;
    return true;
}

int finalStatusCode(const HttpFetch& fetch)
{
    if (!fetch.opened || !fetch.statusLine.startsWith(statusLinePrefix))
        return 0;
    // Takes the second word: "HTTP/1.1 404 Not Found" gives 404. A word that is not a number gives
    // 0.
    return fetch.statusLine.section(QLatin1Char(' '), 1, 1).toInt();
}

LinkTestResult failingErrorStatus(LinkTestResult result, const HttpFetch& fetch)
{
    // Only a pass can be turned: Passed with 404 becomes Failed, while Unknown and Cancelled stay
    // as they are.
    return result == LinkPassed && finalStatusCode(fetch) >= 400 ? LinkFailed : result;
}

QString linkTestLogLine(const QString& text)
{
    QString line = text.left(logLineWidth);
    for (QChar& c : line)
        if (c < QLatin1Char(' '))
            c = QLatin1Char(' ');
    return line;
}

QString firstBlockText(const QByteArray& block)
{
    // indexOf() gives -1 when there is no zero byte. A full block of 1,024 bytes without one is
    // then cut to 1,023, and a block of 300 is kept whole.
    qsizetype end = block.indexOf('\0');
    if (end < 0 || end > statusWidth)
        end = qMin<qsizetype>(block.size(), statusWidth);
    const QByteArray bytes = block.left(end);
    // A stateful decoder keeps a sequence cut off at the end to itself instead of failing.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

QString pageTextForSiteInfo(const QString& pageText)
{
    QString field = siteInfoPrefix;
    qsizetype position = siteInfoPrefix.size() + 1; // counted from 1, as the field's characters
    int depth = 0;
    for (const QChar c : pageText) {
        if (c == QLatin1Char('<')) {
            ++depth;
        } else if (c == QLatin1Char('>')) {
            --depth;
        } else if (depth == 0) {
            if (position <= siteInfoWidth) {
                // The character goes to the current position, replacing what stood there. When it
                // makes a second blank in a row, position stays put and the next character
                // overwrites that blank: "a  b" becomes "HTML: a b". The prefix ends in a blank,
                // so blanks at the start of the page go the same way.
                field.truncate(position - 1);
                field.append(c);
            }
            const bool twoBlanks = position <= field.size() &&
                                   field.at(position - 2) == QLatin1Char(' ') &&
                                   field.at(position - 1) == QLatin1Char(' ');
            if (twoBlanks)
                --position;
            ++position;
        }
    }
    return sameText(field, siteInfoPrefix) ? QString() : clipped(field);
}

} // namespace corvalle
