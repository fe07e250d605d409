#include <memory>

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include "data/browse_registry.h"
#include "data/events.h"
#include "data/sql_filter.h"
#include "shell/frame.h"
#include "shell/window_starters.h"
#include "support/refresh_listener.h"
#include "support/splash_click.h"
#include "support/store_fixture.h"

using namespace corvalle;

Q_DECLARE_METATYPE(std::function<void(corvalle::LocationsTable&)>)

namespace {

using Read = std::function<void(LocationsTable&)>;

constexpr int pageBytes = 4096;

// Runs the built command line tool on `data` and waits for it.
struct ToolRun {
    int code = -1;
    QString err;
};

QProcess* startTool(const QString& data, const QStringList& arguments)
{
    auto* p = new QProcess;
    p->start(QStringLiteral(CORVALLE_CLI_PATH), QStringList{"--data-dir", data} + arguments);
    return p;
}

ToolRun finish(QProcess* p)
{
    p->waitForFinished(60'000);
    ToolRun run{p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                QString::fromUtf8(p->readAllStandardError())};
    delete p;
    return run;
}

ToolRun runTool(const QString& data, const QStringList& arguments)
{
    return finish(startTool(data, arguments));
}

// Overwrites `count` pages from the middle of `path` with garbage.
void damagePages(const QString& path, int count)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 pages = file.size() / pageBytes;
    QVERIFY(pages > count * 4);
    QVERIFY(file.seek((pages / 2) * pageBytes));
    QVERIFY(file.write(QByteArray(count * pageBytes, '\x5a')) == count * pageBytes);
}

void writeMarker(const QString& path, const char* state)
{
    QFile marker(path + QStringLiteral("-run"));
    QVERIFY(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
    marker.write(state);
}

bool shownWith(const ScriptedPrompter& prompter, const QString& text)
{
    for (const Prompt& p : prompter.shown)
        if (p.text.contains(text))
            return true;
    return false;
}

} // namespace

class TestSharedFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerWindowStarters(); }

    void readsLeaveNoStatementOpen_data()
    {
        QTest::addColumn<Read>("read");
        const SqlFilter some{QStringLiteral("\"Description\" >= ?"), {QStringLiteral("m")}};
        const ReadOrder byDescription{{LocationsTable::Description, false}};
        QTest::newRow("number of records") << Read([](LocationsTable& t) { t.records(); });
        QTest::newRow("filtered count") << Read([=](LocationsTable& t) { t.count(&some); });
        QTest::newRow("ids in a heading's order")
            << Read([=](LocationsTable& t) { t.readIds(byDescription, &some); });
        QTest::newRow("first page of a long list")
            << Read([=](LocationsTable& t) { t.readPageAt(byDescription, nullptr, 0, 5); });
        QTest::newRow("rows before a position") << Read([=](LocationsTable& t) {
            LocationRecord at;
            at.description = QStringLiteral("m");
            t.countBefore(byDescription, nullptr, at);
        });
        QTest::newRow("cursor left after one record") << Read([](LocationsTable& t) {
            auto cursor = t.read(LocationsTable::K_Description);
            LocationRecord r;
            cursor.next(r);
        });
        QTest::newRow("keyed get") << Read([](LocationsTable& t) {
            LocationRecord probe;
            probe.location = QStringLiteral("https://site3.example/");
            t.find(LocationsTable::K_Location, probe);
        });
    }

    void readsLeaveNoStatementOpen()
    {
        QFETCH(Read, read);
        StoreFixture f;
        f.addCategory(QStringLiteral("Sites"));
        for (int i = 0; i < 20; ++i)
            f.addLocation(QStringLiteral("https://site%1.example/").arg(i),
                          QStringLiteral("Sites"));
        read(f.store.locations);
        QVERIFY(f.store.database().isIdle());
    }

    // The command line tool writes while this process has the store open and has read a
    // list, as Browse Locations does; three tools at a time wait for each other's locks.
    void toolAddsWhileTheStoreIsOpen()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Sites"));
        LocationsTable& locations = f.store.locations;
        QVERIFY(locations.stream());
        for (int i = 0; i < 400; ++i)
            f.addLocation(QStringLiteral("https://held%1.example/").arg(i),
                          QStringLiteral("Sites"));
        QVERIFY(locations.flush());
        const ReadOrder byDescription{{LocationsTable::Description, true}};
        QCOMPARE(locations.records(), 400);
        QCOMPARE(locations.readIds(byDescription, nullptr).size(), size_t(400));
        QVERIFY(!f.store.database().othersCommitted()); // takes note of the files as they are

        constexpr int rounds = 8;
        constexpr int together = 3;
        for (int round = 0; round < rounds; ++round) {
            QList<QProcess*> tools;
            for (int i = 0; i < together; ++i)
                tools << startTool(f.folders.data(),
                                   {"add",
                                    QStringLiteral("https://new%1-%2.example/").arg(round).arg(i),
                                    "--category", "Sites"});
            for (QProcess* tool : tools) {
                const ToolRun run = finish(tool);
                QVERIFY2(run.code == 0, qPrintable(run.err));
            }
        }
        QVERIFY(f.store.database().othersCommitted());
        QCOMPARE(locations.records(), 400 + rounds * together);
        QVERIFY(f.store.database().isIdle());
    }

    void frameTellsListsOfOtherProcessesCommits()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Sites"));
        QVERIFY(f.store.configuration.open() == NoError);
        RefreshListener list;
        RefreshThreads::current().add(&list);
        Main frame;
        QTest::qWait(1200); // the frame has taken note of the files
        QCOMPARE(list.notices, 0);

        DataStore other(f.folders.data());
        QVERIFY(other.locations.open() == NoError);
        LocationRecord r;
        r.location = QStringLiteral("https://other.example/");
        r.category = QStringLiteral("Sites");
        QCOMPARE(other.locations.add(r), NoError);
        QVERIFY(QTest::qWaitFor([&] { return list.notices > 0; }, 3000));
        RefreshThreads::current().remove(&list);
    }

    // A damaged side file stops only the window that needs it: at start the frame opens its
    // own table alone, and the start-up browse opens the categories, not the history.
    void damagedSideFileStopsOnlyItsWindow_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("browseOpens");
        QTest::newRow("history") << QStringLiteral("URL_Y.TPS") << true;
        QTest::newRow("categories") << QStringLiteral("URL_C.TPS") << false;
    }

    void damagedSideFileStopsOnlyItsWindow()
    {
        QFETCH(QString, file);
        QFETCH(bool, browseOpens);
        StoreFixture f;
        f.store.closeAll();
        QFile damaged(f.folders.dataFile(file));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(3 * pageBytes, '\x5a'));
        damaged.close();

        QVERIFY(f.store.configuration.open() == NoError); // what the program opens at start
        Main frame;
        frame.show();
        QVERIFY(clickSplash());
        const QString refused = QStringLiteral("File (%1) could not be opened.").arg(file);
        QVERIFY(QTest::qWaitFor([&] {
            return !frame.mdiArea()->subWindowList().isEmpty() || shownWith(f.prompter, refused);
        }));
        QCOMPARE(frame.mdiArea()->subWindowList().size(), browseOpens ? 1 : 0);
        QCOMPARE(shownWith(f.prompter, refused), !browseOpens);
        QVERIFY(frame.isVisible());
        if (browseOpens) {
            QVERIFY(f.store.history.open() != NoError);
            QVERIFY(shownWith(f.prompter, refused));
        }
        frame.mdiArea()->closeAllSubWindows();
    }

    // A commit another process makes between the open and the first look is seen: the list
    // read at the open would otherwise never show it.
    void commitBeforeTheFirstLookIsSeen()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Sites"));
        QCOMPARE(runTool(f.folders.data(), {"add", "https://early.example/", "--category", "Sites"})
                     .code,
                 0);
        QVERIFY(f.store.database().othersCommitted());
        QVERIFY(!f.store.database().othersCommitted());
    }

    // Tools that meet a data file nobody has written yet agree on its header: each one of a
    // crowd that starts at once adds its location.
    void toolsSetUpANewFileTogether_data()
    {
        QTest::addColumn<bool>("emptyFileLeft");
        QTest::newRow("file made by the first tool") << false;
        QTest::newRow("empty file left behind") << true;
    }

    void toolsSetUpANewFileTogether()
    {
        QFETCH(bool, emptyFileLeft);
        constexpr int together = 10;
        for (int round = 0; round < 3; ++round) {
            TestFolders folders;
            QCOMPARE(runTool(folders.data(), {"categories", "add", "News"}).code, 0);
            if (emptyFileLeft)
                QVERIFY(QFile::resize(folders.dataFile(urlDataFile.fileName), 0));
            QList<QProcess*> tools;
            for (int i = 0; i < together; ++i)
                tools << startTool(
                    folders.data(),
                    {"add", QStringLiteral("http://x.example/%1").arg(i), "--category", "News"});
            for (QProcess* tool : tools) {
                const ToolRun run = finish(tool);
                QVERIFY2(run.code == 0, qPrintable(run.err));
            }
            DataStore store(folders.data());
            QCOMPARE(store.locations.open(), NoError);
            QCOMPARE(store.locations.records(), together);
        }
    }

    // A lock another process keeps beyond the wait is reported with what to do about it.
    void lockOutlastingTheWaitSaysWhatToDo()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Sites"));
        DataStore other(f.folders.data());
        QVERIFY(other.locations.open() == NoError);
        QVERIFY(other.locations.stream()); // holds the write lock
        LocationRecord r;
        r.location = QStringLiteral("https://waiting.example/");
        r.category = QStringLiteral("Sites");
        QVERIFY(f.store.locations.insert(r) != NoError);
        QVERIFY(shownWith(f.prompter, QStringLiteral("File is in use by another program; try "
                                                     "again when it has finished")));
        QVERIFY(other.locations.flush());
        QCOMPARE(f.store.locations.insert(r), NoError);
    }

    // A damaged locations file: a read that meets the damage fails loudly instead of ending
    // the list early, no write goes into the file, and later runs refuse it at open.
    void damagedLocationsFileIsReportedAndNotWritten()
    {
        auto f = std::make_unique<StoreFixture>();
        f->addCategory(QStringLiteral("Sites"));
        const QString comment(900, QLatin1Char('c'));
        QVERIFY(f->store.locations.stream());
        for (int i = 0; i < 2000; ++i) {
            LocationRecord r;
            r.location = QStringLiteral("https://page%1.example/").arg(i);
            r.description = QStringLiteral("Page %1").arg(i);
            r.category = QStringLiteral("Sites");
            r.comments = comment;
            f->addLocation(r);
        }
        QVERIFY(f->store.locations.flush());
        f->store.closeAll();
        const QString path = f->folders.dataFile(QStringLiteral("URLDATA.TPS"));
        damagePages(path, 3);

        // Every order either gives every record or fails: never a shorter list as if complete.
        QCOMPARE(f->store.locations.open(), NoError);
        bool failed = false;
        for (int key = storedOrder; key <= LocationsTable::K_Keyword; ++key) {
            auto cursor = f->store.locations.read(key);
            LocationRecord r;
            int n = 0;
            while (cursor.next(r))
                ++n;
            const bool readFailed = f->store.locations.lastError() != NoError;
            QVERIFY2(readFailed || n == 2000, qPrintable(QString::number(n)));
            failed = failed || readFailed;
        }
        QVERIFY(failed);
        QVERIFY(shownWith(f->prompter, QStringLiteral("File is damaged")));
        LocationRecord added;
        added.location = QStringLiteral("https://after.example/");
        added.category = QStringLiteral("Sites");
        QCOMPARE(f->store.locations.add(added), FileSystemError);
        QVERIFY(f->store.locations.lastErrorText().startsWith(QStringLiteral("File is damaged")));
        const QString data = f->folders.data();
        f->store.closeAll();

        // A later run checks the file first and refuses it, however it was left.
        for (const char* marker : {"damaged", "open"}) {
            writeMarker(path, marker);
            for (const QStringList& command :
                 {QStringList{"list"},
                  QStringList{"add", "https://later.example/", "--category", "Sites"}}) {
                const ToolRun run = runTool(data, command);
                QCOMPARE(run.code, 2);
                QVERIFY2(run.err.contains(QStringLiteral("File (URLDATA.TPS) could not be "
                                                         "opened.  Error: File is damaged")),
                         qPrintable(run.err));
            }
        }
    }

    // A sound file left by a run that did not end cleanly opens after its check, and the
    // last process to close it marks a clean end.
    void uncleanEndIsCheckedAndASoundFileOpens()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Sites"));
        f.addLocation(QStringLiteral("https://kept.example/"), QStringLiteral("Sites"));
        f.store.closeAll();
        const QString path = f.folders.dataFile(QStringLiteral("URLDATA.TPS"));
        QFile marker(path + QStringLiteral("-run"));
        auto state = [&marker] {
            marker.open(QIODevice::ReadOnly);
            const QByteArray text = marker.readAll();
            marker.close();
            return text;
        };
        QCOMPARE(state(), QByteArray("closed"));
        writeMarker(path, "open");
        QCOMPARE(f.store.locations.open(), NoError);
        QCOMPARE(f.store.locations.records(), 1);
        QCOMPARE(runTool(f.folders.data(), {"list"}).code, 0); // not alone: leaves the mark
        QCOMPARE(state(), QByteArray("open"));
        f.store.closeAll();
        QCOMPARE(state(), QByteArray("closed"));
    }

    // A filter of more terms than the engine binds is refused with a message, not read as
    // an empty list.
    void oversizedFilterIsRefused()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Sites"));
        f.addLocation(QStringLiteral("https://one.example/"), QStringLiteral("Sites"));
        SqlFilter many;
        QStringList terms;
        for (int i = 0; i < 1200; ++i) {
            terms << QStringLiteral("\"Location\" = ?");
            many.params << FieldValue(QStringLiteral("https://one.example/"));
        }
        many.condition = terms.join(QStringLiteral(" OR "));
        const ReadOrder order = f.store.locations.keyOrder(LocationsTable::K_Location);
        QVERIFY(f.store.locations.readPageAt(order, &many, 0, 10).empty());
        QCOMPARE(f.store.locations.lastError(), FileSystemError);
        QVERIFY(shownWith(f.prompter, QStringLiteral("more terms than can be searched")));
        QCOMPARE(f.store.locations.count(&many), -1);
    }
};

QTEST_MAIN(TestSharedFiles)
#include "test_shared_files.moc"
