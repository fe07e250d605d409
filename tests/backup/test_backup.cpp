/*
 * Runs backUp, restoreBackup and reopenAfterRestore on the files of a StoreFixture, with stores
 * that are sound, damaged, protected by a password or being written to. The tests keep their
 * backups under temporary folders and judge the outcome by the error text, the number of locations
 * and the files on disk. Where a test goes on to count the locations after a restore,
 * reopenAfterRestore comes first, to bring the store back into use. The refusal tests take a
 * snapshot with currentFiles beforehand, to show what a refused restore leaves behind.
 */
#include <atomic>
#include <thread>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include "backup/back_up.h"
#include "backup/backup_manifest.h"
#include "backup/restore_backup.h"
#include "data/ini_file.h"
#include "data/paths.h"
#include "data/start_up_check.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// A file that cannot be opened gives empty bytes, just as an empty one does, and so does a folder.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything a restore may change, as bytes.
QMap<QString, QByteArray> currentFiles(const TestFolders& folders)
{
    QMap<QString, QByteArray> files;
    // The full path is the key, so files of the same name in the two folders stay apart. A
    // subfolder enters with its name and no content, which is enough to notice a folder that a
    // restore has added.
    for (const QString& folder : {folders.data(), folders.config()})
        for (const QString& name :
             QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            files[folder + '/' + name] = contentOf(folder + '/' + name);
    return files;
}

// Opens the table first, as the store may have been closed. A table that does not open gives -1,
// which cannot be mistaken for an empty one.
qint64 locationsIn(DataStore& store)
{
    return store.locations.open() == NoError ? store.locations.records() : -1;
}

// Raw lines and not values read through IniFile, so that a key written twice shows as two lines.
QStringList manifestLines(const QString& folder)
{
    return QString::fromUtf8(contentOf(folder + "/CORVALLE-BACKUP.INI")).split('\n');
}

} // namespace

// The tests each build a fixture of their own, so none depends on what another left. One with a
// _data twin runs once per row of it.
class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restoreBringsBackTheFilesAndKeepsTheReplacedOnes();
    void aRestrictedFileIsCopiedWithItsKey();
    void aFolderThatIsNotABackupIsRefused_data();
    void aFolderThatIsNotABackupIsRefused();
    void aDamagedOrForeignBackupIsRefusedTheDataUnchanged_data();
    void aDamagedOrForeignBackupIsRefusedTheDataUnchanged();
    void backupsOfOneMinuteGetANumber();
    void restoreWaitsForOtherProcessesToLetGo();
    void aBackupTakenWhileAnotherConnectionWritesIsSound();
    void backupIntoAFolderInUseIsRefused();
};

