#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <optional>

#include "capture/accessibility_bus.h"
#include "capture/x11_window_source.h"
#include "support/browser_desktop.h"
#include "support/cli_runner.h"
#include "support/http_test_server.h"
#include "support/test_folders.h"

using namespace corvalle;

// The capture against real browsers on a private X server with an accessibility bus: each
// shows a page of a local server, and the capture must give each page's exact address.
class TestCaptureDesktop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void listsEachBrowsersAddress();
    void minimisedWindowGivesItsSelectedTab();
    void x11SourceListsTheTitles();

private:
    std::optional<BrowserDesktop> desktop_;
    HttpTestServer server_;
    QString plainUrl_;
    QString foreignUrl_;
};

void TestCaptureDesktop::initTestCase()
{
    if (const QString missing = BrowserDesktop::missingTools(); !missing.isEmpty())
        QSKIP(qPrintable(
            QStringLiteral("needs %1 (scripts/install-deps.sh --browsers)").arg(missing)));
    desktop_.emplace();
    if (!desktop_->error().isEmpty())
        QSKIP(qPrintable(desktop_->error()));
    // The switch starts off: capture says so and what to do, and leaves it off; told to, it
    // turns it on and says that it stays on; a second time finds it on.
    TestFolders folders;
    const CliRun off = cli({QStringLiteral("capture")});
    QCOMPARE(off.code, 1);
    QVERIFY2(off.err.contains(QLatin1String("accessibility switch is off")) &&
                 off.err.contains(QLatin1String("--enable-accessibility")),
             qPrintable(off.err));
    QCOMPARE(desktopAccessibilitySwitch(), AccessibilitySwitch::Off);
    const CliRun on = cli({QStringLiteral("capture"), QStringLiteral("--enable-accessibility")});
    QCOMPARE(on.code, 0);
    QVERIFY2(on.err.contains(QLatin1String("stays on")), qPrintable(on.err));
    QCOMPARE(desktopAccessibilitySwitch(), AccessibilitySwitch::On);
    QVERIFY(enableDesktopAccessibility());

    // A long page, and a page with a non-ASCII path and query whose own form holds an
    // address-like text and a password: what a page holds is never offered.
    QByteArray paragraphs;
    for (int i = 0; i < 2000; ++i)
        paragraphs += "<p>Paragraph " + QByteArray::number(i) + " of a long page.</p>";
    server_.route("/plain.html",
                  HttpTestServer::page("<html><head><title>Plain Page</title></head><body>" +
                                       paragraphs + "</body></html>"));
    // Its address bar shows a shortened form that holds "ftp" (in the query).
    const QByteArray foreignPath = "/caf%C3%A9/seite.html?q=ftp+client&x=%C3%BC";
    server_.route(foreignPath,
                  HttpTestServer::page("<html><head><title>Seite Zwei</title></head><body>"
                                       "<input type=text value=\"http://in.page.example/\">"
                                       "<input type=password value=\"www.secret\"></body></html>"));
    plainUrl_ = server_.url("/plain.html");
    foreignUrl_ = server_.url(foreignPath);
    desktop_->startFirefox({plainUrl_});
    desktop_->startChromium(foreignUrl_);
    desktop_->startQtWindow(QStringLiteral(CAPTURE_TEST_WINDOW),
                            {QStringLiteral("Qt Browser"), QStringLiteral("http://qt.example/bar"),
                             QStringLiteral("http://secret.example/"),
                             QStringLiteral("http://several.lines.example/\nsecond line")});
}

void TestCaptureDesktop::cleanupTestCase()
{
    desktop_.reset();
}

