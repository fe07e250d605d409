#include <memory>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "linkcheck/test_link.h"
#include "support/link_test_site.h"

using namespace corvalle;

namespace {

const QByteArray homePage = "<title>Home</title>Hello";

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class TestLinkTestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<LinkTestSite> site;

private Q_SLOTS:
    void initTestCase() { site = std::make_unique<LinkTestSite>(homePage); }
    void cleanupTestCase() { site.reset(); }

    void runsToTheEnd_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QStringList>("log");
        const QString ok = QStringLiteral("HTTP/1.1 200 OK");
        const QString waiting = QStringLiteral("Waiting for response");
        const QString home = site->server.url("/home");
        QTest::newRow("passes") << home << int(LinkPassed) << 90
                                << QStringList{waiting, ok,  ok, ok, QString::fromLatin1(homePage),
                                               ok,      home};
        QTest::newRow("refused") << site->refusing.url() << int(LinkFailed) << 20
                                 << QStringList{waiting};
    }
    void runsToTheEnd()
    {
        QFETCH(QString, address);
        LocationRecord record;
        TestLink window(site->session, record, address, 10);
        QCOMPARE(window.windowTitle(), QStringLiteral("Link Test"));
        QCOMPARE(window.findChild<QLabel*>()->text(), address);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 30000);
        QTEST(int(window.testResult()), "result");
        QTEST(window.findChild<QProgressBar*>()->value(), "progress");
        QTEST(items(window.findChild<QListWidget*>()), "log");
    }

    void cancelEndsAtOnce()
    {
        LocationRecord record;
        record.location = site->server.url("/slow");
        record.custom2 = QStringLiteral("previous");
        bool clicked = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* window = qobject_cast<TestLink*>(QApplication::activeModalWidget());
            // Step 2 has started the fetch, which the server keeps waiting.
            if (!window || window->findChild<QProgressBar*>()->value() < 20)
                return;
            poll.stop();
            QPushButton* cancel = window->findChild<QPushButton*>();
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            clicked = true;
        });
        poll.start(10);
        // The server holds the body back for a minute: only Cancel can end this test soon.
        QCOMPARE(TestLink::run(nullptr, site->session, record, 10), LinkCancelled);
        QVERIFY(clicked);
        QCOMPARE(record.custom2.str(), QStringLiteral("previous"));
    }
};

QTEST_MAIN(TestLinkTestWindow)
#include "test_link_test_window.moc"
