/*
 * Tests settings, backup, restore and sync from the command line, above all how a start-up
 * password is stored and how it restricts the data file. cliWithInput() calls runCli() in this
 * process with a string as standard input; QProcess is used where the real standard input matters.
 * storedValue() reads a setting back through the settings list, while opensWithOwnerKey() goes
 * past the commands and tries the data file itself. Both need the TestFolders of the test to be
 * made first.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "cli/cli_app.h"
#include "cli/cli_command.h"
#include "data/database.h"
#include "data/settings.h"
#include "data/start_up_check.h"
#include "support/cli_runner.h"
#include "support/test_folders.h"

using namespace corvalle;

namespace {

// A run with `input` as standard input.
CliRun cliWithInput(const QStringList& arguments, const QString& input)
{
    CliRun run;
    // QTextStream wants a string it may change, so the constant input is copied.
    QString text = input;
    QTextStream in(&text);
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = runCli(arguments, out, err, &in);
    return run;
}

QString storedValue(const QString& name, const QString& password = {})
{
    // An empty password means a plain run; otherwise the password goes in as one line, which a
    // restricted data file needs.
    const CliRun run = password.isEmpty()
                           ? cli({"settings"})
                           : cliWithInput({"--password-stdin", "settings"}, password + '\n');
    // The tab is part of the match, so a longer name with the same start does not fit, and the
    // match minds case. For NoTray, a tab and 1, the value starts at mid(7), which gives 1.
    for (const QString& line : run.out.split('\n'))
        if (line.startsWith(name + '\t'))
            return line.mid(name.size() + 1);
    // A missing setting gives this text, so a failed comparison also shows the program's error.
    return QStringLiteral("(none: %1)").arg(run.err.trimmed());
}

bool opensWithOwnerKey()
{
    // Opens the data file in the current directory with the owner key, so the result is true only
    // while no password restricts the file; any other error of attach() gives false too.
    Database database(QDir::currentPath(), ownerPassword());
    QString error;
    return database.attach(urlDataFile, &error) == NoError;
}

} // namespace

class TestSettingsCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setsTheUserSettings_data();
    void setsTheUserSettings();
    void refusesWhatIsNotASettingsValue_data();
    void refusesWhatIsNotASettingsValue();
    void aPasswordIsHashedAndRestrictsTheDataFile();
    void theProgramAsksForThePasswordOnStandardInput();
    void emptyStandardInputClearsNoPassword();
    void backupAndRestoreFromTheTerminal();
    void theListNeverShowsTheSyncPassword();
};

void TestSettingsCommand::setsTheUserSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    // Typed in small letters and stored in the spelling of the choice.
    QTest::newRow("double-click") << "DoubleClickAction"
                                  << "edit record"
                                  << "Edit Record";
    QTest::newRow("no tray") << "NoTray"
                             << "1"
                             << "1";
    QTest::newRow("start-up browse, any case name") << "startupbrowse"
                                                    << "Category"
                                                    << "Category";
    QTest::newRow("secure without a password") << "Secure"
                                               << "1"
                                               << "1";
}

void TestSettingsCommand::setsTheUserSettings()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    TestFolders folders;
    const CliRun run = cli({"settings", "set", name, value});
    QCOMPARE(run.code, int(ExitDone));
    QCOMPARE(run.err, QString());
    const QStringList names{"DoubleClickAction", "NoTray", "Secure", "StartupBrowse"};
    // storedValue() minds case, so the typed startupbrowse is looked up under its listed spelling,
    // StartupBrowse.
    for (const QString& setting : names)
        if (setting.compare(name, Qt::CaseInsensitive) == 0)
            QCOMPARE(storedValue(setting), stored);
    // Holds for the Secure row as well: without a password the flag is stored but the file stays
    // open to the owner key.
    QVERIFY(opensWithOwnerKey());
}

void TestSettingsCommand::refusesWhatIsNotASettingsValue_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown choice") << QStringList{"DoubleClickAction", "Open"}
                                    << "DoubleClickAction cannot be set to \"Open\"";
    QTest::newRow("not a flag") << QStringList{"NoTray", "2"} << "NoTray cannot be set to \"2\"";
    QTest::newRow("unknown setting")
        << QStringList{"Colour", "red"} << "Colour cannot be set to \"red\"";
    QTest::newRow("no value") << QStringList{"NoTray"}
                              << "settings set takes a setting's name and its value";
    QTest::newRow("a password of 33 characters")
        << QStringList{"Password", QString(33, 'x')}
        << "The password is longer than 32 characters; a password has at most 32.";
    // Standard input is empty in this test: nothing there never removes the password.
    QTest::newRow("a password from empty standard input")
        << QStringList{"Password", "-"} << "no password on standard input";
}

void TestSettingsCommand::refusesWhatIsNotASettingsValue()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    TestFolders folders;
    const CliRun run = cliWithInput(QStringList{"settings", "set"} + arguments, QString());
    QCOMPARE(run.code, int(ExitUsage));
    // The newline is part of the check: each message must be the whole first line, though more
    // text may follow it.
    QVERIFY2(run.err.startsWith("corvalle-cli: " + message + '\n'), qPrintable(run.err));
    QVERIFY(!cli({"settings"}).out.contains("NoTray\t1"));
    // No password means no Password line at all in the list.
    QVERIFY(!cli({"settings"}).out.contains("Password"));
}

// On, change and off from the terminal, as Options does them.
void TestSettingsCommand::aPasswordIsHashedAndRestrictsTheDataFile()
{
    // One long run on one data folder: each step starts from the state the last one left, so the
    // order cannot be changed.
    TestFolders folders;
    QCOMPARE(cli({"settings", "set", "Password", "Secret"}).code, int(ExitDone));
    QVERIFY(storedValue("Password").startsWith("$argon2"));
    QVERIFY(opensWithOwnerKey()); // not restricted yet

    // Restricting with the stored password needs it typed: none here, then a wrong one.
    CliRun run = cli({"settings", "set", "Secure", "1"});
    QCOMPARE(run.code, int(ExitUsage));
    QVERIFY2(run.err.contains("restricting access needs the password"), qPrintable(run.err));
    run = cliWithInput({"--password-stdin", "settings", "set", "Secure", "1"}, "wrong\n");
    QCOMPARE(run.code, int(ExitUsage));
    QVERIFY2(run.err.contains("the password is wrong"), qPrintable(run.err));
    // Two failed tries changed nothing, and the list still needs no password.
    QCOMPARE(storedValue("Secure"), QStringLiteral("0"));
    // Set as Secret and typed as secret: case does not count.
    run = cliWithInput({"--password-stdin", "settings", "set", "Secure", "1"}, "secret\n");
    QCOMPARE(run.code, int(ExitDone));
    QVERIFY(!opensWithOwnerKey());

    // Restricted: every command needs the password.
    run = cli({"list"});
    QCOMPARE(run.code, int(ExitUsage));
    QCOMPARE(run.err, QStringLiteral("corvalle-cli: URLDATA.TPS is restricted with a password: "
                                     "type it on the terminal or give it with "
                                     "--password-stdin\n"));
    run = cliWithInput({"--password-stdin", "list"}, "SECRETS\n");
    QCOMPARE(run.code, int(ExitUsage));
    QCOMPARE(run.err, QStringLiteral("corvalle-cli: the password is wrong\n"));
    // Blanks around the password do not count either; the restricted list opens all the same.
    QCOMPARE(storedValue("Secure", " secret "), QStringLiteral("1"));
    // Nothing on standard input is no password, and said so: not a wrong one.
    for (const QString& input : {QString(), QStringLiteral("\n")}) {
        run = cliWithInput({"--password-stdin", "list"}, input);
        QCOMPARE(run.code, int(ExitUsage));
        QCOMPARE(run.err, QStringLiteral("corvalle-cli: URLDATA.TPS is restricted with a "
                                         "password: no password was given on standard input\n"));
    }
    // Longer than a password can be: said so, never cut to the first 32.
    run = cliWithInput({"--password-stdin", "list"}, "secret" + QString(27, ' ') + "x\n");
    // 6 letters, 27 blanks and an x make 34 characters. Cut to 32 they would be secret and 26
    // blanks, which would pass for the password, since blanks around it do not count.
    QCOMPARE(run.code, int(ExitUsage));
    QCOMPARE(run.err, QStringLiteral("corvalle-cli: The password is longer than 32 characters; "
                                     "a password has at most 32.\n"));
    // Exactly 32 is still allowed, so this one is compared and found wrong.
    QCOMPARE(cliWithInput({"--password-stdin", "list"}, QString(32, 'x') + "\n").err,
             QStringLiteral("corvalle-cli: the password is wrong\n"));

    // A new password re-keys; Secure 0 goes back to the owner key, the hash kept.
    QCOMPARE(
        cliWithInput({"--password-stdin", "settings", "set", "Password", "Other"}, "secret\n").code,
        int(ExitDone));
    QCOMPARE(cliWithInput({"--password-stdin", "list"}, "secret\n").code, int(ExitUsage));
    QCOMPARE(cliWithInput({"--password-stdin", "settings", "set", "Secure", "0"}, "other\n").code,
             int(ExitDone));
    QVERIFY(opensWithOwnerKey());
    QVERIFY(startupPasswordMatches(storedValue("Password"), "OTHER"));
    // A blank password lifts the restriction for good.
    QCOMPARE(cli({"settings", "set", "Password", ""}).code, int(ExitDone));
    // With no password left, Secure 1 only sets the flag, as in the row for Secure without a
    // password.
    QCOMPARE(cli({"settings", "set", "Secure", "1"}).code, int(ExitDone));
    QVERIFY(opensWithOwnerKey());
}

// The program's own standard input, closed at once: "-" finds no line there, and neither the
// start-up password nor a site password is taken to be blank.
void TestSettingsCommand::emptyStandardInputClearsNoPassword()
{
    TestFolders folders;
    QCOMPARE(cli({"settings", "set", "Password", "Secret"}).code, int(ExitDone));
    QCOMPARE(cli({"categories", "add", "News"}).code, int(ExitDone));
    QCOMPARE(cli({"add", "http://a.example/", "--category", "News", "--password", "kept"}).code,
             int(ExitDone));
    // Kept to compare at the end: the same hash means that neither command replaced it.
    const QString hash = storedValue(QStringLiteral("Password"));
    QVERIFY(hash.startsWith(QStringLiteral("$argon2id$")));
    for (const QStringList& arguments :
         {QStringList{"settings", "set", "Password", "-"},
          QStringList{"set", "http://a.example/", "--password", "-"}}) {
        QProcess p;
        p.start(CORVALLE_CLI_PATH, arguments);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30'000));
        QCOMPARE(p.exitCode(), int(ExitUsage));
    }
    QCOMPARE(storedValue(QStringLiteral("Password")), hash);
    QVERIFY(cli({"list", "--show-passwords"}).out.contains(QStringLiteral("\tkept\t")));
}

void TestSettingsCommand::theProgramAsksForThePasswordOnStandardInput()
{
    TestFolders folders;
    QCOMPARE(cli({"settings", "set", "Password", "Secret"}).code, int(ExitDone));
    QCOMPARE(cliWithInput({"--password-stdin", "settings", "set", "Secure", "1"}, "secret\n").code,
             int(ExitDone));
    // The right password, then none: the same command must first succeed and then fail instead of
    // waiting for input.
    for (const QByteArray& input : {QByteArray("secret\n"), QByteArray()}) {
        QProcess p;
        p.start(CORVALLE_CLI_PATH, {"--password-stdin", "list"});
        p.write(input);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(30'000));
        QCOMPARE(p.exitCode(), input.isEmpty() ? int(ExitUsage) : int(ExitDone));
    }
    // Without a terminal and without the option there is no password to be had.
    QProcess p;
    // Standard input is a pipe here, not a terminal, so the program has to give up by itself
    // within the 30 seconds.
    p.start(CORVALLE_CLI_PATH, {"list"});
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(30'000));
    QCOMPARE(p.exitCode(), int(ExitUsage));
}

void TestSettingsCommand::backupAndRestoreFromTheTerminal()
{
    TestFolders folders;
    QCOMPARE(cli({"categories", "add", "News"}).code, int(ExitDone));
    QTemporaryDir target;
    // b does not exist yet; the backup makes it. Its parent then serves as a folder that is no
    // backup.
    const QString backup = target.path() + "/b";
    CliRun run = cli({"backup", backup});
    QCOMPARE(run.code, int(ExitDone));
    QCOMPARE(run.out, backup + '\n');
    // Tools comes after the backup, so the list tells which state is in place: with Tools the
    // present one, without it the restored one.
    QCOMPARE(cli({"categories", "add", "Tools"}).code, int(ExitDone));

    run = cli({"restore", target.path()});
    QCOMPARE(run.code, int(ExitUsage));
    QVERIFY2(run.err.contains("is not a Corvalle backup"), qPrintable(run.err));
    QCOMPARE(cli({"categories", "list"}).out, QStringLiteral("News\nTools\n"));

    run = cli({"restore", backup});
    QCOMPARE(run.code, int(ExitDone));
    // The restore keeps what it replaced in a folder of its own; the rest of that folder's name is
    // left open.
    QVERIFY(run.out.startsWith("The files replaced are in " + folders.data() + "/before-restore-"));
    QCOMPARE(cli({"categories", "list"}).out, QStringLiteral("News\n"));
    QCOMPARE(cli({"backup", backup}).code, int(ExitUsage)); // not empty any more

    // A data file that no longer opens (its bytes replaced) locks out every command but the
    // restore, which brings it back.
    const qint64 size = QFileInfo(folders.dataFile("URLDATA.TPS")).size();
    QFile data(folders.dataFile("URLDATA.TPS"));
    QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Eight hex digits for every 8 bytes of the old size, rounded up: a size of 20 would give i =
    // 0, 8 and 16, so 24 bytes. With i + 1 the first product is not 0, which would give a single
    // digit.
    for (qint64 i = 0; i < size; i += 8)
        data.write(QByteArray::number(0x5a17c3e9d1b24f86ull * quint64(i + 1), 16).left(8));
    data.close();
    // The code is left open here; what counts is that the list fails and the restore, which does
    // not need the present file to open, still works.
    QVERIFY(cli({"categories", "list"}).code != int(ExitDone));
    run = cli({"restore", backup});
    QVERIFY2(run.code == int(ExitDone), qPrintable(run.err));
    QCOMPARE(cli({"categories", "list"}).out, QStringLiteral("News\n"));
}

// The WebDAV password kept for the next sync is listed only as set, as `sync --status` says.
void TestSettingsCommand::theListNeverShowsTheSyncPassword()
{
    TestFolders folders;
    QTemporaryDir shared;
    // A plain folder takes the place of a server address, so the sync needs no network.
    const CliRun sync = cliWithInput(
        {"sync", "--url", shared.path(), "--user", "me", "--password-stdin"}, "dav-Secret-42\n");
    QVERIFY2(sync.code == int(ExitDone), qPrintable(sync.err));
    const CliRun run = cli({"settings"});
    QCOMPARE(run.code, int(ExitDone));
    QVERIFY2(!run.out.contains("dav-Secret-42"), qPrintable(run.out));
    QCOMPARE(storedValue("SyncPassword"), QStringLiteral("set"));
    QCOMPARE(storedValue("SyncUser"), QStringLiteral("me"));
}

QTEST_GUILESS_MAIN(TestSettingsCommand)
#include "test_settings_command.moc"
