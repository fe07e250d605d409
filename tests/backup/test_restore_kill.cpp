#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "backup/back_up.h"
#include "backup/restore_backup.h"
#include "data/ini_file.h"
#include "data/settings.h"
#include "support/store_fixture.h"

using namespace corvalle;

// In the child, every rename and every flush to disk of the restore counts as a write; the
// child dies at the chosen one, as a crash or a power cut would stop it.
namespace {
bool counting = false;
int killAtWrite = 0; // 0: never
int writesDone = 0;

void countWrite()
{
    if (counting && ++writesDone == killAtWrite)
        std::raise(SIGKILL);
}
} // namespace

extern "C" int rename(const char* from, const char* to)
{
    countWrite();
    static const auto real =
        reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" int fsync(int fd)
{
    countWrite();
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace {

constexpr int currentLocations = 120;
constexpr int backedUpLocations = 80;

// The child: restores `backup` into the data folder `folder`, dying at write `killAt`
// (0: never), and prints how many writes the restore made.
int restoreAndDie(const char* folder, const char* backup, int killAt)
{
    DataStore store(QString::fromLocal8Bit(folder));
    writesDone = 0;
    killAtWrite = killAt;
    counting = true;
    QString aside;
    QString error;
    const bool done = restoreBackup(store, QString::fromLocal8Bit(backup), &aside, &error);
    counting = false;
    std::printf("%d\n", writesDone);
    return done ? 0 : 4;
}

struct Child {
    bool killed;
    int exitCode;
    QString out;
};

Child runChild(const QString& folder, const QString& backup, int killAt)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--restore-and-die"), folder, backup, QString::number(killAt)});
    child.waitForFinished(60'000);
    return {child.exitStatus() == QProcess::CrashExit, child.exitCode(),
            QString::fromLatin1(child.readAllStandardOutput()).trimmed()};
}

void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(from + '/' + name, to + '/' + name);
}

// The locations the data folder holds and the export name CORVAL.INI holds, after the next
// start has finished what the killed restore left; -1 when the files do not open soundly.
QPair<int, QString> stateAfterStart(const TestFolders& folders, InterruptedRestore* told)
{
    *told = finishInterruptedRestore(folders.data());
    DataStore store(folders.data());
    if (store.locations.open() != NoError || store.categories.open() != NoError)
        return {-1, {}};
    auto check = store.database().statement(QStringLiteral("PRAGMA integrity_check"));
    if (check->step() != 100 || check->text(0) != QLatin1String("ok"))
        return {-1, {}};
    int rows = int(store.locations.records());
    LocationRecord r;
    int read = 0;
    auto cursor = store.locations.read(LocationsTable::K_Location);
    while (cursor.next(r))
        ++read;
    if (read != rows)
        rows = -1;
    return {rows, IniFile(corvalIniPath()).value("Export", "Name")};
}

} // namespace

class TestRestoreKill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aKilledRestoreLeavesOneWholeStateAtTheNextStart();
};

// Killed at its first, a middle and its last writes and every few between: the next start
// finds either the current files or the backup's, each whole, with the settings of the same.
void TestRestoreKill::aKilledRestoreLeavesOneWholeStateAtTheNextStart()
{
    StoreFixture f;
    f.addCategory("News");
    for (int i = 0; i < backedUpLocations; ++i)
        f.addLocation(QStringLiteral("https://example.org/%1").arg(i), "News");
    IniFile(corvalIniPath()).setValue("Export", "Name", "backed-up.htm");
    QTemporaryDir target;
    const QString backup = target.path() + "/b";
    QString error;
    QVERIFY2(backUp(f.store, backup, &error), qPrintable(error));
    for (int i = backedUpLocations; i < currentLocations; ++i)
        f.addLocation(QStringLiteral("https://example.org/%1").arg(i), "News");
    IniFile(corvalIniPath()).setValue("Export", "Name", "current.htm");
    f.store.closeAll();
    const QString pristineData = target.path() + "/data";
    const QString pristineConfig = target.path() + "/config";
    copyFolder(f.folders.data(), pristineData);
    copyFolder(f.folders.config(), pristineConfig);
    const auto startOver = [&] {
        copyFolder(pristineData, f.folders.data());
        copyFolder(pristineConfig, f.folders.config());
    };

    const Child full = runChild(f.folders.data(), backup, 0);
    QCOMPARE(full.exitCode, 0);
    const int writes = full.out.toInt();
    QVERIFY2(writes > 8, qPrintable(full.out));
    InterruptedRestore told;
    QCOMPARE(stateAfterStart(f.folders, &told),
             qMakePair(backedUpLocations, QString("backed-up.htm")));
    QCOMPARE(told, InterruptedRestore::None);

    QSet<int> seen;
    QSet<int> toldOf;
    for (int killAt = 1; killAt <= writes; killAt += killAt < 4 || killAt > writes - 4 ? 1 : 3) {
        startOver();
        const Child child = runChild(f.folders.data(), backup, killAt);
        QVERIFY2(child.killed, qPrintable(QString::number(killAt)));
        const auto [rows, exportName] = stateAfterStart(f.folders, &told);
        const bool current = rows == currentLocations && exportName == "current.htm";
        const bool restored = rows == backedUpLocations && exportName == "backed-up.htm";
        QVERIFY2(current || restored, qPrintable(QStringLiteral("killed at write %1 of %2: %3 "
                                                                "locations, %4")
                                                     .arg(killAt)
                                                     .arg(writes)
                                                     .arg(rows)
                                                     .arg(exportName)));
        // The start tells which: a swap completed, a restore undone, or nothing left to do
        // (killed before the staging began, or after the swap had ended).
        QVERIFY2(told != InterruptedRestore::Failed, qPrintable(QString::number(killAt)));
        QVERIFY2(restored ? told != InterruptedRestore::Undone
                          : told != InterruptedRestore::Completed,
                 qPrintable(QString::number(killAt)));
        seen.insert(restored ? 1 : 0);
        toldOf.insert(int(told));
        QVERIFY(!QFileInfo::exists(QFileInfo(f.folders.data()).absolutePath() + "/." +
                                   QFileInfo(f.folders.data()).fileName() + ".restore"));
    }
    QCOMPARE(seen.size(), 2); // some kills left the current files, some the backup's
    QVERIFY(toldOf.contains(int(InterruptedRestore::Undone)));
    QVERIFY(toldOf.contains(int(InterruptedRestore::Completed)));
}

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--restore-and-die") == 0)
        return restoreAndDie(argv[2], argv[3], std::atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestRestoreKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_restore_kill.moc"
