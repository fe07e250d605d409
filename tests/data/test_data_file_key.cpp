#include <dlfcn.h>

#include <csignal>
#include <cstring>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "data/database.h"
#include "data/setup_accept.h"
#include "data/start_up_check.h"
#include "support/dying_writes.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// While restricting, every write of the engine to any file counts, and the rename that
// lands the re-keyed copy too: a kill at a write stops before it, one at the rename just
// after it.
bool systemWritesCount = false;

int systemWritesLeft = 0;
int systemWritesDone = 0;

void countSystemWrite()
{
    if (!systemWritesCount)
        return;
    ++systemWritesDone;
    if (--systemWritesLeft == 0)
        std::raise(SIGKILL);
}

} // namespace

extern "C" int rename(const char* from, const char* to)
{
    static const auto real =
        reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    countSystemWrite();
    return result;
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset)
{
    countSystemWrite();
    static const auto real = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(
        dlsym(RTLD_NEXT, "pwrite64"));
    return real(fd, data, size, offset);
}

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

// The child: changes the restriction of the data file in `folder` as OK in Options does
// (`secure` on or off, `typed` the new password, "-" none), dying at write `killAt` (0:
// never), and prints how many writes it made. A restricted file is unlocked with "swordfish".
int setSecurityAndDie(const char* folder, const char* secure, const char* typed, int killAt)
{
    DataStore store(QString::fromLocal8Bit(folder));
    DataStore::install(&store);
    QString error;
    openDataFile(
        store.database(), [] { return std::optional<QString>("swordfish"); }, &error);
    loadSettings();
    StartupSettings edited = StartupSettings::current();
    edited.secure = static_cast<quint8>(std::atoi(secure));
    const QString password = std::strcmp(typed, "-") == 0 ? QString() : QString::fromUtf8(typed);
    systemWritesDone = 0;
    systemWritesLeft = killAt;
    systemWritesCount = true;
    const SetupResult result = acceptSetup(edited, password, store.database());
    systemWritesCount = false;
    std::printf("%d\n", systemWritesDone);
    return result == SetupResult::Saved ? 0 : 4;
}

