#include <csignal>
#include <cstring>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "data/database.h"
#include "data/setup_accept.h"
#include "data/start_up_check.h"
#include "support/dying_writes.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// The child: re-keys the data file in `folder` from `oldKey` to `newKey`, dying at write
// `killAt` (0: never), and prints how many writes the re-key made.
int rekeyAndDie(const char* folder, const char* oldKey, const char* newKey, int killAt)
{
    dieAtWrite(0); // every file opens through the dying writes
    Database database(QString::fromLocal8Bit(folder), QString::fromUtf8(oldKey));
    QString error;
    if (database.attach(urlDataFile, &error) != NoError)
        return 3;
    dieAtWrite(killAt);
    const bool done = database.rekey(QString::fromUtf8(newKey), &error);
    std::printf("%d\n", writesDone());
    return done ? 0 : 4;
}

// How many locations the data file in `folder` holds when opened with `key`; -1 when it does
// not open with it, -2 when it opens but is not sound.
int locationsWith(const QString& folder, const QString& key)
{
    Database database(folder, key);
    QString error;
    if (database.attach(urlDataFile, &error) != NoError)
        return -1;
    auto check = database.statement(QStringLiteral("PRAGMA quick_check"));
    if (check->step() != SQLITE_ROW || check->text(0) != QLatin1String("ok"))
        return -2;
    auto count = database.statement(QStringLiteral("SELECT count(*) FROM Locations"));
    return count->step() == SQLITE_ROW ? static_cast<int>(count->integer(0)) : -2;
}

struct Child {
    int exitCode;
    bool killed;
    QString out;
};

Child runChild(const QString& folder, const QString& oldKey, const QString& newKey, int killAt)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rekey-and-die"), folder,
                                                          oldKey, newKey, QString::number(killAt)});
    child.waitForFinished(60'000);
    return {child.exitCode(), child.exitStatus() == QProcess::CrashExit,
            QString::fromLatin1(child.readAllStandardOutput()).trimmed()};
}

QStringList answers; // what the asked user types, one a call; none left: a cancel

PasswordAsker scriptedUser()
{
    return []() -> std::optional<QString> {
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    };
}

void fill(StoreFixture& f, int count)
{
    f.addCategory(QStringLiteral("News"));
    for (int i = 0; i < count; ++i)
        f.addLocation(QStringLiteral("https://example.org/%1").arg(i), QStringLiteral("News"));
}

} // namespace

class TestDataFileKey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restrictingRekeysAndTheFileOpensOnlyWithThePassword();
    void startOpensTheRestrictedFile_data();
    void startOpensTheRestrictedFile();
    void aKillDuringTheRekeyLeavesTheOldOrTheNewKey();
    void aKeyChangedByAnotherProcessIsToldNotTakenForDamage();
};

// On, change and off, as Options does them, each checked on a fresh connection.
void TestDataFileKey::restrictingRekeysAndTheFileOpensOnlyWithThePassword()
{
    StoreFixture f;
    fill(f, 3);
    Database& db = f.store.database();
    const QString folder = f.folders.data();
    loadSettings();

    StartupSettings s = StartupSettings::current();
    s.secure = 1;
    QCOMPARE(acceptSetup(s, QStringLiteral("  Open Sesame "), db), SetupResult::Saved);
    QCOMPARE(locationsWith(folder, ownerPassword()), -1);
    QCOMPARE(locationsWith(folder, QStringLiteral("OPEN SESAME")), 3);
    QVERIFY(startupPasswordMatches(StartupSettings::current().password, "open sesame"));
    QVERIFY(!StartupSettings::current().password.contains("OPEN", Qt::CaseInsensitive));

    // Blank keeps the password and its key; a new one re-keys again.
    QCOMPARE(acceptSetup(StartupSettings::current(), QString(), db), SetupResult::Saved);
    QCOMPARE(locationsWith(folder, QStringLiteral("OPEN SESAME")), 3);
    QCOMPARE(acceptSetup(StartupSettings::current(), QStringLiteral("swordfish"), db),
             SetupResult::Saved);
    QCOMPARE(locationsWith(folder, QStringLiteral("OPEN SESAME")), -1);
    QCOMPARE(locationsWith(folder, QStringLiteral("SWORDFISH")), 3);

    // Off: the owner key again, the hash kept; on again without typing it: it is needed.
    s = StartupSettings::current();
    s.secure = 0;
    QCOMPARE(acceptSetup(s, QString(), db), SetupResult::Saved);
    QCOMPARE(locationsWith(folder, ownerPassword()), 3);
    QVERIFY(startupPasswordMatches(StartupSettings::current().password, "swordfish"));
    s.secure = 1;
    QCOMPARE(acceptSetup(s, QString(), db), SetupResult::NeedsPassword);
    QCOMPARE(StartupSettings::current().secure, quint8(0));
    QCOMPARE(locationsWith(folder, ownerPassword()), 3);
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestDataFileKey::startOpensTheRestrictedFile_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<DataFileOpen>("outcome");
    QTest::newRow("right") << QStringList{"Swordfish"} << DataFileOpen::Opened;
    QTest::newRow("other case, blanks") << QStringList{" SWORDFISH  "} << DataFileOpen::Opened;
    QTest::newRow("wrong") << QStringList{"sword"} << DataFileOpen::Refused;
    QTest::newRow("blank") << QStringList{""} << DataFileOpen::Refused;
    QTest::newRow("cancelled") << QStringList{} << DataFileOpen::Refused;
}

