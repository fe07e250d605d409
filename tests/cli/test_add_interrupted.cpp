#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include "support/cli_runner.h"
#include "support/dying_writes.h"
#include "support/test_folders.h"

namespace {

const QString address = QStringLiteral("http://first.example/");

// The child: adds a location under a category not yet stored, dying at write `killAt`
// (0: never), and prints how many writes it made.
int addAndDie(int killAt)
{
    dieAtWrite(killAt);
    const CliRun run = cli({QStringLiteral("add"), address, QStringLiteral("--category"),
                            QStringLiteral("Reading"), QStringLiteral("--create-category")});
    std::printf("%d\n", writesDone());
    return run.code;
}

QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// A location filed under a category it adds is stored with its category or not at all,
// wherever the run is killed.
class TestAddInterrupted : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedAddLeavesBothOrNeither()
    {
        // Each run starts from a store that holds one other category.
        const auto runChild = [](int killAt) {
            QProcess child; // it finds the folders through the environment
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--add-and-die"), QString::number(killAt)});
            child.waitForFinished(60000);
            return std::pair{child.exitStatus() == QProcess::CrashExit,
                             QString::fromLatin1(child.readAllStandardOutput()).trimmed()};
        };
        const QStringList addOther{QStringLiteral("categories"), QStringLiteral("add"),
                                   QStringLiteral("Other")};
        int writes = 0;
        {
            TestFolders folders;
            QCOMPARE(cli(addOther).code, 0);
            const auto [killed, out] = runChild(0);
            QVERIFY(!killed);
            writes = out.toInt();
            QVERIFY2(writes > 1, qPrintable(out));
        }
        for (int killAt = 1; killAt <= writes; ++killAt) {
            TestFolders folders;
            QCOMPARE(cli(addOther).code, 0);
            const auto [killed, out] = runChild(killAt);
            QVERIFY2(killed, qPrintable(QStringLiteral("write %1: %2").arg(killAt).arg(out)));
            const QStringList categories =
                lines(cli({QStringLiteral("categories"), QStringLiteral("list")}).out);
            const QStringList stored = lines(cli({QStringLiteral("list")}).out);
            const bool both = categories == QStringList({"Other", "Reading"}) &&
                              stored.size() == 1 && stored[0].startsWith(address);
            const bool neither = categories == QStringList({"Other"}) && stored.isEmpty();
            QVERIFY2(both || neither, qPrintable(QStringLiteral("write %1: %2 | %3")
                                                     .arg(killAt)
                                                     .arg(categories.join(QLatin1Char(',')),
                                                          stored.join(QLatin1Char(',')))));
        }
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--add-and-die") == 0) {
        QCoreApplication app(argc, argv);
        return addAndDie(std::atoi(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestAddInterrupted test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_add_interrupted.moc"
