/*
 * Checks when two addresses count as the same, how they are ordered, and how opening a store of
 * the older layout converts it. The conversion test starts this same program as a child that kills
 * itself at a chosen write, then examines the files it left. For that, makeOlder() turns a current
 * store back into an older one, and rawState() reads the files without opening a table, so that
 * looking does not convert them. main() tells the child run from the test run by its arguments.
 */
#include <cstdio>
#include <cstring>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "data/address_key.h"
#include "support/dying_writes.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// The prefix has 21 characters, and 21 + 234 = 255, so whatever a test appends begins at character
// 256.
const QString shared255 = QStringLiteral("https://docs.example/") + QString(234, u'p');

// Reads along K_Location, so the list shows the order of that key and not the order of adding.
QStringList storedAddresses(DataStore& store)
{
    QStringList all;
    auto cursor = store.locations.read(LocationsTable::K_Location);
    LocationRecord r;
    while (cursor.next(r))
        all << r.location.clippedText();
    return all;
}

// The child: opens every table of the store in `folder`, dying at write `killAt` (0: never),
// and prints how many writes the open made.
int openAndDie(const char* folder, int killAt)
{
    dieAtWrite(0);
    ScriptedPrompter prompter;
    PrompterScope scope(prompter);
    DataStore store(QString::fromLocal8Bit(folder));
    // Set only now, so that the write to die at is counted for the open and not for building the
    // store.
    dieAtWrite(killAt);
    const bool opened = store.openAll();
    // The parent takes this number to choose its kill points. A killed child never gets here and
    // leaves the output empty.
    std::printf("%d\n", writesDone());
    return opened ? 0 : 3;
}

struct Child {
    // Means something only when killed is false; QProcess gives no valid exit code after a crash.
    int exitCode;
    bool killed;
    QString out;
};

// The kill ends the whole process, so the open has to run in a process of its own. It is this same
// executable, sent into openAndDie() by the first argument.
Child runChild(const QString& folder, int killAt)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--open-and-die"), folder, QString::number(killAt)});
    child.waitForFinished(60'000);
    // QProcess reports an end by a signal as CrashExit, which is how a kill is told from an
    // ordinary failure with exit code 3.
    return {child.exitCode(), child.exitStatus() == QProcess::CrashExit,
            QString::fromLatin1(child.readAllStandardOutput()).trimmed()};
}

// What the raw files hold, read without opening a table (an open would mend them).
struct RawState {
    QStringList addresses; // in stored order
    bool addressesCompareByCase = false;
    // Rows filed under the exact text zebra; -1 when they could not be counted.
    int misspeltLocations = 0;
    int pieces = 0;
    bool sound = false;
};

