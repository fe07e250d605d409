/*
 * Checks which folder dataDirOption takes from a command line. Each row of dataDir_data holds an
 * argument list, program name first, and the folder expected; QtTest runs dataDir once per row.
 */
#include <QTest>

#include "app/start_options.h"

using namespace corvalle;

class TestStartOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dataDir_data();
    void dataDir();
};

void TestStartOptions::dataDir_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");

    const QString program = QStringLiteral("corvalle");
    QTest::newRow("none") << QStringList{program} << QString();
    QTest::newRow("separate value")
        << QStringList{program, QStringLiteral("--data-dir"), QStringLiteral("/tmp/a b")}
        << QStringLiteral("/tmp/a b");
    QTest::newRow("joined value") << QStringList{program, QStringLiteral("--data-dir=rel/dir")}
                                  << QStringLiteral("rel/dir");
    // An empty value after the equals sign gives the same result as no option at all.
    QTest::newRow("joined blank value")
        << QStringList{program, QStringLiteral("--data-dir=")} << QString();
    // The joined and the separate form compete here: the later one wins, whichever way it is
    // written.
    QTest::newRow("last one counts")
        << QStringList{program, QStringLiteral("--data-dir=one"), QStringLiteral("--data-dir"),
                       QStringLiteral("two")}
        << QStringLiteral("two");
    QTest::newRow("missing value")
        << QStringList{program, QStringLiteral("--data-dir")} << QString();
    // The last argument only begins like the option. Matched by its prefix, it would come after
    // "d" and compete with it.
    QTest::newRow("other options around") << QStringList{program,
                                                         QStringLiteral("-style"),
                                                         QStringLiteral("fusion"),
                                                         QStringLiteral("--data-dir"),
                                                         QStringLiteral("d"),
                                                         QStringLiteral("--data-directory=x")}
                                          << QStringLiteral("d");
    // The only element stands in the program's place, so it is not read as an option.
    QTest::newRow("program name is no option")
        << QStringList{QStringLiteral("--data-dir=x")} << QString();
}

void TestStartOptions::dataDir()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QCOMPARE(dataDirOption(arguments), folder);
}

QTEST_GUILESS_MAIN(TestStartOptions)
#include "test_start_options.moc"