void TestCaptureDesktop::listsEachBrowsersAddress()
{
    TestFolders folders;
    const auto captured = [] {
        const CliRun run = cli({QStringLiteral("capture")});
        return run.code == 0 ? run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                             : QStringList{run.err};
    };
    // Each page's exact address with its window's title (the page's title and the browser's).
    // A program that cannot search its own tree (the Qt window) is walked.
    const QStringList expected{foreignUrl_ + QStringLiteral("\tSeite Zwei - Chromium"),
                               plainUrl_ + QStringLiteral("\tPlain Page \u2014 Mozilla Firefox"),
                               QStringLiteral("http://qt.example/bar\tQt Browser")};
    const auto found = [&](const QStringList& lines) {
        return std::all_of(expected.begin(), expected.end(),
                           [&](const QString& line) { return lines.contains(line); });
    };
    // The browsers take some seconds to start and show their pages and titles.
    QStringList lines;
    const QDeadlineTimer deadline(90000);
    while (!found(lines = captured()) && !deadline.hasExpired())
        QTest::qWait(500);
    QVERIFY2(found(lines), qPrintable(lines.join(QLatin1Char('\n'))));
    // Neither a page's own fields, nor password fields, nor texts of several lines, nor the
    // address bar's shortened text beside a page's exact address.
    const QString all = lines.join(QLatin1Char('\n'));
    for (const char* hidden : {"page.example", "secret", "several.lines"})
        QVERIFY2(!all.contains(QLatin1String(hidden)), qPrintable(all));
    QCOMPARE(lines.filter(QStringLiteral("\tSeite Zwei - Chromium")).size(), 1);
}

// A minimised window with several tabs gives the page of its selected tab, which is not its
// first one, with that tab's title.
void TestCaptureDesktop::minimisedWindowGivesItsSelectedTab()
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty() || !desktop_->startWindowManager())
        QSKIP("needs xdotool and openbox (scripts/install-deps.sh)");
    for (const char* name : {"/one.html", "/two.html", "/three.html"})
        server_.route(name, HttpTestServer::page("<html><head><title>Tab " +
                                                 QByteArray(name + 1).chopped(5) +
                                                 "</title></head><body>Tab</body></html>"));
    const QString two = server_.url("/two.html");
    desktop_->startFirefox({server_.url("/one.html"), two, server_.url("/three.html")});
    const auto firefoxWindow = [&](const QString& title) {
        QProcess search;
        search.start(xdotool, {QStringLiteral("search"), QStringLiteral("--name"), title});
        search.waitForFinished();
        return QString::fromLatin1(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    };
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(!(window = firefoxWindow(QStringLiteral("^Tab one "))).isEmpty(),
                             90000);
    QCOMPARE(
        QProcess::execute(xdotool, {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                    window, QStringLiteral("key"), QStringLiteral("ctrl+Tab")}),
        0);
    QTRY_VERIFY_WITH_TIMEOUT(firefoxWindow(QStringLiteral("^Tab two ")) == window, 20000);
    QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("windowminimize"), window}), 0);

    TestFolders folders;
    const QString expected = two + QStringLiteral("\tTab two \u2014 Mozilla Firefox");
    QString out;
    QTRY_VERIFY2_WITH_TIMEOUT((out = cli({QStringLiteral("capture")}).out).contains(expected),
                              qPrintable(out), 20000);
    QVERIFY2(!out.contains(QLatin1String("one.html")) && !out.contains(QLatin1String("three.html")),
             qPrintable(out));
}

// Without an accessibility bus only the X server's titles are known.
void TestCaptureDesktop::x11SourceListsTheTitles()
{
    const auto source = makeX11WindowSource();
    QVERIFY(source);
    QStringList titles;
    for (const SourceWindow& window : source->topWindows()) {
        titles << window.text;
        QVERIFY(source->childWindows(window.handle).isEmpty());
    }
    QVERIFY2(titles.contains(QStringLiteral("Plain Page \u2014 Mozilla Firefox")),
             qPrintable(titles.join(QLatin1Char('\n'))));
    QVERIFY2(titles.contains(QStringLiteral("Seite Zwei - Chromium")),
             qPrintable(titles.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestCaptureDesktop)
#include "test_capture_desktop.moc"