// Attaches the files and queries them with plain SQL. When a file cannot be attached the state
// comes back with its defaults, sound being false and the addresses empty.
RawState rawState(const QString& folder)
{
    DataStore store(folder);
    Database& db = store.database();
    RawState state;
    QString error;
    if (db.attach(urlDataFile, &error) != NoError || db.attach(categoriesFile, &error) != NoError ||
        db.attach(catHtmlFile, &error) != NoError)
        return state;
    auto check = db.statement(QStringLiteral("PRAGMA main.quick_check"));
    state.sound = check->step() == SQLITE_ROW && check->text(0) == QLatin1String("ok");
    check->reset();
    // The rowid order is the order of adding, so a test can compare the list with the one it built
    // itself.
    auto rows = db.statement(QStringLiteral("SELECT Location FROM main.Locations ORDER BY rowid"));
    while (rows->step() == SQLITE_ROW)
        state.addresses << rows->text(0);
    rows->reset();
    auto table =
        db.statement(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE name = 'Locations'"));
    // SQLite keeps the text of the CREATE TABLE statement, and the collation named there shows
    // which way the table compares addresses.
    state.addressesCompareByCase =
        table->step() == SQLITE_ROW && table->text(0).contains(QLatin1String("CVADDRESS"));
    table->reset();
    // BINARY overrides whatever collation the column has. Without it a column that ignores case
    // would count the rows spelt Zebra too.
    auto misspelt = db.statement(
        QStringLiteral("SELECT count(*) FROM main.Locations WHERE Category = 'zebra' COLLATE "
                       "BINARY"));
    state.misspeltLocations = misspelt->step() == SQLITE_ROW ? int(misspelt->integer(0)) : -1;
    misspelt->reset();
    auto pieces = db.statement(QStringLiteral("SELECT count(*) FROM htm.CatHTML"));
    state.pieces = pieces->step() == SQLITE_ROW ? int(pieces->integer(0)) : -1;
    return state;
}

// Turns the store of `f` into one as the previous version left it: addresses compared blind
// to case, locations filed under another spelling of their category, a piece whose category
// is gone.
void makeOlder(StoreFixture& f)
{
    Database& db = f.store.database();
    auto table =
        db.statement(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE name = 'Locations'"));
    QCOMPARE(table->step(), SQLITE_ROW);
    QString columns = table->text(0);
    table->reset();
    // Keeps the current column list from its opening bracket on and changes only the collation, so
    // SELECT * below fills the same columns in the same order.
    columns = columns.mid(columns.indexOf(QLatin1Char('(')));
    columns.replace(QLatin1String("CVADDRESS"), QLatin1String("CVNOCASE"));
    // SQLite cannot change the collation of an existing column, so the rows move to a new table
    // that takes the old name. Dropping the table drops its index too, hence the new one. Every
    // third row gets the other spelling: rowids 3 and 6 of six rows, 200 of 600.
    QVERIFY(db.execute(QStringLiteral("CREATE TABLE main.Older %1; "
                                      "INSERT INTO main.Older SELECT * FROM main.Locations; "
                                      "DROP TABLE main.Locations; "
                                      "ALTER TABLE main.Older RENAME TO Locations; "
                                      "CREATE UNIQUE INDEX main.Locations_URL_K_Location ON "
                                      "Locations (Location); "
                                      "UPDATE main.Locations SET Category = 'zebra' WHERE rowid "
                                      "% 3 = 0; "
                                      "INSERT INTO htm.CatHTML (Category, TypeOfHTML, HTMLtoAdd) "
                                      "VALUES ('Gone', 'Before Category', '<p>gone</p>')")
                           .arg(columns)));
}

} // namespace

class TestAddresses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addressesAreTheSameOnlyWhenTheirKeysAre_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        // The two differ only after character 255, so a comparison of the first 255 characters
        // alone would wrongly join them.
        QTest::newRow("long, sharing the first 255 characters")
            << shared255 + "?page=1" << shared255 + "?page=2" << false;
        QTest::newRow("long, equal")
            << shared255 + QString(7000, u'q') << shared255 + QString(7000, u'q') << true;
        QTest::newRow("path in other case") << "https://youtu.be/DQW4W9WGXCQ"
                                            << "https://youtu.be/dqw4w9wgxcq" << false;
        QTest::newRow("scheme and host in other case") << "HTTPS://YouTu.Be/DQW4W9WGXCQ"
                                                       << "https://youtu.be/DQW4W9WGXCQ" << true;
        QTest::newRow("host with a port") << "http://A.example:8080/x"
                                          << "http://a.example:8080/x" << true;
        // Only the part after the @ is a host and ignores case; the user name before it does not.
        QTest::newRow("user name in other case") << "ftp://Anne@files.example/"
                                                 << "ftp://anne@FILES.example/" << false;
        // The host is folded beyond ASCII too: U+00DC and U+00FC count as one letter.
        QTest::newRow("host beyond ASCII") << "http://B\u00dcCHER.example/Regal"
                                           << "http://b\u00fccher.example/Regal" << true;
        // A mail address has no host part to fold, so Info and info differ although the case of
        // the scheme does not count.
        QTest::newRow("mail address after its scheme") << "MAILTO:Info@x.example"
                                                       << "mailto:info@x.example" << false;
        QTest::newRow("scheme only") << "MAILTO:info@x.example"
                                     << "mailto:info@x.example" << true;
        QTest::newRow("query in other case") << "http://a.example/?Q=1"
                                             << "http://a.example/?q=1" << false;
        QTest::newRow("trailing blanks") << "http://a.example/A  "
                                         << "http://a.example/A" << true;
        // Without a scheme no part is taken for a host, so case counts throughout.
        QTest::newRow("no scheme") << "www.Example.com"
                                   << "www.example.com" << false;
    }
    void addressesAreTheSameOnlyWhenTheirKeysAre()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        QCOMPARE(addressKey(first) == addressKey(second), same);

        StoreFixture f;
        f.addCategory(QStringLiteral("News"));
        LocationRecord one = f.addLocation(first, QStringLiteral("News"));
        LocationRecord two;
        two.location = second;
        two.category = QStringLiteral("News");
        two.description = QStringLiteral("second");
        // The store must agree with addressKey(): an equal key is refused as a duplicate and
        // leaves one record, a different one makes two.
        QCOMPARE(f.store.locations.add(two), same ? DuplicateKeyError : NoError);
        QCOMPARE(f.store.locations.records(), same ? 1 : 2);

        // Each is found by its own address, whole.
        LocationRecord probe;
        probe.location = second;
        const std::optional<LocationRecord> found =
            f.store.locations.find(LocationsTable::K_Location, probe);
        QVERIFY(found);
        // For equal keys the second spelling leads to the first record, which keeps the address as
        // it was first added.
        QCOMPARE(found->id, same ? one.id : two.id);
        QCOMPARE(found->location.clippedText(), clipped(same ? first : second));
    }

    void ordersStillIgnoreCase()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("News"));
        for (const char* address : {"http://b.example/", "http://a.example/x", "HTTP://A.example/X",
                                    "http://a.example/Y"})
            f.addLocation(QString::fromLatin1(address), QStringLiteral("News"));
        // Plain byte order would put /Y before /x, since capitals come first there. The two
        // addresses that differ only in case lie side by side, in an order that is not the order
        // of adding.
        QCOMPARE(storedAddresses(f.store),
                 (QStringList{"HTTP://A.example/X", "http://a.example/x", "http://a.example/Y",
                              "http://b.example/"}));
    }

    // The command line tool's list opens the locations alone: the mend comes with them.
    void openingTheLocationsAloneMendsTheStore()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Zebra"));
        for (int i = 0; i < 6; ++i)
            f.addLocation(QStringLiteral("http://z%1.example/").arg(i), QStringLiteral("Zebra"));
        makeOlder(f);
        f.store.closeAll();
        QCOMPARE(rawState(f.folders.data()).misspeltLocations, 2);

        DataStore reopened(f.folders.data());
        QCOMPARE(reopened.locations.open(), NoError);
        // Read through a separate store object, so it shows what the open left in the files.
        const RawState mended = rawState(f.folders.data());
        QCOMPARE(mended.misspeltLocations, 0);
        QCOMPARE(mended.pieces, 0);
        QVERIFY(mended.addressesCompareByCase);
        QCOMPARE(mended.addresses.size(), 6);
    }

    void anOlderStoreGainsCaseDistinctAddressesWithoutLosingARow();
};

