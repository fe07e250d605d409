#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "cli/cli_app.h"
#include "import/import_url_process.h"
#include "old_locations_file.h"
#include "support/cli_runner.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

QByteArray contentsHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList captions(const ScriptedPrompter& prompter)
{
    QStringList out;
    for (const Prompt& p : prompter.shown)
        out << p.caption;
    return out;
}

// Notes whether a transaction was open on the store when each message was shown.
// A database of this engine that holds other tables: the categories file of a store.
QByteArray databaseWithoutImportTable()
{
    const QTemporaryDir folder;
    {
        DataStore store(folder.path());
        if (store.categories.openQuietly() != NoError)
            qFatal("cannot make the categories file");
    }
    QFile file(QDir(folder.path()).filePath(QStringLiteral("URL_C.TPS")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct BatchWatchingPrompter : ScriptedPrompter {
    explicit BatchWatchingPrompter(DataStore& store)
        : store(store)
    {
    }
    PromptButton ask(const Prompt& prompt) override
    {
        inBatch << (store.database().batchDepth() > 0);
        return ScriptedPrompter::ask(prompt);
    }
    DataStore& store;
    QList<bool> inBatch;
};

// An old file beside a store holding "Work" and one of its addresses: the old file has a
// full record, that address in other letter case, one of a category the store lacks, and
// one more.
struct OldFileFixture : StoreFixture {
    QString path;

    OldFileFixture()
    {
        addCategory(QStringLiteral("Work"));
        addLocation(QStringLiteral("https://stored.example/"), QStringLiteral("Work"));
        ImportRecord full = oldLocation(QStringLiteral("https://full.example/"), "Work");
        full.rating = 7;
        full.keyword = QStringLiteral("Full");
        full.siteInfo = QStringLiteral("Kept from the old days");
        path =
            writeOldLocations(store, folders.data() + QStringLiteral("/old"),
                              {full, oldLocation(QStringLiteral("HTTPS://STORED.EXAMPLE/"), "Work"),
                               oldLocation(QStringLiteral("https://gone.example/"), "Gone"),
                               oldLocation(QStringLiteral("https://more.example/"), "Work")});
    }
};

} // namespace

class TestImportOld : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each record goes through the standard insert in the file's order: the duplicate is
    // refused with its message, the missing category counted for the end, the rest stored as
    // they were.
    // No transaction is open while a message waits. The old file is only read, even when it
    // may not be written.
    void storesEachRecordWithTheStandardInsert()
    {
        OldFileFixture f;
        QFile::setPermissions(f.path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
        const QByteArray before = contentsHash(f.path);
        BatchWatchingPrompter prompter(f.store);
        const PrompterScope scope(prompter);

        const ImportOutcome outcome = importUrlProcess(f.path);
        QCOMPARE(outcome.status, ImportOutcome::Completed);
        QCOMPARE(outcome.stored, 2);
        QCOMPARE(outcome.alreadyStored, 1);
        QCOMPARE(completionMessage(outcome),
                 QStringLiteral("2 URL(s) imported. 1 URL(s) already stored were skipped."));
        QCOMPARE(captions(prompter), QStringList{"Duplicate Key Error"});
        QCOMPARE(prompter.inBatch, QList<bool>{false});
        QCOMPARE(outcome.missingCategories, (QMap<QString, int>{{"Gone", 1}}));
        QCOMPARE(f.store.locations.records(), qint64(3));
        QCOMPARE(contentsHash(f.path), before);

        LocationRecord probe;
        probe.location = QStringLiteral("https://full.example/");
        const auto full = f.store.locations.find(LocationsTable::K_Location, probe);
        QVERIFY(full);
        QCOMPARE(full->description.str(), QStringLiteral("About https://full.example/"));
        QCOMPARE(full->category.str(), QStringLiteral("Work"));
        QCOMPARE(int(full->rating), 7);
        QCOMPARE(full->keyword.str(), QStringLiteral("Full"));
        QCOMPARE(full->siteInfo.str(), QStringLiteral("Kept from the old days"));
        QCOMPARE(int(full->validated), 0);
        QCOMPARE(full->lastVisit, 0);
        QVERIFY(full->originalFilename.str().isEmpty());

        // With the category made, a second run stores that one and refuses the rest.
        f.addCategory(QStringLiteral("Gone"));
        prompter.shown.clear();
        const ImportOutcome again = importUrlProcess(f.path);
        QCOMPARE(again.stored, 1);
        QCOMPARE(again.alreadyStored, 3);
        QCOMPARE(captions(prompter), QStringList(3, QStringLiteral("Duplicate Key Error")));
    }

    // The previous version's file on a fresh store: no message for each record, one list of
    // the missing categories with their counts at the end.
    void missingCategoriesAreGathered()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Kept"));
        std::vector<ImportRecord> records;
        for (int i = 0; i < 300; ++i)
            records.push_back(oldLocation(QStringLiteral("https://r%1.example/").arg(i),
                                          i % 3 == 0 ? "Tools" : (i == 7 ? "Kept" : "News")));
        const QString path =
            writeOldLocations(f.store, f.folders.data() + QStringLiteral("/old"), records);

        const ImportOutcome outcome = importUrlProcess(path);
        QCOMPARE(outcome.status, ImportOutcome::Completed);
        QCOMPARE(outcome.stored, 1);
        QVERIFY(f.prompter.shown.isEmpty());
        QCOMPARE(outcome.missingCategories, (QMap<QString, int>{{"News", 199}, {"Tools", 100}}));
        QCOMPARE(refusalMessage(outcome),
                 QStringLiteral("299 record(s) were refused because their category is not in the "
                                "Categories file:\n    News: 199 record(s)\n    Tools: 100 "
                                "record(s)"));
        QVERIFY(outcome.anyRefused());
    }

    void nameCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("lower case") << "c:\\old\\url_l.tps" << true;
        QTest::newRow("a path") << "/home/me/old/URL_L.TPS" << true;
        QTest::newRow("mixed case") << "Url_L.Tps" << true;
        QTest::newRow("the current database") << "c:\\old\\urldata.tps" << false;
        QTest::newRow("blank") << "" << false;
    }
    void nameCheck()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(isPreviousVersionFile(name), accepted);
    }

    // Nothing is imported and nothing made: a wrong name, a missing file, a folder or a file
    // that is no database each give their message once, and the run is refused.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // written to the name first when set
        QTest::addColumn<QString>("caption");
        QTest::newRow("wrong name") << "old/URLDATA.TPS" << QByteArray() << "Cannot Import";
        QTest::newRow("missing file") << "URL_L.TPS" << QByteArray() << "File Access Error";
        QTest::newRow("folder") << "folder/URL_L.TPS/" << QByteArray() << "File Access Error";
        QTest::newRow("named pipe") << "pipe/URL_L.TPS" << QByteArray() << "File Access Error";
        QTest::newRow("not a database")
            << "text/URL_L.TPS" << QByteArray("http://a.example/\n") << "File Access Error";
        QTest::newRow("empty file") << "empty/URL_L.TPS" << QByteArray("") << "File Access Error";
        QTest::newRow("a database without the table")
            << "other/URL_L.TPS" << databaseWithoutImportTable() << "File Access Error";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, caption);
        StoreFixture f;
        const QString path = f.folders.dataFile(name);
        if (QByteArray(QTest::currentDataTag()) == "folder")
            QDir().mkpath(path);
        if (QByteArray(QTest::currentDataTag()) == "named pipe") {
            QDir().mkpath(QFileInfo(path).path());
            QCOMPARE(mkfifo(QFile::encodeName(path), 0600), 0);
        }
        if (!contents.isNull()) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }

        QCOMPARE(importUrlProcess(path).status, ImportOutcome::Refused);
        QCOMPARE(captions(f.prompter), QStringList{caption});
        if (name.startsWith(QLatin1String("empty/")) || name.startsWith(QLatin1String("other/")))
            QVERIFY2(f.prompter.shown[0].text.contains("not a previous version's database"),
                     qPrintable(f.prompter.shown[0].text));
        QCOMPARE(f.store.locations.records(), qint64(0));
        if (contents.isNull())
            QVERIFY(!QFileInfo(path).isFile());
        else
            QCOMPARE(contentsHash(path),
                     QCryptographicHash::hash(contents, QCryptographicHash::Sha256));
    }

    // Cancel stops after the current record and keeps what was stored; progress goes by
    // records of the old file.
    void cancelKeepsWhatWasStored()
    {
        OldFileFixture f;
        QList<qint64> progress;
        const ImportHooks hooks{[&](qint64 done, qint64 total) {
                                    QCOMPARE(total, qint64(4));
                                    progress << done;
                                },
                                [&] { return progress.size() == 1; }};
        const ImportOutcome outcome = importUrlProcess(f.path, hooks);
        QCOMPARE(outcome.status, ImportOutcome::Stopped);
        QCOMPARE(outcome.stored, 1);
        QCOMPARE(progress, QList<qint64>{1});
        QCOMPARE(f.store.locations.records(), qint64(2));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // corvalle-cli import-old prints the completion message; a wrong name is refused.
    void commandLine()
    {
        TestFolders folders;
        QString path;
        {
            DataStore store(folders.data());
            path = writeOldLocations(store, folders.data() + QStringLiteral("/old"),
                                     {oldLocation(QStringLiteral("https://a.example/"), "Work")});
        }
        QCOMPARE(cli({"categories", "add", "Work"}).code, ExitDone);

        CliRun run = cli({"import-old", path});
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(run.out, QStringLiteral("1 URL(s) imported.\n"));
        run = cli({"import-old", path});
        QCOMPARE(run.out, QStringLiteral("0 URL(s) imported. 1 URL(s) already stored were "
                                         "skipped.\n"));
        QVERIFY2(run.err.contains("duplicate entry"), qPrintable(run.err));

        // A record refused for its category: the list on standard error, exit status 1.
        {
            DataStore store(folders.data());
            path = writeOldLocations(store, folders.data() + QStringLiteral("/older"),
                                     {oldLocation(QStringLiteral("https://b.example/"), "Lost"),
                                      oldLocation(QStringLiteral("https://c.example/"), "Lost")});
        }
        run = cli({"import-old", path});
        QCOMPARE(run.code, ExitRefused);
        QCOMPARE(run.out, QStringLiteral("0 URL(s) imported.\n"));
        QVERIFY2(run.err.endsWith("2 record(s) were refused because their category is not in "
                                  "the Categories file:\n    Lost: 2 record(s)\n"),
                 qPrintable(run.err));

        run = cli({"import-old", folders.dataFile("URLDATA.TPS")});
        QCOMPARE(run.code, ExitUsage);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("version 1.5"), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestImportOld)
#include "test_import_old.moc"
