/*
 * Checks a link test from address to verdict, against a test HTTP server and against sessions
 * whose answers the tests choose. A LinkTest moves on by calls to step(): the first opens the
 * session, the second starts the fetch, and the steps after the answer log it and fill the
 * LocationRecord. While waiting() is true the event loop has to run, because the answer arrives
 * through it. Data-driven tests also cover the helpers that turn a page into SiteInfo text, decode
 * the first block and encode the request address. The site is shared, so routes set in one test
 * stay for the next.
 */
#include <memory>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "data/ini_file.h"
#include "data/settings.h"
#include "linkcheck/curl_http_session.h"
#include "linkcheck/curl_transfer.h"
#include "linkcheck/link_test.h"
#include "support/link_test_site.h"

using namespace corvalle;

namespace {

const QByteArray homePage =
    "<html><head><title>Home</title></head><body>Hello  world</body></html>";
// Tags vanish without leaving a blank, which is why "Home" and "Hello" touch, while the two blanks
// inside "Hello  world" shrink to one.
const QString homeText = QStringLiteral("HTML: HomeHello world");
const QString ok = QStringLiteral("HTTP/1.1 200 OK");

// Answers every fetch with `answer`, one turn of the event loop later.
class FakeSession : public HttpSession {
public:
    bool opens = true;
    HttpFetch answer;

    // With `opens` false the test has to end in its first step, before any fetch.
    bool openSession(const QString&) override { return opens; }
    void fetch(const QString&, std::function<void(const HttpFetch&)> done) override
    {
        // Both the callback and the answer are copied, so the timer needs nothing from this object
        // when it fires. The delay of 0 still lets fetch() return first, as a real session would.
        QTimer::singleShot(0, [done, a = answer] { done(a); });
    }
    // An answer already queued is not withdrawn, so this class does not suit a test of cancelling;
    // cancelWhileWaiting() uses the site's session for that.
    void cancel() override {}
};

// The program's session, keeping what its last fetch reported.
class RecordingSession : public HttpSession {
public:
    CurlHttpSession curl;
    HttpFetch last;

    bool openSession(const QString& userAgent) override { return curl.openSession(userAgent); }
    void fetch(const QString& address, std::function<void(const HttpFetch&)> done) override
    {
        // The callback holds `this`, so the session has to outlive the fetch it started.
        curl.fetch(address, [this, done](const HttpFetch& f) {
            // Stored before `done` runs, because `done` may be what ends the link test, and
            // outcomes() reads `last` as soon as that has returned.
            last = f;
            done(f);
        });
    }
    void cancel() override { curl.cancel(); }
};

// Runs the steps back to back, as runLinkTest does, keeping the test for its log.
void finish(LinkTest& test)
{
    // A LinkTest that finishes while waiting gets no further step(), since finished() is asked
    // again after each wait.
    while (!test.finished()) {
        test.step();
        // A fetch that gives no answer within 30,000 ms fails here. QVERIFY then returns from
        // finish() only; the calling test goes on with its own checks, but the failure is already
        // recorded.
        QVERIFY(QTest::qWaitFor([&] { return !test.waiting(); }, 30000));
    }
}

} // namespace

class TestLinkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LinkTestSite> site;

