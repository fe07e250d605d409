#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include "data/browse_registry.h"
#include "import/import_clipboard_text.h"
#include "import/monitor_clipboard.h"
#include "support/refresh_listener.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

QStringList storedLines(DataStore& store)
{
    QStringList out;
    // Rows come in address order, not in the order of storing, so expected lists must follow the
    // addresses.
    auto cursor = store.locations.read(LocationsTable::K_Location);
    for (LocationRecord r; cursor.next(r);)
        out << QStringList{r.location, r.description, r.category, r.keyword}.join(" | ");
    return out;
}

const QDateTime halloween(QDate(1959, 10, 31), QTime(17, 30));

} // namespace

class TestImportClipboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiedTextsBecomeLocations_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("stored");

        QTest::newRow("address in a sentence")
            << QStringList{"Visit www.example.com today"}
            << QStringList{"http://www.example.com | today | Clipboard | http"};
        QTest::newRow("mail address alone")
            << QStringList{"write to mailto:info"}
            << QStringList{"mailto:info | Added from clipboard OCT 31,1959 5:30PM mailto:info | "
                           "Clipboard | mailto:"};
        QTest::newRow("same address twice, scheme and host in other case")
            << QStringList{"ftp://f.example/a one", "FTP://F.EXAMPLE/a two"}
            << QStringList{"ftp://f.example/a | one | Clipboard | ftp"};
        QTest::newRow("paths in other case are other addresses")
            << QStringList{"ftp://f.example/a one", "ftp://f.example/A two"}
            << QStringList{"ftp://f.example/A | two | Clipboard | ftp",
                           "ftp://f.example/a | one | Clipboard | ftp"};
        QTest::newRow("sentence marks and closing brackets end the address")
            << QStringList{"see https://secure.example/docs, then", "<http://angle.example/>",
                           "(http://p.example/wiki/A_(b)).", "\"http://q.example/x\"!"}
            << QStringList{"http://angle.example/ | Added from clipboard OCT 31,1959 5:30PM "
                           "http://angle.example/ | "
                           "Clipboard | http",
                           "http://p.example/wiki/A_(b) | Added from clipboard OCT 31,1959 5:30PM "
                           "http://p.example/wiki/A_(b) | "
                           "Clipboard | http",
                           "http://q.example/x | Added from clipboard OCT 31,1959 5:30PM "
                           "http://q.example/x | "
                           "Clipboard | http",
                           "https://secure.example/docs | then | Clipboard | https"};
        QTest::newRow("bookmark folder")
            << QStringList{"<DT><H3 ADD_DATE=\"1\">Work</H3>\n<DT><A HREF=\"https://w.example/\">"
                           "Wiki</A>\n<DT><A HREF=\"https://x.example/\">X</A>"}
            << QStringList{"https://w.example/ | Wiki | Work | https",
                           "https://x.example/ | X | Clipboard | https"};
    }
    void copiedTextsBecomeLocations()
    {
        QFETCH(QStringList, texts);
        StoreFixture f;
        ClipboardImport import;
        for (const QString& text : texts)
            if (import.isNewText(text))
                import.storeFinds(text, halloween);
        QTEST(storedLines(f.store), "stored");
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // Each text that stored something tells the open location lists; one that did not,
    // does not.
    void openListsAreToldOfAdditions()
    {
        StoreFixture f;
        RefreshListener list;
        RefreshThreads::current().add(&list);
        ClipboardImport import;
        import.storeFinds(QStringLiteral("see http://a.example/ and http://b.example/"));
        QCoreApplication::processEvents();
        QCOMPARE(list.notices, 1);
        import.storeFinds(QStringLiteral("HTTP://A.EXAMPLE/ again, and no other address"));
        QCoreApplication::processEvents();
        QCOMPARE(list.notices, 1);
        RefreshThreads::current().remove(&list);
        QCOMPARE(f.store.locations.records(), qint64(2));
    }

    void onlyNewTextsAreTakenUp()
    {
        ClipboardImport import;
        QVERIFY(!import.isNewText(QStringLiteral("   ")));
        QVERIFY(import.isNewText(QStringLiteral("a")));
        QVERIFY(!import.isNewText(QStringLiteral("a")));
        QVERIFY(import.isNewText(QStringLiteral("b")));
    }

    // The window asks about the text already there, then takes up each new copy.
    void windowTakesUpNewCopies_data()
    {
        QTest::addColumn<PromptButton>("answer");
        QTest::addColumn<int>("added");
        QTest::newRow("ignore the text there") << Yes << 1;
        QTest::newRow("scan it") << No << 2;
    }
    void windowTakesUpNewCopies()
    {
        QFETCH(PromptButton, answer);
        StoreFixture f;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("http://before.example/ was there"));
        // The answer has to be queued before the window opens, because the question has been asked
        // by the time show() returns.
        f.prompter.answers << answer;
        MonitorClipboard window;
        window.show();
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.prompter.shown[0].caption, QStringLiteral("Clipboard Contains Data"));

        clipboard->setText(QStringLiteral("see http://after.example/ now"));
        QFETCH(int, added);
        // The window may take up the copy only once events are processed, so this waits instead of
        // comparing at once.
        QTRY_COMPARE(f.store.locations.records(), qint64(added));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("status"))->text(),
                 QStringLiteral("Added %1:  http://after.example/").arg(added));
    }
};

QTEST_MAIN(TestImportClipboard)
#include "test_import_clipboard.moc"