// Two locations are backed up and a third is added afterwards, so the store counts 2 after the
// first restore and 3 again once the files set aside are restored in their turn.
void TestBackup::restoreBringsBackTheFilesAndKeepsTheReplacedOnes()
{
    StoreFixture f;
    f.addCategory("News");
    f.addLocation("https://a.example/", "News");
    f.addLocation("https://b.example/", "News");
    IniFile(f.folders.dataFile("POSITION.INI")).setValue("Main", "XPos", "10");
    IniFile(corvalIniPath()).setValue("Export", "Name", "before.htm");
    QTemporaryDir target;
    const QString backup = target.path() + "/2026-01-02-0304";

    QString error;
    QVERIFY2(backUp(f.store, backup, &error), qPrintable(error));
    // With "=" after it, a name matches only as a key, and the count of 1 asks that the file be
    // listed, and listed once.
    const QStringList manifest = manifestLines(backup);
    for (const char* name :
         {"URLDATA.TPS", "URL_C.TPS", "URL_H.TPS", "URL_Y.TPS", "POSITION.INI", "CORVAL.INI"})
        QVERIFY2(manifest.filter(QString(name) + '=').size() == 1, name);

    f.addLocation("https://c.example/", "News");
    IniFile(f.folders.dataFile("POSITION.INI")).setValue("Main", "XPos", "99");
    IniFile(corvalIniPath()).setValue("Export", "Name", "after.htm");
    IniFile(winIniPath()).setValue("Settings", "NoTray", "1"); // not in the backup

    QString aside;
    QVERIFY2(restoreBackup(f.store, backup, &aside, &error), qPrintable(error));
    // The callback is where a password would come from. It gives none here, so the restored file
    // has to open without one.
    QVERIFY(reopenAfterRestore(f.store, [] { return std::optional<QString>(); }));
    QCOMPARE(locationsIn(f.store), 2);
    QCOMPARE(IniFile(f.folders.dataFile("POSITION.INI")).value("Main", "XPos"), "10");
    QCOMPARE(IniFile(corvalIniPath()).value("Export", "Name"), "before.htm");
    // A restore brings back the set of files and not only their contents: WIN.INI came after the
    // backup, so it goes.
    QVERIFY(!QFile::exists(winIniPath()));

    // The replaced files are a backup of their own.
    QVERIFY(aside.startsWith(f.folders.data() + "/before-restore-"));
    BackupManifest replaced;
    QVERIFY2(BackupManifest::read(aside, &replaced, &error), qPrintable(error));
    // The file that the restore took away is listed among those set aside, so the second restore
    // can bring it back.
    QVERIFY(replaced.configFiles.contains("WIN.INI"));
    QVERIFY2(restoreBackup(f.store, aside, &aside, &error), qPrintable(error));
    QVERIFY(reopenAfterRestore(f.store, [] { return std::optional<QString>(); }));
    QCOMPARE(locationsIn(f.store), 3);
    QCOMPARE(IniFile(winIniPath()).value("Settings", "NoTray"), "1");
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestBackup::aRestrictedFileIsCopiedWithItsKey()
{
    StoreFixture f;
    f.addCategory("News");
    f.addLocation("https://a.example/", "News");
    // The key is changed before the backup, so the copy is written under the key made from
    // "secret" and not the owner's.
    QVERIFY(f.store.database().rekey(filePasswordKey(f.store.database(), "secret"), nullptr));
    QTemporaryDir target;
    QString error;
    QVERIFY2(backUp(f.store, target.path() + "/b", &error), qPrintable(error));

    // The owner's key must fail on the copy. keyRefused tells that failure from other file errors,
    // and the same Database object can attach once it has the right key.
    Database copy(backupDataFolder(target.path() + "/b"), ownerPassword());
    QCOMPARE(copy.attach(urlDataFile, &error), FileSystemError);
    QVERIFY(copy.keyRefused());
    copy.setKey(filePasswordKey(copy, "secret"));
    QCOMPARE(copy.attach(urlDataFile, &error), NoError);

    // The restore checks that the copy opens: without its password it is refused; with it,
    // the restored file opens with the key it was checked with, asking no more.
    QString aside;
    // The current file goes back to the owner's key, so that its key no longer fits the backup and
    // the restore depends on a password being given.
    QVERIFY(f.store.database().rekey(ownerPassword(), nullptr));
    QVERIFY(!restoreBackup(f.store, target.path() + "/b", &aside, &error));
    QVERIFY2(error.contains("its password was not given"), qPrintable(error));
    QVERIFY(reopenAfterRestore(f.store, [] { return std::optional<QString>(); }));
    // The password is given in capitals although the file was keyed with "secret": the case of its
    // letters must not matter.
    QVERIFY2(restoreBackup(f.store, target.path() + "/b", &aside, &error,
                           [] { return std::optional<QString>("SECRET"); }),
             qPrintable(error));
    QVERIFY(reopenAfterRestore(f.store, [] { return std::optional<QString>(); }));
    QCOMPARE(locationsIn(f.store), 1);
}

// `damage` picks the branch that spoils the folder; `reason` is the part of the message that
// follows the folder's name and the colon.
void TestBackup::aFolderThatIsNotABackupIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("an empty folder") << "empty"
                                     << "it holds no CORVALLE-BACKUP.INI";
    QTest::newRow("another program's list") << "foreign"
                                            << "its CORVALLE-BACKUP.INI is not one of Corvalle's";
    QTest::newRow("a file missing") << "missing"
                                    << "URL_C.TPS is missing or incomplete";
    QTest::newRow("a file cut short") << "cut"
                                      << "URLDATA.TPS is missing or incomplete";
    QTest::newRow("a name outside it") << "outside"
                                       << "its list names a file outside it (..)";
}

