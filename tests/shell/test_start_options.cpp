/*
 * Checks how parseStartOptions turns a list of arguments into a data folder, the help and version
 * switches and a problem text. A row of parse_data holds one command line with the expected
 * fields, and parse compares them one by one. It then checks that answersOnly() agrees with those
 * fields. No window is involved, so the test runs without a GUI application.
 */
#include <QTest>

#include "shell/start_options.h"

using namespace corvalle;

class TestStartOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
};

void TestStartOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("problem");

    const QString program = QStringLiteral("corvalle");
    // Shared by the three rows where the folder is blank or missing: they must give the same
    // message and leave the folder empty.
    const QString noFolder = QStringLiteral("--data-dir needs a folder");
    QTest::newRow("none") << QStringList{program} << QString() << false << false << QString();
    // The arguments are already split, so a space inside the folder name must come through whole.
    QTest::newRow("separate value")
        << QStringList{program, QStringLiteral("--data-dir"), QStringLiteral("/tmp/a b")}
        << QStringLiteral("/tmp/a b") << false << false << QString();
    QTest::newRow("joined value") << QStringList{program, QStringLiteral("--data-dir=rel/dir")}
                                  << QStringLiteral("rel/dir") << false << false << QString();
    QTest::newRow("joined blank value") << QStringList{program, QStringLiteral("--data-dir=")}
                                        << QString() << false << false << noFolder;
    QTest::newRow("separate blank value")
        << QStringList{program, QStringLiteral("--data-dir"), QString()} << QString() << false
        << false << noFolder;
    QTest::newRow("missing value") << QStringList{program, QStringLiteral("--data-dir")}
                                   << QString() << false << false << noFolder;
    // Mixes both spellings to show that they set the same field: "one" is replaced by the later
    // "two".
    QTest::newRow("last one counts")
        << QStringList{program, QStringLiteral("--data-dir=one"), QStringLiteral("--data-dir"),
                       QStringLiteral("two")}
        << QStringLiteral("two") << false << false << QString();
    // Options meant for others pass without a problem text. "--data-directory=x" begins with the
    // same letters as "--data-dir" and comes last, so a match on the prefix alone would replace
    // "d".
    QTest::newRow("other options around") << QStringList{program,
                                                         QStringLiteral("-style"),
                                                         QStringLiteral("fusion"),
                                                         QStringLiteral("--data-dir"),
                                                         QStringLiteral("d"),
                                                         QStringLiteral("--data-directory=x")}
                                          << QStringLiteral("d") << false << false << QString();
    // The first element is the program's name and is skipped, even when it looks like an option.
    QTest::newRow("program name is no option")
        << QStringList{QStringLiteral("--data-dir=x")} << QString() << false << false << QString();
    QTest::newRow("help") << QStringList{program, QStringLiteral("--help")} << QString() << true
                          << false << QString();
    QTest::newRow("short help") << QStringList{program, QStringLiteral("-h")} << QString() << true
                                << false << QString();
    QTest::newRow("version") << QStringList{program, QStringLiteral("--version")} << QString()
                             << false << true << QString();
}

void TestStartOptions::parse()
{
    QFETCH(QStringList, arguments);
    const StartOptions options = parseStartOptions(arguments);
    QTEST(options.dataDir, "folder");
    QTEST(options.help, "help");
    QTEST(options.version, "version");
    QTEST(options.problem, "problem");
    QFETCH(QString, problem);
    QFETCH(bool, help);
    QFETCH(bool, version);
    // Help, version or a problem is enough on its own: the "missing value" row has both switches
    // false but a problem text, so true is expected, while "none" expects false.
    QCOMPARE(options.answersOnly(), help || version || !problem.isEmpty());
}

QTEST_GUILESS_MAIN(TestStartOptions)
#include "test_start_options.moc"
