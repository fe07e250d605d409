#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "data/core_dumps.h"
#include "data/paths.h"
#include "data/store.h"
#include "data/window_positions.h"

using namespace corvalle;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The child: turns core dumps off and prints the core limit and whether it may be dumped.
int reportCoreDumps()
{
    turnCoreDumpsOff();
    rlimit limit{};
    ::getrlimit(RLIMIT_CORE, &limit);
    std::printf("%llu %d\n", static_cast<unsigned long long>(limit.rlim_cur),
                ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
    return 0;
}

} // namespace

class TestPrivateFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A data folder made before files were kept private is narrowed when a program opens
    // it, and the files the engine makes later are private too, whatever the umask.
    void theDataFolderAndItsFilesAreTheUsersAlone()
    {
        QTemporaryDir parent;
        const QString folder = parent.filePath("data");
        QVERIFY(QDir().mkpath(folder + "/before-restore-1/data"));
        QFile old(folder + "/URLDATA.TPS-run");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ::chmod(QFile::encodeName(old.fileName()).constData(), 0644);
        const QString previous = QDir::currentPath();
        const mode_t mask = ::umask(022);

        QString error;
        QVERIFY2(enterFolder(folder, &error), qPrintable(error));
        {
            DataStore store(folder);
            QCOMPARE(store.locations.open(), NoError);
            QCOMPARE(store.categories.open(), NoError);
        }
        ::umask(mask);
        QDir::setCurrent(previous);
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(folder + "/before-restore-1"), mode_t(0700));
        QCOMPARE(modeOf(old.fileName()), mode_t(0600));
        QCOMPARE(modeOf(folder + "/URLDATA.TPS"), mode_t(0600));
        QCOMPARE(modeOf(folder + "/URL_C.TPS"), mode_t(0600));

        // A new data folder is made private with the folders made for it, and so is every
        // file the programs make in it: the engine's, the run marker and lock beside them,
        // the window places.
        const QString fresh = parent.filePath("new/corvalle");
        const mode_t usual = ::umask(022);
        QVERIFY(enterFolder(fresh, &error));
        {
            DataStore store(fresh);
            QCOMPARE(store.locations.open(), NoError);
            QCOMPARE(store.categories.open(), NoError);
            PositionStore(fresh + "/POSITION.INI").save("BrowseCORVAL", {1, 2, 300, 200, false});
            const QStringList files = QDir(fresh).entryList(QDir::Files | QDir::Hidden);
            QVERIFY(files.contains("URLDATA.TPS-run"));
            QVERIFY(files.contains("POSITION.INI"));
            for (const QString& name : files)
                QVERIFY2(modeOf(fresh + '/' + name) == 0600, qPrintable(name));
        }
        ::umask(usual);
        QDir::setCurrent(previous);
        QCOMPARE(modeOf(fresh), mode_t(0700));
        QCOMPARE(modeOf(parent.filePath("new")), mode_t(0700));
    }

    void coreDumpsAreTurnedOff()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--report-core-dumps"});
        QVERIFY(child.waitForFinished(30'000));
        QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), QString("0 0"));
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--report-core-dumps") == 0)
        return reportCoreDumps();
    QCoreApplication app(argc, argv);
    TestPrivateFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_private_files.moc"
