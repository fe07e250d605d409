#include <cstdio>
#include <cstring>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "data/deferred_keys.h"
#include "import/import_file.h"
#include "support/dying_writes.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// Over 2 MiB: a file large enough to defer the keys, and keys of each index beyond the 4 MiB
// sorted at once while they are built, so that the build sorts in runs.
constexpr int bookmarkCount = 20'000;

QString addressOf(int i)
{
    // Scattered over the key order, as real addresses are.
    return QStringLiteral("https://h%1.example/p%2").arg((i * 7919) % 10007).arg(i);
}

// A bookmark export in 40 folders; every hundredth bookmark repeats the one before it.
QString writeBookmarks(const QString& path)
{
    QByteArray out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < bookmarkCount; ++i) {
        if (i % 300 == 0)
            out += (i ? "</DL><p>\n" : "") +
                   QStringLiteral("<DT><H3>Folder %1</H3>\n<DL><p>\n").arg(i / 300).toUtf8();
        const int address = i % 100 == 99 ? i - 1 : i;
        out += "<DT><A HREF=\"" + addressOf(address).toUtf8() + "\">Title " +
               QByteArray::number((i * 31) % 997) + ' ' + QByteArray(240, 'x') + "</A>\n";
    }
    out += "</DL><p>\n</DL>\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

ImportRequest requestFor(const QString& fileName)
{
    ImportRequest request;
    request.fileName = fileName;
    request.type = QStringLiteral("HTML Document");
    request.categories.method = CategoryMethod::MakeBestGuess;
    request.batchRows = 1000; // several commits, so that a kill can fall between them
    return request;
}

// What the main file holds, read without opening a table (an open would mend it).
struct RawState {
    bool sound = false;
    int indexes = -1;      // of Locations
    QStringList addresses; // in stored order
};

RawState rawState(const QString& folder)
{
    DataStore store(folder);
    Database& db = store.database();
    RawState state;
    QString error;
    if (db.attach(urlDataFile, &error) != NoError)
        return state;
    auto check = db.statement(QStringLiteral("PRAGMA main.quick_check"));
    state.sound = check->step() == SQLITE_ROW && check->text(0) == QLatin1String("ok");
    check->reset();
    auto indexes = db.statement(QStringLiteral(
        "SELECT count(*) FROM main.sqlite_master WHERE type = 'index' AND tbl_name = 'Locations'"));
    state.indexes = indexes->step() == SQLITE_ROW ? int(indexes->integer(0)) : -1;
    indexes->reset();
    auto rows = db.statement(QStringLiteral("SELECT Location FROM main.Locations ORDER BY rowid"));
    while (rows->step() == SQLITE_ROW)
        state.addresses << rows->text(0);
    return state;
}

QStringList descriptionsInKeyOrder(DataStore& store)
{
    QStringList all;
    auto cursor = store.locations.read(LocationsTable::K_Description);
    LocationRecord r;
    while (cursor.next(r))
        all << r.description.clippedText();
    return all;
}

// The addresses the whole file stores, in its order.
QStringList fileAddresses()
{
    QStringList all;
    for (int i = 0; i < bookmarkCount; ++i)
        if (i % 100 != 99)
            all << addressOf(i);
    return all;
}

// The child: imports `file` into the store in `folder`, dying at write `killAt` (0: never),
// and prints how many writes the import made.
int importAndDie(const char* folder, const char* file, int killAt)
{
    dieAtWrite(0);
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    DataStore store(QString::fromLocal8Bit(folder));
    if (!store.openAll())
        return 3;
    DataStore::install(&store);
    dieAtWrite(killAt);
    const ImportOutcome outcome = importFile(requestFor(QString::fromLocal8Bit(file)));
    std::printf("%d\n", writesDone());
    DataStore::install(nullptr);
    return outcome.status == ImportOutcome::Completed ? 0 : 4;
}

struct Child {
    int exitCode;
    bool killed;
    QString out;
};

Child runChild(const QString& folder, const QString& file, int killAt)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--import-and-die"), folder, file, QString::number(killAt)});
    child.waitForFinished(120'000);
    return {child.exitCode(), child.exitStatus() == QProcess::CrashExit,
            QString::fromLatin1(child.readAllStandardOutput()).trimmed()};
}

} // namespace

class TestImportIntoEmptyStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A large file into an empty store: duplicates skipped and counted, every key's index
    // there at the end and reading in its order.
    void aLargeImportEndsWithEveryIndex()
    {
        StoreFixture f;
        const QString file = writeBookmarks(f.folders.dataFile(QStringLiteral("b.html")));
        QVERIFY(QFile(file).size() >= 2 << 20);
        const ImportOutcome outcome = importFile(requestFor(file));
        QCOMPARE(outcome.status, ImportOutcome::Completed);
        QCOMPARE(outcome.stored, bookmarkCount - bookmarkCount / 100);
        QCOMPARE(outcome.alreadyStored, bookmarkCount / 100);
        QVERIFY(!keysDeferredElsewhere(f.store.locations.filePath()));
        QStringList descriptions = descriptionsInKeyOrder(f.store);
        QCOMPARE(descriptions.size(), outcome.stored);
        QStringList sorted = descriptions;
        std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(descriptions, sorted);
        f.store.closeAll();
        const RawState state = rawState(f.folders.data());
        QVERIFY(state.sound);
        QCOMPARE(state.indexes, 6);
    }

    // While one process leaves the indexes out, another opens the table without building them
    // (it would wait for the batch) and reads it in any key order; the first builds them.
    void anotherProcessReadsWhileTheIndexesAreLeftOut()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Reading"));
        for (int i = 0; i < 50; ++i) {
            LocationRecord r;
            r.location = addressOf(i);
            r.description = QStringLiteral("d%1").arg((i * 13) % 50, 2, 10, QLatin1Char('0'));
            r.category = QStringLiteral("Reading");
            f.addLocation(r);
        }
        DeferredKeys deferred;
        const std::vector<int> keys{LocationsTable::K_Description,
                                    LocationsTable::K_CategoryLocation, LocationsTable::K_Rating,
                                    LocationsTable::K_Keyword};
        QVERIFY(deferred.start(f.store.locations, f.store.locations.filePath(), keys));
        QVERIFY(deferred.active());
        {
            DataStore other(f.folders.data());
            QVERIFY(other.openAll());
            QStringList expected;
            for (int i = 0; i < 50; ++i)
                expected << QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0'));
            QCOMPARE(descriptionsInKeyOrder(other), expected);
            // A second batch of the same kind waits for the first.
            DeferredKeys second;
            QVERIFY(!second.start(other.locations, other.locations.filePath(), keys));
        }
        QCOMPARE(rawState(f.folders.data()).indexes, 2); // the address and category keys
        QVERIFY(deferred.finish());
        QVERIFY(!deferred.active());
        QCOMPARE(rawState(f.folders.data()).indexes, 6);
    }

    // A batch that cannot be committed (another process keeps reading past the wait for a
    // busy file) stops the import and is not counted as stored.
    void aBatchThatCannotBeCommittedIsNotCountedAsStored()
    {
        StoreFixture f;
        QByteArray text = "<DL><p>\n";
        for (int i = 0; i < 20; ++i)
            text += "<DT><A HREF=\"" + addressOf(i).toUtf8() + "\">T</A>\n";
        const QString file = f.folders.dataFile(QStringLiteral("small.html"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(text) == text.size());
        out.close();

        DataStore reader(f.folders.data());
        QVERIFY(reader.openAll());
        QVERIFY(reader.database().execute(QStringLiteral("BEGIN")));
        QCOMPARE(reader.locations.records(), qint64(0)); // holds the read lock
        const ImportOutcome outcome = importFile(requestFor(file));
        QVERIFY(reader.database().execute(QStringLiteral("COMMIT")));

        QCOMPARE(outcome.status, ImportOutcome::Stopped);
        QCOMPARE(outcome.stored, 0);
        QCOMPARE(f.store.locations.records(), qint64(0));
        QVERIFY2(f.shownTexts().join(' ').contains(QLatin1String("could not be stored")),
                 qPrintable(f.shownTexts().join(' ')));
    }

    // Killed anywhere, also while the indexes are built, the import leaves a sound file
    // holding a prefix of the file's bookmarks; the next open builds the indexes left out.
    void aKilledImportLeavesAPrefixAndTheNextOpenBuildsTheIndexes()
    {
        TestFolders folders;
        const QString file = writeBookmarks(folders.dataFile(QStringLiteral("b.html")));
        const QStringList all = fileAddresses();
        auto freshStore = [] {
            auto dir = std::make_unique<QTemporaryDir>();
            ScriptedPrompter prompter;
            PrompterScope scope(prompter);
            DataStore store(dir->path());
            if (!store.openAll())
                qFatal("cannot set up a store");
            return dir;
        };
        const auto whole = freshStore();
        const Child full = runChild(whole->path(), file, 0);
        QCOMPARE(full.exitCode, 0);
        const int writes = full.out.toInt();
        QVERIFY2(writes > 20, qPrintable(full.out));
        QCOMPARE(rawState(whole->path()).addresses, all);

        for (const int killAt : {1, writes / 5, writes / 2, (4 * writes) / 5, writes - 3}) {
            const auto killed = freshStore();
            const Child child = runChild(killed->path(), file, killAt);
            QVERIFY2(child.killed, qPrintable(QString::number(killAt)));
            const RawState left = rawState(killed->path());
            QVERIFY(left.sound);
            QCOMPARE(left.addresses, all.mid(0, left.addresses.size()));

            ScriptedPrompter prompter;
            PrompterScope scope(prompter);
            DataStore reopened(killed->path());
            QVERIFY(reopened.openAll());
            QCOMPARE(reopened.locations.records(), qint64(left.addresses.size()));
            reopened.closeAll();
            QCOMPARE(rawState(killed->path()).indexes, 6);
        }
    }
};

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--import-and-die") == 0) {
        QCoreApplication app(argc, argv);
        return importAndDie(argv[2], argv[3], std::atoi(argv[4]));
    }
    QCoreApplication app(argc, argv);
    TestImportIntoEmptyStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_import_into_empty_store.moc"