void TestBackup::aFolderThatIsNotABackupIsRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    StoreFixture f;
    f.addCategory("News");
    IniFile(corvalIniPath()).setValue("Export", "Name", "x.htm");
    QTemporaryDir target;
    const QString folder = target.path() + "/b";
    QString error;
    if (damage == "empty") {
        QVERIFY(QDir().mkpath(folder));
    } else {
        // All but the empty folder start as a real backup with one thing spoiled, so the refusal
        // can be put down to that alone.
        QVERIFY(backUp(f.store, folder, &error));
        const QString manifest = folder + "/CORVALLE-BACKUP.INI";
        // The last branch lists ".." as a data file, a name that would lead from the backup's
        // folder to its parent.
        if (damage == "foreign")
            IniFile(manifest).setValue("Backup", "Program", "Other");
        else if (damage == "missing")
            QVERIFY(QFile::remove(backupDataFolder(folder) + "/URL_C.TPS"));
        else if (damage == "cut")
            QVERIFY(QFile::resize(backupDataFolder(folder) + "/URLDATA.TPS", 1024));
        else
            IniFile(manifest).setValue("Data", "..", "0");
    }
    // Taken after the backup and the damage, so that only the restore can make a difference.
    const QMap<QString, QByteArray> before = currentFiles(f.folders);

    QString aside;
    QVERIFY(!restoreBackup(f.store, folder, &aside, &error));
    // The whole message is compared, for example "<folder> is not a Corvalle backup: URL_C.TPS is
    // missing or incomplete."
    QCOMPARE(error, QStringLiteral("%1 is not a Corvalle backup: %2.").arg(folder, reason));
    QCOMPARE(currentFiles(f.folders), before);
    // No folder of replaced files is reported, as nothing was replaced.
    QVERIFY(aside.isEmpty());
}

void TestBackup::aDamagedOrForeignBackupIsRefusedTheDataUnchanged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("8 KiB zeroed inside") << "zeroed"
                                         << "URLDATA.TPS is damaged (it differs from what the "
                                            "backup recorded)";
    QTest::newRow("zeroed, its sums recorded again") << "zeroed, sums again"
                                                     << "its URLDATA.TPS is damaged";
    QTest::newRow("random bytes of the right size") << "random"
                                                    << "does not open";
    QTest::newRow("another program's database") << "plain"
                                                << "does not open";
    QTest::newRow("a side file damaged") << "side file"
                                         << "its URL_C.TPS is damaged";
}