// The open turns the older store's table into one that compares addresses by case, in one
// transaction, and mends the spellings and pieces in another: wherever the process dies,
// every location is there and the store is in one of the states between.
void TestAddresses::anOlderStoreGainsCaseDistinctAddressesWithoutLosingARow()
{
    StoreFixture f;
    f.addCategory(QStringLiteral("Zebra"));
    QStringList addresses;
    for (int i = 0; i < 600; ++i) {
        addresses << QStringLiteral("http://host%1.example/Path%1").arg(i);
        if (i % 50 == 0)
            addresses.last() += QString(3000, u'x'); // longer than the older field
        f.addLocation(addresses.last(), QStringLiteral("Zebra"));
    }
    makeOlder(f);
    f.store.closeAll();
    const QString folder = f.folders.data();
    const RawState older = rawState(folder);
    QCOMPARE(older.addresses, addresses);
    QVERIFY(!older.addressesCompareByCase);
    QCOMPARE(older.misspeltLocations, 200);
    QCOMPARE(older.pieces, 1);

    // Each open starts from the older store, copied.
    auto copyOfOlder = [&folder](const QTemporaryDir& to) {
        // QFile::copy does not overwrite, so the target has to be a new, empty folder each time.
        for (const char* name : {"URLDATA.TPS", "URL_C.TPS", "URL_H.TPS", "URL_Y.TPS"})
            if (!QFile::copy(folder + "/" + name, to.path() + "/" + name))
                return false;
        return true;
    };
    QTemporaryDir whole;
    QVERIFY(copyOfOlder(whole));
    const Child full = runChild(whole.path(), 0); // to learn how many writes an open takes
    QCOMPARE(full.exitCode, 0);
    const int writes = full.out.toInt();
    // Keeps the kill points below usable. With 11 writes they are 1, 2, 2, 5, 8, 9 and 11; a point
    // of 0 would mean never dying.
    QVERIFY2(writes > 10, qPrintable(full.out));

    QSet<QString> statesSeen;
    for (const int killAt : {1, 2, writes / 4, writes / 2, (3 * writes) / 4, writes - 2, writes}) {
        QTemporaryDir killed;
        QVERIFY(copyOfOlder(killed));
        const Child child = runChild(killed.path(), killAt);
        QVERIFY2(child.killed, qPrintable(QString::number(killAt)));
        // SQLite undoes an unfinished transaction when the file is next read, so this is the state
        // after recovery, as the next user of the store would find it.
        const RawState left = rawState(killed.path());
        QVERIFY(left.sound);
        QCOMPARE(left.addresses, addresses);
        // The mend of spellings and pieces is one transaction, after the table's.
        const bool mended = left.misspeltLocations == 0;
        // All or nothing: a count such as 100 would mean that half a transaction was kept.
        QCOMPARE(left.misspeltLocations, mended ? 0 : 200);
        QCOMPARE(left.pieces, mended ? 0 : 1);
        // Rules out mended spellings in a table that still compares the old way, as the table is
        // converted first.
        QVERIFY(left.addressesCompareByCase || !mended);
        // Gives 00 for the older store, 10 for the converted table alone and 11 for both steps
        // done. More than one of them must turn up, or the kills all fell on the same side of the
        // commits.
        statesSeen << QStringLiteral("%1%2").arg(left.addressesCompareByCase).arg(mended);
    }
    QVERIFY2(statesSeen.size() > 1, qPrintable(QStringList(statesSeen.values()).join(' ')));

    // The next open finishes the work; the store then takes the case-distinct address.
    DataStore reopened(folder);
    // The children worked on copies, so this folder still holds the older store and the open does
    // both steps from the start.
    QVERIFY(reopened.openAll());
    const RawState done = rawState(folder);
    QCOMPARE(done.addresses, addresses);
    QVERIFY(done.addressesCompareByCase);
    QCOMPARE(done.misspeltLocations, 0);
    QCOMPARE(done.pieces, 0);
    LocationRecord other;
    other.location = QStringLiteral("http://host1.example/PATH1");
    other.category = QStringLiteral("zebra");
    QCOMPARE(reopened.locations.add(other), NoError);
    // Read back from the store, because the category was given as zebra and has to come back in
    // the spelling of the category itself.
    QCOMPARE(reopened.locations.getById(other.id, other), NoError);
    QCOMPARE(other.category.clippedText(), QStringLiteral("Zebra"));
    QVERIFY(f.prompter.shown.isEmpty());
}

int main(int argc, char** argv)
{
    // Handled before QTest sees the arguments, since it does not know this option.
    if (argc == 4 && std::strcmp(argv[1], "--open-and-die") == 0)
        return openAndDie(argv[2], std::atoi(argv[3]));
    QCoreApplication app(argc, argv);
    TestAddresses test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_addresses.moc"