void TestDataFileKey::startOpensTheRestrictedFile()
{
    QFETCH(QStringList, typed);
    QFETCH(DataFileOpen, outcome);
    StoreFixture f;
    fill(f, 2);
    QVERIFY(f.store.database().rekey(passwordKey(QStringLiteral("swordfish")), nullptr));
    f.store.closeAll();

    // A start: the owner key first, then the password's.
    DataStore started(f.folders.data());
    answers = typed;
    QString error;
    QCOMPARE(openDataFile(started.database(), scriptedUser(), &error), outcome);
    QVERIFY(answers.isEmpty());
    if (outcome == DataFileOpen::Opened) {
        QCOMPARE(started.locations.open(), NoError);
        QCOMPARE(started.locations.records(), 2);
        // Opened with the password, the frame's check asks no more.
        StartupSettings secure;
        secure.secure = 1;
        secure.password = hashStartupPassword(QStringLiteral("swordfish"));
        answers = QStringList{};
        QVERIFY(passesStartupCheck(started.database(), secure, scriptedUser()));
    }
    QVERIFY(f.prompter.shown.isEmpty());
}

// The engine re-keys in one transaction with a rollback journal: wherever the process dies,
// the file opens with one of the two keys and holds every location.
void TestDataFileKey::aKillDuringTheRekeyLeavesTheOldOrTheNewKey()
{
    StoreFixture f;
    fill(f, 300);
    f.store.closeAll();
    const QString folder = f.folders.data();
    const QString oldKey = ownerPassword();
    const QString newKey = passwordKey(QStringLiteral("swordfish"));

    // A full re-key and back, to learn how many writes one takes.
    const Child full = runChild(folder, oldKey, newKey, 0);
    QCOMPARE(full.exitCode, 0);
    const int writes = full.out.toInt();
    QVERIFY2(writes > 10, qPrintable(full.out));
    QCOMPARE(runChild(folder, newKey, oldKey, 0).exitCode, 0);

    int leftHalfWay = 0;
    for (const int killAt : {1, 2, writes / 4, writes / 2, writes - 2, writes}) {
        const Child child = runChild(folder, oldKey, newKey, killAt);
        QVERIFY2(child.killed, qPrintable(QString::number(killAt)));
        leftHalfWay += QFileInfo::exists(folder + "/URLDATA.TPS-journal") ? 1 : 0;
        const int withOld = locationsWith(folder, oldKey);
        const int withNew = withOld == -1 ? locationsWith(folder, newKey) : -1;
        QVERIFY2(withOld == 300 || withNew == 300,
                 qPrintable(QStringLiteral("killed at write %1 of %2: old %3, new %4")
                                .arg(killAt)
                                .arg(writes)
                                .arg(withOld)
                                .arg(withNew)));
        if (withNew == 300) // finished after all: back to the old key for the next round
            QCOMPARE(runChild(folder, newKey, oldKey, 0).exitCode, 0);
    }
    QVERIFY(leftHalfWay > 0); // the kills did land inside the transaction
}

void TestDataFileKey::aKeyChangedByAnotherProcessIsToldNotTakenForDamage()
{
    StoreFixture f;
    fill(f, 2);
    f.store.locations.close();
    DataStore other(f.folders.data());
    QCOMPARE(other.locations.open(), NoError);
    QVERIFY(f.store.database().rekey(passwordKey(QStringLiteral("swordfish")), nullptr));

    LocationRecord r;
    auto cursor = other.locations.read(LocationsTable::K_Location);
    QVERIFY(!cursor.next(r));
    QCOMPARE(other.locations.lastErrorText(), keyChangedText());
    QVERIFY(!other.database().isDamaged(urlDataFile.alias));
    QCOMPARE(f.prompter.shown.size(), 1);
    QVERIFY(f.prompter.shown[0].text.contains(keyChangedText()));
}

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--rekey-and-die") == 0)
        return rekeyAndDie(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    QCoreApplication app(argc, argv);
    TestDataFileKey test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_data_file_key.moc"