// Each passes the manifest's sizes; the copy's check finds what is wrong before any current
// file is touched.
void TestBackup::aDamagedOrForeignBackupIsRefusedTheDataUnchanged()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    StoreFixture f;
    f.addCategory("News");
    // These 200 and the one added after the backup make the 201 expected at the end; a restore
    // that had gone through would leave 200.
    for (int i = 0; i < 200; ++i)
        f.addLocation(QStringLiteral("https://example.org/%1").arg(i), "News");
    QTemporaryDir target;
    const QString folder = target.path() + "/b";
    QString error;
    QVERIFY(backUp(f.store, folder, &error));
    f.addLocation("https://after.example/", "News");
    const QString name = damage == "side file" ? "URL_C.TPS" : "URLDATA.TPS";
    const QString file = backupDataFolder(folder) + '/' + name;
    const qint64 size = QFileInfo(file).size();
    QFile copy(file);
    QVERIFY(copy.open(QIODevice::ReadWrite));
    if (damage.startsWith("zeroed")) {
        // The zeros start in the middle and leave the beginning of the file alone, so the expected
        // complaint is that it is damaged and not, as with random bytes, that it does not open.
        copy.seek(size / 2);
        copy.write(QByteArray(8192, '\0'));
    } else if (damage == "side file") {
        copy.seek(size - 1024); // a page of the categories' index
        copy.write(QByteArray(1024, '\x7f'));
    } else if (damage == "random") {
        // Four hex digits are written for every four bytes, so the size stays the same, and the
        // product makes them the same on each run. For i = 4 it is 0x78dde6c4 in 32 bits, which
        // writes "78dd"; for i = 0 the padding gives "ffff".
        for (qint64 i = 0; i < size; i += 4)
            copy.write(
                QByteArray::number(quint32(i * 2654435761u), 16).rightJustified(8, 'f').left(4));
    } else {
        // A database made by plain SQLite, without a key, takes the file's place. The copy is
        // closed first because the file is removed and made anew under its name.
        sqlite3* other = nullptr;
        copy.close();
        QFile::remove(file);
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_exec(other, "CREATE TABLE notes(text); INSERT INTO notes VALUES('x')", nullptr,
                     nullptr, nullptr);
        sqlite3_close(other);
    }
    // Closing flushes what was written, so that the size and sum below are those of the finished
    // file.
    copy.close();
    // In all cases but "zeroed" the size and sum are recorded again as "size sum", so the manifest
    // agrees with the spoiled file and only opening and checking the copy can find the damage.
    // "zeroed" keeps the old entry and is caught by its sum.
    if (damage != "zeroed") {
        IniFile manifest(folder + "/CORVALLE-BACKUP.INI");
        manifest.setValue("Data", name,
                          QString::number(QFileInfo(file).size()) + ' ' + fileSum(file));
    }
    // Closed before the snapshot, so that closing the store cannot itself change the files between
    // the two comparisons.
    f.store.closeAll();
    const QMap<QString, QByteArray> before = currentFiles(f.folders);

    QString aside;
    QVERIFY(!restoreBackup(f.store, folder, &aside, &error));
    QVERIFY2(error.startsWith(folder + " cannot be restored: "), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(error.endsWith("The current files are as they were."));
    QCOMPARE(currentFiles(f.folders), before);
    QVERIFY(aside.isEmpty());
    // The restore's working folder lies beside the data folder, where currentFiles does not look:
    // for /x/data it would be /x/.data.restore. It must be gone after a refusal too.
    const QFileInfo data(f.folders.data());
    QVERIFY(!QFileInfo::exists(data.absolutePath() + "/." + data.fileName() + ".restore"));
    QVERIFY(reopenAfterRestore(f.store, [] { return std::optional<QString>(); }));
    QCOMPARE(locationsIn(f.store), 201);
}

