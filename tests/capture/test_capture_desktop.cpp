#include <QDeadlineTimer>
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
    // As the program does at its start; a second time finds it on.
    QVERIFY(enableDesktopAccessibility());
    QVERIFY(enableDesktopAccessibility());

    // A long page, and a page with a non-ASCII path and query whose own form holds an
    // address-like text and a password: what a page holds is never offered.
    QByteArray paragraphs;
    for (int i = 0; i < 2000; ++i)
        paragraphs += "<p>Paragraph " + QByteArray::number(i) + " of a long page.</p>";
    server_.route("/plain.html",
                  HttpTestServer::page("<html><head><title>Plain Page</title></head><body>" +
                                       paragraphs + "</body></html>"));
    const QByteArray foreignPath = "/caf%C3%A9/seite.html?q=1&x=%C3%BC";
    server_.route(foreignPath,
                  HttpTestServer::page("<html><head><title>Seite Zwei</title></head><body>"
                                       "<input type=text value=\"http://in.page.example/\">"
                                       "<input type=password value=\"www.secret\"></body></html>"));
    plainUrl_ = server_.url("/plain.html");
    foreignUrl_ = server_.url(foreignPath);
    desktop_->startFirefox(plainUrl_);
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
    // Neither a page's own fields, nor password fields, nor texts of several lines.
    const QString all = lines.join(QLatin1Char('\n'));
    for (const char* hidden : {"page.example", "secret", "several.lines"})
        QVERIFY2(!all.contains(QLatin1String(hidden)), qPrintable(all));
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