private Q_SLOTS:
    void initTestCase()
    {
        site = std::make_unique<LinkTestSite>(homePage);
        // The low time-outs have to be in the ini file before a test fetches anything: /hang and
        // /stall stop sending and end only when the client gives up.
        IniFile ini(corvalIniPath());
        ini.setValue(QStringLiteral("Settings"), QStringLiteral("LinkTestConnectTimeout"),
                     QStringLiteral("2"));
        ini.setValue(QStringLiteral("Settings"), QStringLiteral("LinkTestTotalTimeout"),
                     QStringLiteral("2"));
        using B = HttpTestServer::Behaviour;
        site->server.route("/1404", HttpTestServer::page("<p>Order 1404 shipped</p>"));
        site->server.route("/missing",
                           HttpTestServer::page("<p>Gone</p>", "HTTP/1.1 404 Not Found"));
        site->server.route(
            "/long", HttpTestServer::page("<p>Fine</p>", "HTTP/1.1 200 " + QByteArray(80, 'k')));
        QByteArray binary;
        // Runs through 0x80 to 0xFF 32 times. None of these bytes is zero, '<' or '>', so neither
        // the end-of-text rule nor the tag filter shortens the block.
        for (int i = 0; i < 4096; ++i)
            binary.append(static_cast<char>(0x80 + i % 0x80));
        site->server.route("/binary", HttpTestServer::page(binary));
        HttpTestServer::Route endless = HttpTestServer::page({});
        // The page has no bytes of its own; the behaviour alone supplies the body, so only the
        // client can end this fetch.
        endless.behaviour = B::EndlessBody;
        site->server.route("/endless", endless);
        site->server.route("/hang", HttpTestServer::page({}, B::StallInBody));
        site->server.route("/stall", HttpTestServer::page(homePage, B::StallInBody));
        site->server.route("/cut", HttpTestServer::page(homePage, B::CloseInBody));
        site->server.route("/cut-before-body", HttpTestServer::page({}, B::CloseInBody));
        site->server.route("/chunks-cut", HttpTestServer::page(homePage, B::CloseInChunks));
        // Routed under the escaped form, because that is what the request carries when the address
        // is typed as "/a b".
        site->server.route("/a%20b", HttpTestServer::page(homePage));
        site->server.route("/to-file", HttpTestServer::redirect("file:///etc/hostname"));
        site->server.route("/to-script", HttpTestServer::redirect("javascript:alert(1)"));
        HttpTestServer::Route silent;
        silent.behaviour = B::CloseWithoutAnswer;
        site->server.route("/silent", silent);
        site->server.route("/loop", HttpTestServer::redirect("/loop"));
    }
    void cleanupTestCase() { site.reset(); }

    void pageText_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("siteInfo");
        QTest::newRow("title and body") << QString::fromLatin1(homePage) << homeText;
        // The "HTML: " prefix is added only when some text is left. Otherwise the result is empty,
        // as it is for a page holding nothing but blanks between its tags.
        QTest::newRow("no text outside tags") << "<html><br/></html>" << QString();
        QTest::newRow("only blanks outside tags") << "<p>   </p>" << QString();
        // The page's blank and the one that ends the prefix count as a single run, so the result
        // has one blank before "x", not two.
        QTest::newRow("leading blank joins the prefix") << " <b>x</b>"
                                                        << "HTML: x";
        QTest::newRow("runs of blanks") << "a    b  c"
                                        << "HTML: a b c";
        QTest::newRow("line ends kept") << "a\r\n\tb"
                                        << "HTML: a\r\n\tb";
        // Tags are skipped by depth, not by pairs: '>' takes the depth from 0 to -1, "b" is
        // dropped, '<' brings it back to 0 and "c" is kept.
        QTest::newRow("stray > skips until a < levels it") << "a>b<c"
                                                           << "HTML: ac";
        // The '<' raises the depth to 1 and nothing lowers it again, so "b c" is dropped.
        QTest::newRow("unclosed tag hides the rest") << "a<b c"
                                                     << "HTML: a";
        // The prefix counts towards the width: 6 characters of "HTML: " and 994 of the page make
        // 1,000, and the other 206 are dropped.
        QTest::newRow("cut at the field's width")
            << QString(1200, QLatin1Char('x')) << "HTML: " + QString(994, QLatin1Char('x'));
    }
    void pageText()
    {
        QFETCH(QString, page);
        QTEST(pageTextForSiteInfo(page), "siteInfo");
    }

    void firstBlock_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QStringLiteral("café");
        // A lone 0xE9 before a blank is not valid UTF-8, so the whole block is read as
        // Windows-1252, where 0x93 and 0x94 are the curly quotes.
        QTest::newRow("windows-1252")
            << QByteArray("caf\xe9 \x93q\x94") << QStringLiteral("café “q”");
        // The length is given because the constructor would otherwise stop at the zero byte itself
        // and the case would test nothing.
        QTest::newRow("ends at a zero byte") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
        QTest::newRow("cut-off character dropped") << QByteArray("ab\xc3") << QStringLiteral("ab");
        // One byte more than is kept: 1,024 go in and 1,023 come out.
        QTest::newRow("at most 1,023 bytes") << QByteArray(1024, 'z') << QString(1023, 'z');
    }
    void firstBlock()
    {
        QFETCH(QByteArray, block);
        QTEST(firstBlockText(block), "text");
    }

    void plainPage()
    {
        LocationRecord r;
        const QString address = site->server.url("/home");
        // The blanks after the address must not reach the request; the last log entry shows the
        // address without them.
        LinkTest test(site->session, r, address + QStringLiteral("   "));
        finish(test);
        QCOMPARE(test.result(), LinkPassed);
        // The order matters as well as the texts: the wait comes first, then the response line and
        // the page as later steps report them, and the address reached comes last.
        QCOMPARE(test.log(), QStringList({QStringLiteral("Waiting for response"), ok, ok, ok,
                                          QString::fromLatin1(homePage), ok, address}));
        QCOMPARE(r.siteInfo.str(), homeText);
        QCOMPARE(r.custom2.str(), ok);
        QVERIFY(r.movedTo.isBlank());
        QCOMPARE(site->server.lastUserAgent(), QByteArray("Corvalle 2.000000b"));
    }

    // What each kind of server ends as; Custom2 shows whether the fetch opened, the failure
    // why the body was not read.
    void outcomes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("custom2");
        QTest::addColumn<QString>("failure");
        const QString none;
        // The result travels as int because that is the column's type; QTEST fails on a value of
        // another type.
        const auto row = [](const char* name, const QString& address, LinkTestResult result,
                            const QString& custom2, const char* failure = "") {
            QTest::newRow(name) << address << int(result) << custom2
                                << QString::fromLatin1(failure);
        };
        // Usable here because Qt Test calls initTestCase() before any data function, so the site
        // already exists.
        const auto url = [this](const char* path) { return site->server.url(path); };
        // The page text decides, not the status: "1404" contains "404" and fails despite a 200,
        // while the next row has a real 404 status, a text without the number, and passes.
        row("404 in the text", url("/1404"), LinkFailed, ok);
        row("404 status, text without it", url("/missing"), LinkPassed,
            QStringLiteral("HTTP/1.1 404 Not Found"));
        // Custom2 keeps 60 characters: the 13 of "HTTP/1.1 200 " and 47 of the 80 letters.
        row("long response text", url("/long"), LinkPassed, "HTTP/1.1 200 " + QString(47, 'k'));
        row("binary body", url("/binary"), LinkPassed, ok);
        row("endless body", url("/endless"), LinkPassed, ok);
        row("body never comes", url("/hang"), LinkFailed, ok, "time-out");
        // A time-out fails the test even when some text has arrived. A connection closed early, as
        // in the next two rows, passes as long as part of the body came.
        row("part of the body, then a stall", url("/stall"), LinkFailed, ok, "time-out");
        row("body cut short", url("/cut"), LinkPassed, ok);
        row("chunked body cut short", url("/chunks-cut"), LinkPassed, ok);
        // With no body at all the early close is a failure, and the reason is libcurl's own text
        // for it.
        row("cut before any body", url("/cut-before-body"), LinkFailed, ok,
            "Transferred a partial file");
        row("blank in the path", url("/a b"), LinkPassed, ok);
        // From here on no fetch opens, so Custom2 stays blank and only the failure text tells the
        // cases apart.
        row("closes without answering", url("/silent"), LinkFailed, none, "no response");
        row("redirect loop", url("/loop"), LinkFailed, none, "too many redirects");
        row("redirect to a file", url("/to-file"), LinkFailed, none,
            "redirect to an unsupported scheme");
        row("redirect to a script", url("/to-script"), LinkFailed, none,
            "redirect to an unsupported scheme");
        row("refused port", site->refusing.url(), LinkFailed, none, "connection refused");
        // An address that cannot be fetched still goes through the session, which is how its
        // reason gets into `recording.last`.
        row("empty address", QString(), LinkFailed, none, "malformed address");
        row("malformed address", QStringLiteral("http://"), LinkFailed, none, "malformed address");
        row("other protocol", QStringLiteral("file:///etc/hostname"), LinkFailed, none,
            "unsupported protocol");
    }
    void outcomes()
    {
        QFETCH(QString, address);
        // A new session for each row, so `last` cannot hold the answer of an earlier one.
        RecordingSession recording;
        LocationRecord r;
        QTEST(int(runLinkTest(recording, r, address)), "result");
        QTEST(r.custom2.str(), "custom2");
        QTEST(recording.last.failure, "failure");
        // Matters most for the endless body: the fetch has to stop by itself once it has a block.
        QVERIFY(recording.last.firstBlock.size() <= HttpSession::blockSize);
        // None of them moves: the request's own encoding of an address is no move.
        QVERIFY(r.movedTo.isBlank());
    }

    void requestAddress_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("request");
        // The '?', '=' and '#' keep their meaning and stay as they are; only the blanks between
        // them become %20. Rows are wrapped in QByteArray because Qt Test stores a plain literal
        // as QString, which would not match the column.
        QTest::newRow("blanks after the host") << QByteArray("http://h.test/a b?q=c d#e f")
                                               << QByteArray("http://h.test/a%20b?q=c%20d#e%20f");
        QTest::newRow("control characters")
            << QByteArray("http://h.test/a\tb\x7f") << QByteArray("http://h.test/a%09b%7F");
        QTest::newRow("beyond ASCII in the path")
            << QByteArray("http://h.test/caf\xc3\xa9") << QByteArray("http://h.test/caf%C3%A9");
        // The same two bytes that are escaped in a path pass unchanged in the host, where percent
        // escapes would spoil the name lookup.
        QTest::newRow("host left to libcurl")
            << QByteArray("http://caf\xc3\xa9.test/") << QByteArray("http://caf\xc3\xa9.test/");
        // The '%' is not escaped again; otherwise "%20" would become "%2520" and name another
        // page.
        QTest::newRow("escapes kept")
            << QByteArray("http://h.test/a%20b") << QByteArray("http://h.test/a%20b");
    }
    void requestAddress()
    {
        QFETCH(QByteArray, address);
        QTEST(curlRequestAddress(address), "request");
    }

    void unknownHostFails()
    {
        // Without a name service this ends at the connect time-out instead.
        LocationRecord r;
        // The .invalid domain is reserved and has no hosts. Only the verdict is compared, as the
        // failure text depends on how the lookup ends.
        QCOMPARE(runLinkTest(site->session, r, QStringLiteral("http://no-such-host.invalid/")),
                 LinkFailed);
    }

    void failedOpenLogsOnlyTheWait()
    {
        LocationRecord r;
        LinkTest test(site->session, r, site->refusing.url());
        // The first step opens the session and the second starts the fetch, after which the test
        // waits.
        test.step();
        test.step();
        QVERIFY(test.waiting());
        // No step() is called from here on: a fetch that fails to open finishes the test as its
        // answer arrives, and so nothing is added to the log.
        QVERIFY(QTest::qWaitFor([&] { return test.finished(); }, 30000));
        QCOMPARE(test.result(), LinkFailed);
        QCOMPARE(test.log(), QStringList(QStringLiteral("Waiting for response")));
    }

    void redirectSetsMovedToAndKeepsIt()
    {
        site->server.route("/old", HttpTestServer::redirect("/new"));
        site->server.route("/new", HttpTestServer::page(homePage));
        LocationRecord r;
        QCOMPARE(runLinkTest(site->session, r, site->server.url("/old")), LinkPassed);
        QCOMPARE(r.movedTo.str(), site->server.url("/new"));

        // Replaces the redirect with a page at the same path. A fetch that moves nowhere must not
        // clear the MovedTo found before.
        site->server.route("/old", HttpTestServer::page(homePage));
        QCOMPARE(runLinkTest(site->session, r, site->server.url("/old")), LinkPassed);
        QCOMPARE(r.movedTo.str(), site->server.url("/new"));
    }

    // Custom2 and SiteInfo give way only when blank or filled by an earlier test.
    void filledFields_data()
    {
        QTest::addColumn<bool>("siteInfo"); // else Custom2
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("blank Custom2") << false << QString() << ok;
        QTest::newRow("Custom2 from an earlier test") << false << "HTTP/1.0 503 Busy" << ok;
        QTest::newRow("Custom2 typed by the user") << false << "Ask Jo for access"
                                                   << "Ask Jo for access";
        QTest::newRow("blank SiteInfo") << true << QString() << homeText;
        QTest::newRow("SiteInfo from an earlier test") << true << "HTML: old page" << homeText;
        QTest::newRow("SiteInfo typed by the user") << true << "My own notes"
                                                    << "My own notes";
    }
    void filledFields()
    {
        QFETCH(bool, siteInfo);
        QFETCH(QString, before);
        LocationRecord r;
        if (siteInfo)
            r.siteInfo = before;
        else
            r.custom2 = before;
        QCOMPARE(runLinkTest(site->session, r, site->server.url("/home")), LinkPassed);
        // Only the field that was filled beforehand is compared; the other one was blank and is
        // free to take its new text.
        QTEST(siteInfo ? r.siteInfo.str() : r.custom2.str(), "after");
    }

    void noSessionIsUnknown()
    {
        FakeSession fake;
        fake.opens = false;
        LocationRecord r;
        LinkTest test(fake, r, QStringLiteral("http://example.test/"));
        // One step is enough: the session refuses to open, so the test ends undecided instead of
        // failed, with nothing logged.
        test.step();
        QVERIFY(test.finished());
        QCOMPARE(test.result(), LinkUnknown);
        QVERIFY(test.log().isEmpty());
    }

    void blankResponseKeepsCustom2()
    {
        FakeSession fake;
        // The response text is two blanks. The Custom2 below is one a new response would normally
        // replace, as filledFields() shows, so only the blank response can explain that it stays.
        fake.answer = {
            true, QStringLiteral("  "), true, "<p>x</p>", QStringLiteral("http://example.test/"),
            {}};
        LocationRecord r;
        r.custom2 = QStringLiteral("HTTP/1.0 503 Busy");
        QCOMPARE(runLinkTest(fake, r, QStringLiteral("http://example.test/")), LinkPassed);
        QCOMPARE(r.custom2.str(), QStringLiteral("HTTP/1.0 503 Busy"));
    }

    void cancelWhileWaiting()
    {
        LocationRecord r;
        LinkTest test(site->session, r, site->server.url("/slow"));
        // Attached before the first step, so that no signal can be missed.
        QSignalSpy arrived(&test, &LinkTest::fetchDone);
        test.step();
        test.step();
        QVERIFY(test.waiting());
        test.cancel();
        // The result has to be set when cancel() returns; the event loop has not run since.
        QCOMPARE(test.result(), LinkCancelled);
        QVERIFY(test.finished());
        // The abandoned fetch is dropped, and the session serves the next test.
        LocationRecord next;
        // Also gives the abandoned fetch its chance to report, because this run turns the event
        // loop. The signal count is therefore checked after it, not before.
        QCOMPARE(runLinkTest(site->session, next, site->server.url("/home")), LinkPassed);
        QCOMPARE(arrived.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkTest)
#include "test_link_test.moc"