void TestBackup::backupsOfOneMinuteGetANumber()
{
    StoreFixture f;
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    // Moves the home folder into a temporary one, so that the default backups land there. The
    // guard puts the old value back even when a check fails and leaves the test early.
    qputenv("HOME", home.path().toLocal8Bit());
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", previousHome); });
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6));
    const QString first = home.path() + "/corvalle-backups/2026-03-04-0506";
    QString error;
    // A name counts as taken once its folder exists, so each round has to make its backup before
    // the next name is asked for: 0506, then 0506-2, then 0506-3.
    for (const QString& expected : {first, first + "-2", first + "-3"}) {
        QCOMPARE(defaultBackupFolder(when), expected);
        QVERIFY2(backUp(f.store, defaultBackupFolder(when), &error), qPrintable(error));
        // The mask 0x0077 covers the rights of the group and of others; none of them may be set.
        QCOMPARE(QFileInfo(expected).permissions() & 0x0077, QFile::Permissions());
    }
    // Qt reports the current user's rights beside the owner's, so reading and writing for the
    // owner alone come out as four flags.
    QCOMPARE(QFile(backupDataFolder(first) + "/URLDATA.TPS").permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

void TestBackup::restoreWaitsForOtherProcessesToLetGo()
{
    StoreFixture f;
    QTemporaryDir target;
    QString error;
    QVERIFY(backUp(f.store, target.path() + "/b", &error));
    // A second store on the same folder, within this process, plays the other program; one open
    // table is enough for the data to be in use.
    auto other = std::make_unique<DataStore>(f.folders.data());
    QCOMPARE(other->configuration.open(), NoError);
    const QMap<QString, QByteArray> before = currentFiles(f.folders);

    QString aside;
    QVERIFY(!restoreBackup(f.store, target.path() + "/b", &aside, &error));
    QVERIFY2(error.contains("open in another Corvalle program"), qPrintable(error));
    // Compares names and not bytes: the refused attempt may neither add a file nor take one away.
    QCOMPARE(currentFiles(f.folders).keys(), before.keys());
    // Destroying the second store lets go of the files, and the same restore then goes through.
    other.reset();
    QVERIFY2(restoreBackup(f.store, target.path() + "/b", &aside, &error), qPrintable(error));
}

// Another connection adds locations, each in a transaction of its own, all through the
// backup: every copy is a sound file holding a whole number of those additions.
void TestBackup::aBackupTakenWhileAnotherConnectionWritesIsSound()
{
    StoreFixture f;
    f.addCategory("News");
    f.store.locations.close();
    std::atomic<int> added{0};
    std::atomic<bool> stop{false};
    // A check that fails returns from the middle of the test, and a std::thread destroyed while
    // still joinable ends the program. Joining in the destructor prevents that, provided `stop` is
    // set first; stopWriting is declared after the writer, so it runs before it.
    struct Joined : std::thread {
        using std::thread::thread;
        ~Joined() { join(); }
    };
    // The thread opens a store of its own, so no connection is shared between threads.
    Joined writer([&] {
        DataStore other(f.folders.data());
        other.locations.open();
        other.categories.open();
        // The limit ends the loop even if nobody asks it to stop. An addition that fails is not
        // counted, and the loop goes on with the next one.
        for (int i = 0; !stop && i < 5000; ++i) {
            LocationRecord r;
            r.location = QStringLiteral("https://example.org/%1").arg(i);
            r.category = QStringLiteral("News");
            if (other.locations.add(r) == NoError)
                ++added;
        }
    });
    const auto stopWriting = qScopeGuard([&] { stop = true; }); // before the join
    QTemporaryDir target;
    QList<qint64> counts;
    // Waits for 20 additions, so that the writer is known to be running and the first copy cannot
    // be empty.
    while (added < 20)
        QThread::msleep(5);
    for (int i = 0; i < 5; ++i) {
        const QString folder = target.path() + '/' + QString::number(i);
        QString error;
        QVERIFY2(backUp(f.store, folder, &error), qPrintable(error));
        DataStore copy(backupDataFolder(folder));
        QCOMPARE(copy.locations.open(), NoError);
        // SQLite answers quick_check with the single row "ok" when it finds nothing wrong.
        auto check = copy.database().statement("PRAGMA quick_check");
        QCOMPARE(check->step(), SQLITE_ROW);
        QCOMPARE(check->text(0), QStringLiteral("ok"));
        counts << copy.locations.records();
    }
    QVERIFY(counts.first() > 0);
    // The writer may still be adding, so the total can be ahead of the last copy. As it never
    // deletes, a later copy cannot hold fewer locations than an earlier one.
    QVERIFY(counts.last() <= added);
    QVERIFY(std::is_sorted(counts.begin(), counts.end()));
    QVERIFY(f.prompter.shown.isEmpty());
}

void TestBackup::backupIntoAFolderInUseIsRefused()
{
    StoreFixture f;
    QTemporaryDir target;
    QFile notes(target.path() + "/notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    QString error;
    QVERIFY(!backUp(f.store, target.path(), &error));
    QCOMPARE(error, QStringLiteral("%1 is not empty: choose a new or empty folder for the backup.")
                        .arg(target.path()));
    // The refusal comes before anything is written: the user's file is still there and nothing has
    // joined it.
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"notes.txt"});
    // Only the end of the path is compared, as the beginning depends on the home folder of the
    // user running the test.
    QVERIFY(defaultBackupFolder(QDateTime(QDate(2026, 3, 4), QTime(5, 6)))
                .endsWith("/corvalle-backups/2026-03-04-0506"));
}

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