// The settings stored in the data file in `folder` opened with `key`; nothing when it does
// not open with it.
std::optional<StartupSettings> settingsWith(const QString& folder, const QString& key)
{
    DataStore store(folder, key);
    if (store.configuration.open() != NoError)
        return std::nullopt;
    DataStore* const previous = DataStore::installedStore();
    DataStore::install(&store);
    StartupSettings::current() = {};
    loadSettings();
    DataStore::install(previous);
    return StartupSettings::current();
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

// The key of the data file in `folder` restricted with `password`, with the file's salt.
QString keyOfFile(const QString& folder, const QString& password)
{
    return filePasswordKey(Database(folder, QString()), password);
}

struct Child {
    int exitCode;
    bool killed;
    QString out;
};

Child runChild(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(60'000);
    return {child.exitCode(), child.exitStatus() == QProcess::CrashExit,
            QString::fromLatin1(child.readAllStandardOutput()).trimmed()};
}

Child runChild(const QString& folder, const QString& oldKey, const QString& newKey, int killAt)
{
    return runChild(
        {QStringLiteral("--rekey-and-die"), folder, oldKey, newKey, QString::number(killAt)});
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
    void aKillWhileChangingTheRestrictionLeavesOneKeyWithItsSettings_data();
    void aKillWhileChangingTheRestrictionLeavesOneKeyWithItsSettings();
    void aFileWithTheEarlierKeyMovesToTheDerivedOneWhenUnlocked();
    void aFileReplacedByAnotherProcessIsToldOnceAndOpenedAgain_data();
    void aFileReplacedByAnotherProcessIsToldOnceAndOpenedAgain();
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
    QCOMPARE(locationsWith(folder, keyOfFile(folder, "open sesame")), 3);
    QVERIFY(startupPasswordMatches(StartupSettings::current().password, "open sesame"));
    QVERIFY(!StartupSettings::current().password.contains("OPEN", Qt::CaseInsensitive));

    // Blank keeps the password and its key; a new one re-keys again.
    QCOMPARE(acceptSetup(StartupSettings::current(), QString(), db), SetupResult::Saved);
    QCOMPARE(locationsWith(folder, keyOfFile(folder, "open sesame")), 3);
    QCOMPARE(acceptSetup(StartupSettings::current(), QStringLiteral("swordfish"), db),
             SetupResult::Saved);
    QCOMPARE(locationsWith(folder, keyOfFile(folder, "open sesame")), -1);
    QCOMPARE(locationsWith(folder, keyOfFile(folder, "swordfish")), 3);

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
    QVERIFY(f.store.database().rekey(
        filePasswordKey(f.store.database(), QStringLiteral("swordfish")), nullptr));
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
    const QString newKey = keyOfFile(folder, QStringLiteral("swordfish"));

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
    QVERIFY(f.store.database().rekey(
        filePasswordKey(f.store.database(), QStringLiteral("swordfish")), nullptr));

    LocationRecord r;
    auto cursor = other.locations.read(LocationsTable::K_Location);
    QVERIFY(!cursor.next(r));
    QCOMPARE(other.locations.lastErrorText(), keyChangedText());
    QVERIFY(!other.database().isDamaged(urlDataFile.alias));
    QCOMPARE(f.prompter.shown.size(), 1);
    QVERIFY(f.prompter.shown[0].text.contains(keyChangedText()));
}

void TestDataFileKey::aKillWhileChangingTheRestrictionLeavesOneKeyWithItsSettings_data()
{
    QTest::addColumn<bool>("restrictedBefore"); // with "swordfish"
    QTest::addColumn<QString>("secure");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("newPassword"); // the file's new key; "" the owner password
    QTest::newRow("restricting") << false << "1"
                                 << "swordfish"
                                 << "swordfish";
    QTest::newRow("a new password") << true << "1"
                                    << "marlin"
                                    << "marlin";
    QTest::newRow("lifting the restriction") << true << "0"
                                             << "-"
                                             << "";
}

// A change of the restriction writes a re-keyed copy holding the new settings and renames it
// over the file: killed at its first, a middle or its last write (the rename), the file
// opens either with the old key and the old settings or with the new key and the new
// settings, and holds every location.
void TestDataFileKey::aKillWhileChangingTheRestrictionLeavesOneKeyWithItsSettings()
{
    QFETCH(bool, restrictedBefore);
    QFETCH(QString, secure);
    QFETCH(QString, typed);
    QFETCH(QString, newPassword);
    StoreFixture f;
    fill(f, 300);
    const QString folder = f.folders.data();
    if (restrictedBefore) {
        loadSettings();
        StartupSettings s = StartupSettings::current();
        s.secure = 1;
        QCOMPARE(acceptSetup(s, "swordfish", f.store.database()), SetupResult::Saved);
    }
    f.store.closeAll();
    QTemporaryDir pristine;
    QVERIFY(QFile::copy(folder + "/URLDATA.TPS", pristine.filePath("URLDATA.TPS")));
    const auto startOver = [&] {
        QDir(folder + "/.URLDATA.TPS.rekey").removeRecursively();
        QFile::remove(folder + "/URLDATA.TPS");
        QVERIFY(QFile::copy(pristine.filePath("URLDATA.TPS"), folder + "/URLDATA.TPS"));
    };
    const auto arguments = [&](int killAt) {
        return QStringList{"--set-security-and-die", folder, secure, typed,
                           QString::number(killAt)};
    };
    const auto keyOf = [&folder](const QString& password) {
        return password.isEmpty() ? ownerPassword() : keyOfFile(folder, password);
    };
    // The settings the file is found with are those of its key: the old or the new ones.
    const auto holdsTheSettingsOf = [](const std::optional<StartupSettings>& s, bool restricted,
                                       const QString& password) {
        return s && s->secure == (restricted ? 1 : 0) &&
               (password.isEmpty() ? s->password.isEmpty()
                                   : startupPasswordMatches(s->password, password));
    };
    const QString oldPassword = restrictedBefore ? QStringLiteral("swordfish") : QString();
    // Lifting keeps the stored password.
    const QString newStored = typed == "-" ? oldPassword : typed;

    const Child full = runChild(arguments(0));
    QCOMPARE(full.exitCode, 0);
    const int writes = full.out.toInt();
    QVERIFY2(writes > 10, qPrintable(full.out));
    QVERIFY(holdsTheSettingsOf(settingsWith(folder, keyOf(newPassword)), secure == "1", newStored));

    int killedOld = 0;
    int killedNew = 0;
    for (const int killAt : {1, 2, writes / 3, writes / 2, writes - 1, writes}) {
        startOver();
        const Child child = runChild(arguments(killAt));
        QVERIFY2(child.killed, qPrintable(QString::number(killAt)));
        const QString where = QStringLiteral("killed at write %1 of %2").arg(killAt).arg(writes);
        const std::optional<StartupSettings> withOld = settingsWith(folder, keyOf(oldPassword));
        if (withOld) {
            QVERIFY2(holdsTheSettingsOf(withOld, restrictedBefore, oldPassword), qPrintable(where));
            QVERIFY2(locationsWith(folder, keyOf(oldPassword)) == 300, qPrintable(where));
            ++killedOld;
            continue;
        }
        QVERIFY2(
            holdsTheSettingsOf(settingsWith(folder, keyOf(newPassword)), secure == "1", newStored),
            qPrintable(where));
        QVERIFY2(locationsWith(folder, keyOf(newPassword)) == 300, qPrintable(where));
        ++killedNew;
    }
    QVERIFY(killedOld > 0); // some kills landed before the copy was in place
    QVERIFY(killedNew > 0); // and some after
}

// The engine's own derivation over the text was the key before: such a file opens with
// its password once more and holds the derived key from then on.
void TestDataFileKey::aFileWithTheEarlierKeyMovesToTheDerivedOneWhenUnlocked()
{
    StoreFixture f;
    fill(f, 2);
    QVERIFY(f.store.database().rekey(earlierPasswordKey("swordfish"), nullptr));
    f.store.closeAll();
    const QString folder = f.folders.data();
    QVERIFY(!keyOfFile(folder, "swordfish").contains("SWORDFISH", Qt::CaseInsensitive));

    DataStore started(folder);
    answers = QStringList{"Swordfish"};
    QString error;
    QCOMPARE(openDataFile(started.database(), scriptedUser(), &error), DataFileOpen::Opened);
    started.closeAll();
    QCOMPARE(locationsWith(folder, earlierPasswordKey("swordfish")), -1);
    QCOMPARE(locationsWith(folder, keyOfFile(folder, "swordfish")), 2);
    QCOMPARE(locationsWith(folder, keyOfFile(folder, "swordfis")), -1);
}

void TestDataFileKey::aFileReplacedByAnotherProcessIsToldOnceAndOpenedAgain_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<ReplacedFile>("outcome");
    QTest::newRow("the password") << QStringList{"swordfish"} << ReplacedFile::Reopened;
    QTest::newRow("a wrong one") << QStringList{"sword"} << ReplacedFile::Refused;
    QTest::newRow("cancelled") << QStringList{} << ReplacedFile::Refused;
}

// Another connection restricts the file while this one has it open: a write here is refused
// rather than lost in the replaced file; the replacement is told once, and the file opened
// again with the password.
void TestDataFileKey::aFileReplacedByAnotherProcessIsToldOnceAndOpenedAgain()
{
    QFETCH(QStringList, typed);
    QFETCH(ReplacedFile, outcome);
    StoreFixture f;
    fill(f, 2);
    DataStore other(f.folders.data());
    QCOMPARE(other.locations.open(), NoError);
    QCOMPARE(other.configuration.open(), NoError);
    loadSettings();
    StartupSettings s = StartupSettings::current();
    s.secure = 1;
    QCOMPARE(acceptSetup(s, QStringLiteral("swordfish"), other.database()), SetupResult::Saved);

    Database& here = f.store.database();
    QVERIFY(here.mainFileReplaced());
    LocationRecord r;
    r.location = QStringLiteral("https://lost.example/");
    r.category = QStringLiteral("News");
    QVERIFY(f.store.locations.add(r) != NoError);
    f.prompter.shown.clear();

    answers = typed;
    QCOMPARE(followReplacedFile(here, scriptedUser()), outcome);
    QCOMPARE(f.prompter.shown.size(), 1);
    QVERIFY(f.prompter.shown[0].text.contains("opened again"));
    if (outcome == ReplacedFile::Reopened) {
        QCOMPARE(followReplacedFile(here, scriptedUser()), ReplacedFile::Unchanged);
        QCOMPARE(f.prompter.shown.size(), 1);
        QCOMPARE(f.store.locations.records(), 2);
        QCOMPARE(f.store.locations.add(r), NoError);
        QCOMPARE(locationsWith(f.folders.data(), keyOfFile(f.folders.data(), "swordfish")), 3);
    }
}

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--set-security-and-die") == 0)
        return setSecurityAndDie(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    if (argc == 6 && std::strcmp(argv[1], "--rekey-and-die") == 0)
        return rekeyAndDie(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    QCoreApplication app(argc, argv);
    TestDataFileKey test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_data_file_key.moc"
