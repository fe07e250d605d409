/*
 * Runs the TestLink window through its possible ends and checks its result, progress bar, log list
 * and the verdict in the main frame's status bar. Most cases fetch from the local servers of
 * LinkTestSite, which all tests share with the store and the frame, while HeldSession lets a test
 * choose the moment of the answer. Windows shown with show() are watched from the test itself.
 * TestLink::run blocks until its window closes, so there a timer started beforehand has to press
 * Cancel.
 */
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "linkcheck/test_link.h"
#include "shell/frame.h"
#include "support/link_test_site.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// Served by the site and expected word for word as one row of the log of a passing test.
const QByteArray homePage = "<title>Home</title>Hello";

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Keeps each fetch's answer back until the test gives it.
class HeldSession : public HttpSession {
public:
    // Also tells the test that the fetch has begun: it is empty until fetch stores the callback,
    // and cancel empties it again.
    std::function<void(const HttpFetch&)> done;

    bool openSession(const QString&) override { return true; }
    void fetch(const QString&, std::function<void(const HttpFetch&)> d) override { done = d; }
    void cancel() override { done = nullptr; }
};

} // namespace

class TestLinkTestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<LinkTestSite> site;
    std::unique_ptr<StoreFixture> world;
    std::unique_ptr<Main> frame; // whose status bar shows how a test ended

    QString frameStatus() const { return frame->statusBar()->currentMessage(); }

private Q_SLOTS:
    void initTestCase()
    {
        site = std::make_unique<LinkTestSite>(homePage);
        site->server.route("/gone", HttpTestServer::page("<p>404 Gone</p>", "HTTP/1.1 410 Gone"));
        world = std::make_unique<StoreFixture>();
        frame = std::make_unique<Main>();
    }
    void cleanupTestCase()
    {
        // Taken down in the reverse order of initTestCase, so the frame goes while the store it
        // was built after still exists.
        frame.reset();
        world.reset();
        site.reset();
    }
    // The frame outlives each test, so an earlier verdict would stay in the status bar and
    // cancelEndsAtOnce, which expects it empty, would fail.
    void init() { frame->statusBar()->clearMessage(); }

    void runsToTheEnd_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("verdict"); // in the frame's status bar
        const QString ok = QStringLiteral("HTTP/1.1 200 OK");
        const QString waiting = QStringLiteral("Waiting for response");
        // The addresses are known only while the servers run. Qt Test calls initTestCase before it
        // asks for the rows, so the site exists by now.
        const QString home = site->server.url("/home");
        // The progress value shows how far the steps got: 90 for a pass, 70 when the server
        // answers with an error status, and 20 when the connection is refused, where the waiting
        // text is the only log row.
        QTest::newRow("passes") << home << int(LinkPassed) << 90
                                << QStringList{waiting, ok,  ok, ok, QString::fromLatin1(homePage),
                                               ok,      home}
                                << "Passed: " + home;
        const QString refused = site->refusing.url();
        QTest::newRow("refused") << refused << int(LinkFailed) << 20 << QStringList{waiting}
                                 << "Failed: " + refused + " (connection refused)";
        const QString gone = site->server.url("/gone");
        const QString goneStatus = QStringLiteral("HTTP/1.1 410 Gone");
        QTest::newRow("error page") << gone << int(LinkFailed) << 70
                                    << QStringList{waiting,    goneStatus,        goneStatus,
                                                   goneStatus, "<p>404 Gone</p>", "<p>404 Gone</p>"}
                                    << "Failed: " + gone + " (" + goneStatus + ")";
    }
    void runsToTheEnd()
    {
        QFETCH(QString, address);
        LocationRecord record;
        TestLink window(site->session, record, address, 10);
        QCOMPARE(window.windowTitle(), QStringLiteral("Link Test"));
        QLabel* tested = window.findChild<QLabel*>();
        QCOMPARE(tested->text(), address);
        QStringList shown;
        // Notes the label's text at the moment each log row is added. A status text that passed
        // through the label would be caught here, even if the address were back by the end.
        connect(window.findChild<QListWidget*>()->model(), &QAbstractItemModel::rowsInserted,
                tested, [&] { shown << tested->text(); });
        window.show();
        // The window hides itself when the test is over; the limit only keeps a hanging run from
        // blocking the others.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 30000);
        QTEST(int(window.testResult()), "result");
        QTEST(window.findChild<QProgressBar*>()->value(), "progress");
        QTEST(items(window.findChild<QListWidget*>()), "log");
        // The changing status texts went to the log only.
        QCOMPARE(shown, QStringList(items(window.findChild<QListWidget*>()).size(), address));
        QTEST(frameStatus(), "verdict");
    }

    void failedOpenClosesInItsTick()
    {
        HeldSession held;
        LocationRecord record;
        TestLink window(held, record, QStringLiteral("http://no-such-host.invalid/"), 10);
        window.show();
        // The window asks for its fetch from the event loop, so the answer can't be given before
        // the callback has arrived.
        QTRY_VERIFY(held.done);
        HttpFetch refused;
        refused.failure = QStringLiteral("unknown host");
        // Called straight from the test, with no event loop running in between, so the window must
        // close inside this very call.
        held.done(refused);
        // No tick has run since the answer came.
        QVERIFY(!window.isVisible());
        QCOMPARE(window.testResult(), LinkFailed);
        QCOMPARE(frameStatus(),
                 QStringLiteral("Failed: http://no-such-host.invalid/ (unknown host)"));
    }

    void cancelEndsAtOnce()
    {
        LocationRecord record;
        record.location = site->server.url("/slow");
        // A value to lose: a cancelled test must leave the record as it was.
        record.custom2 = QStringLiteral("previous");
        bool clicked = false;
        QTimer poll;
        // Runs inside the event loop of TestLink::run. Until the window is up there is no active
        // modal widget, and the lambda waits for the next timeout.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* window = qobject_cast<TestLink*>(QApplication::activeModalWidget());
            // Step 2 has started the fetch, which the server keeps waiting.
            if (!window || window->findChild<QProgressBar*>()->value() < 20)
                return;
            // Stopped before the click, so that no later timeout presses Cancel again.
            poll.stop();
            QPushButton* cancel = window->findChild<QPushButton*>();
            // On a mismatch this leaves only the lambda, and clicked stays false.
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            clicked = true;
        });
        poll.start(10);
        // The server holds the body back for a minute: only Cancel can end this test soon.
        QCOMPARE(TestLink::run(nullptr, site->session, record, 10), LinkCancelled);
        // Proves that the cancelled result came from the button and not from some other end.
        QVERIFY(clicked);
        QCOMPARE(record.custom2.str(), QStringLiteral("previous"));
        QVERIFY(frameStatus().isEmpty());
    }
};

QTEST_MAIN(TestLinkTestWindow)
#include "test_link_test_window.moc"
