/*
 * Checks how a piece of text is classified as an address, document, program or missing target, and
 * how programs are started from it, using real files in a temporary folder. initTestCase() makes
 * the files and turns that folder into the current one, so data rows can name them in full through
 * path() or by bare name. Tests that start a program use a recorder script that writes what it
 * received to a file, then poll that file, because the script runs as a separate process.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "data/shell.h"

using namespace corvalle;

Q_DECLARE_METATYPE(corvalle::ShellTarget::Kind)

class TestShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void classify_data();
    void classify();
    void missingTargetsAreNotStarted_data();
    void missingTargetsAreNotStarted();
    void programGetsItsParametersAndFolder();
    void createProcessSplitsTheCommandLine();
    void createProcessFailsWithoutAProgram_data();
    void createProcessFailsWithoutAProgram();

private:
    // Only composes the name, so it serves equally for files that are meant to be missing.
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // A shell script that writes its arguments and working folder, one a line, to `output`.
    QString writeRecorder(const QString& name, const QString& output) const;
    // Gives an empty list while the file cannot be opened, which lets a polling comparison retry
    // until the recorder has finished.
    static QStringList lines(const QString& file);

    QTemporaryDir dir_;
    QString previousCurrent_;
};

void TestShell::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Has to be read before setCurrent() below replaces it.
    previousCurrent_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    // The second name holds a colon, so it could be taken for an address with the scheme "notes";
    // it must exist for the classify row that expects a document.
    for (const QString& name : {QStringLiteral("readme.txt"), QStringLiteral("notes:1.txt")}) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
    writeRecorder(QStringLiteral("tool.sh"), path(QStringLiteral("unused.txt")));
}

void TestShell::cleanupTestCase()
{
    // Leaves the temporary folder before dir_ is destroyed and removes it.
    QDir::setCurrent(previousCurrent_);
}

QString TestShell::writeRecorder(const QString& name, const QString& output) const
{
    QFile script(path(name));
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // printf repeats its format for each argument, and pwd adds the working folder as the last
    // line. The output goes to a ".part" file that is renamed when complete, so a polling test
    // cannot read a half-written result. arg() replaces the three %1 marks and leaves %s alone.
    script.write(QStringLiteral("#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd; } > '%1.part'\n"
                                "mv '%1.part' '%1'\n")
                     .arg(output)
                     .toUtf8());
    // Without the execute permission the script could not be started and would not classify as a
    // program.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return script.fileName();
}

QStringList TestShell::lines(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Dropping empty parts removes the one after the final newline: "a\nb c\n/dir\n" gives three
    // entries, not four.
    return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestShell::classify_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ShellTarget::Kind>("kind");
    QTest::addColumn<QString>("target");

    // An address is expected back unchanged as the target, including the blank in the first row.
    const auto address = [](const char* row, const char* text) {
        QTest::newRow(row) << QString::fromUtf8(text) << ShellTarget::Address
                           << QString::fromUtf8(text);
    };
    address("web address", "https://example.org/a page?q=1");
    address("mail address", "mailto:support@example.org");
    address("news address", "news:comp.lang.misc");
    // No such file exists, yet the text is still an address: the scheme decides, not the disk.
    address("file address", "file:///no/such/file.html");

    QTest::newRow("document") << path(QStringLiteral("readme.txt")) << ShellTarget::Document
                              << path(QStringLiteral("readme.txt"));
    // A relative name is looked up in the current folder and comes back as a full path.
    QTest::newRow("document in the current folder")
        << QStringLiteral("readme.txt") << ShellTarget::Document
        << path(QStringLiteral("readme.txt"));
    QTest::newRow("document named like an address")
        << QStringLiteral("notes:1.txt") << ShellTarget::Document
        << path(QStringLiteral("notes:1.txt"));
    QTest::newRow("folder") << path(QStringLiteral("folder")) << ShellTarget::Document
                            << path(QStringLiteral("folder"));
    QTest::newRow("executable file") << path(QStringLiteral("tool.sh")) << ShellTarget::Program
                                     << path(QStringLiteral("tool.sh"));
    // The expected path comes from a search of PATH at run time, since sh lies in different places
    // on different systems.
    QTest::newRow("program on the path") << QStringLiteral("sh") << ShellTarget::Program
                                         << QStandardPaths::findExecutable(QStringLiteral("sh"));

    QTest::newRow("missing file") << path(QStringLiteral("missing.txt")) << ShellTarget::MissingFile
                                  << QString();
    QTest::newRow("unknown bare name")
        << QStringLiteral("no-such-program-corvalle") << ShellTarget::MissingFile << QString();
    // A single letter looks like a drive, so "c:notes.txt" is treated as a file name, and no such
    // file exists.
    QTest::newRow("one letter before a colon is no scheme")
        << QStringLiteral("c:notes.txt") << ShellTarget::MissingFile << QString();
    QTest::newRow("blank") << QString() << ShellTarget::MissingFile << QString();
    // Here the parent folder is absent too, which is told apart from a missing file in a folder
    // that exists.
    QTest::newRow("missing folder")
        << path(QStringLiteral("nowhere/file.txt")) << ShellTarget::MissingFolder << QString();
}

void TestShell::classify()
{
    QFETCH(QString, file);
    QFETCH(ShellTarget::Kind, kind);
    QFETCH(QString, target);

    const ShellTarget classified = classifyShellTarget(file);
    QCOMPARE(classified.kind, kind);
    QCOMPARE(classified.path, target);
}

void TestShell::missingTargetsAreNotStarted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");

    // open() gives 2 where classification says MissingFile and 3 where it says MissingFolder.
    QTest::newRow("missing file") << path(QStringLiteral("missing.txt")) << 2;
    QTest::newRow("unknown program") << QStringLiteral("no-such-program-corvalle") << 2;
    QTest::newRow("missing folder") << path(QStringLiteral("nowhere/file.txt")) << 3;
}

void TestShell::missingTargetsAreNotStarted()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    DesktopShell shell;
    QCOMPARE(shell.open(file), code);
}

void TestShell::programGetsItsParametersAndFolder()
{
    const QString output = path(QStringLiteral("open-output.txt"));
    const QString program = writeRecorder(QStringLiteral("record-open.sh"), output);
    const QString folder = path(QStringLiteral("folder"));

    DesktopShell shell;
    // A result above 32 means the program was started; the failure codes 2 and 3 lie below that.
    // The quoted pair must arrive as one argument, so three arguments and the folder make four
    // lines.
    QVERIFY(shell.open(program, QStringLiteral("one \"two words\" three"), folder) > 32);
    QTRY_COMPARE(lines(output), (QStringList{QStringLiteral("one"), QStringLiteral("two words"),
                                             QStringLiteral("three"), folder}));
}

void TestShell::createProcessSplitsTheCommandLine()
{
    const QString output = path(QStringLiteral("create-output.txt"));
    const QString program = writeRecorder(QStringLiteral("record-create.sh"), output);

    DesktopShell shell;
    // Program and arguments share one string and no folder is given, so the script is expected to
    // run in the test's current folder.
    QVERIFY(shell.createProcess(program + QStringLiteral(" a \"b c\"")));
    QTRY_COMPARE(lines(output),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b c"), QDir::currentPath()}));
}

void TestShell::createProcessFailsWithoutAProgram_data()
{
    QTest::addColumn<QString>("commandLine");

    QTest::newRow("blank") << QString();
    QTest::newRow("unknown program") << QStringLiteral("no-such-program-corvalle --now");
    QTest::newRow("missing path") << path(QStringLiteral("nowhere/tool"));
    // The file exists but lacks execute permission. classify() sees it as a document, while
    // createProcess() must fail on it.
    QTest::newRow("not executable") << path(QStringLiteral("readme.txt"));
}

void TestShell::createProcessFailsWithoutAProgram()
{
    QFETCH(QString, commandLine);
    DesktopShell shell;
    QVERIFY(!shell.createProcess(commandLine));
}

QTEST_GUILESS_MAIN(TestShell)
#include "test_shell.moc"
