/*
 * Imports bookmarks from files and a browser profile, scans clipboard text, and checks the
 * messages, the exit code and what list then shows. Tests go through cli() unless they need a
 * signal, a terminal or real standard input; those start the program at CORVALLE_CLI_PATH.
 * TestFolders must be made first in each test, because the started program and the later
 * cli({"list"}) have to meet in the same data folder. The helpers at the top turn list output, one
 * location a line with tabs between fields, into lists that can be compared.
 */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include "cli/cli_app.h"
#include "support/chromium_home.h"
#include "support/cli_runner.h"
#include "support/test_folders.h"

using namespace corvalle;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(CORVALLE_IMPORT_FILES "/") + QLatin1StringView(name);
}

QStringList lines(const QString& text)
{
    // Skipping empty parts drops the piece after the last newline, so the size is the number of
    // rows and empty output gives an empty list.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The category and address of every stored location, in address order.
QStringList storedCategories()
{
    QStringList out;
    for (const QString& line : lines(cli({"list"}).out)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Field 0 is the address and field 2 the category; value() gives an empty string where a
        // line is shorter. The order is the one list prints, and tests that compare the whole
        // result rely on it.
        out << fields.value(2) + QLatin1Char(' ') + fields.value(0);
    }
    return out;
}

} // namespace

class TestImportCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importsWithEachMethod_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("mailCategory");
        QTest::newRow("guess") << QStringList() << "Work";
        QTest::newRow("ask without a terminal") << QStringList{"--method", "ask"} << "Work";
        QTest::newRow("selected") << QStringList{"--method", "selected", "--category", "Mine"}
                                  << "Mine";
    }
    void importsWithEachMethod()
    {
        QFETCH(QStringList, options);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "Mine"}).code, ExitDone);
        const QStringList import = QStringList{"import", fixture("chromium_export.html")} + options;

        CliRun run = cli(import);
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(run.out, QStringLiteral("6 URL(s) imported.\n"));
        // currentDataTag() is a plain char pointer, so the other side is a QByteArray to compare
        // text and not pointers. The row named selected expects Mine, which makes the row name
        // part of the check.
        QVERIFY2(storedCategories().contains(QTest::currentDataTag() == QByteArray("selected")
                                                 ? "Mine https://mail.example/"
                                                 : "Work https://mail.example/"),
                 qPrintable(storedCategories().join('\n')));

        run = cli(import);
        QCOMPARE(run.out, QStringLiteral("0 URL(s) imported. 6 URL(s) already stored were "
                                         "skipped.\n"));
    }

    void typesAndRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The exit codes are cast to int in the rows because Qt Test checks each value's type
        // against its column.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err"); // a part of it

        const QString text = fixture("windows_1252.txt");
        QTest::newRow("text by its ending")
            << QStringList{"import", text} << int(ExitDone) << "3 URL(s) imported.\n"
            << "";
        // A refused row does not undo the others: one location is stored and counted, and the exit
        // code still reports the refusal.
        QTest::newRow("comma-delimited rows refused")
            << QStringList{"import", fixture("ratings.csv")} << int(ExitRefused)
            << "1 URL(s) imported.\n"
            << "1 row(s) were refused because their rating is outside 0 to 10:\n"
               "    http://too-good.example/\n";
        QTest::newRow("missing file")
            << QStringList{"import", "nowhere.html"} << int(ExitUsage) << ""
            << "nowhere.html) could not be opened.";
        QTest::newRow("not an XBEL file, said once")
            << QStringList{"import", text, "--type", "xbel"} << int(ExitUsage) << ""
            << "(line 1, column 1).\n";
        QTest::newRow("no category")
            << QStringList{"import", text, "--method", "selected"} << int(ExitUsage) << ""
            << "You must choose a Category";
        QTest::newRow("bad type") << QStringList{"import", text, "--type", "xml"} << int(ExitUsage)
                                  << ""
                                  << "--type takes html, csv, text or xbel";
        QTest::newRow("bad method")
            << QStringList{"import", text, "--method", "x"} << int(ExitUsage) << ""
            << "--method takes";
        QTest::newRow("no file") << QStringList{"import"} << int(ExitUsage) << ""
                                 << "import takes one file";
        QTest::newRow("unknown browser")
            << QStringList{"import", "--from", "lynx"} << int(ExitUsage) << ""
            << "--from takes";
        QTest::newRow("browser and file")
            << QStringList{"import", text, "--from", "firefox"} << int(ExitUsage) << ""
            << "--from takes no file";
        QTest::newRow("profile without browser")
            << QStringList{"import", text, "--profile", "p"} << int(ExitUsage) << ""
            << "--profile goes with --from";
        QTest::newRow("missing profile")
            << QStringList{"import", "--from", "firefox", "--profile", "nowhere-profile"}
            << int(ExitUsage) << ""
            << "does not exist";
    }
    void typesAndRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        TestFolders folders;
        const CliRun run = cli(arguments);
        QTEST(run.code, "code");
        QTEST(run.out, "out");
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        QVERIFY(!QFile::exists(folders.dataFile(QStringLiteral("nowhere.html"))));
    }

    // Without --profile the browser's default profile under the home folder is read.
    void importsDefaultChromiumProfile()
    {
        TestFolders folders;
        // Bar is the bookmark bar and Reading a folder in it; the category expected below is
        // Reading alone, without the name of the bar.
        const ChromiumHome home(
            "{\"roots\": {\"bookmark_bar\": {\"type\": \"folder\", \"name\": "
            "\"Bar\", \"children\": [{\"type\": \"folder\", \"name\": \"Reading\", "
            "\"children\": [{\"type\": \"url\", \"name\": \"Long Reads\", "
            "\"url\": \"https://read.example/\"}]}]}}}");
        const CliRun run = cli({"import", "--from", "chromium"});
        QCOMPARE(run.out, QStringLiteral("1 URL(s) imported.\n"));
        QCOMPARE(storedCategories(), QStringList{"Reading https://read.example/"});
    }

    // Ctrl+C ends the run after the current find: what was stored stays, and the message
    // tells how much.
    void ctrlCStopsAndKeepsWhatWasStored()
    {
        TestFolders folders;
        // Large enough that the program is still reading when the signal comes: at 10% about
        // 360,000 addresses are left.
        constexpr int count = 400000;
        const QString name = folders.dataFile(QStringLiteral("many.txt"));
        {
            // The block ends the file's life, which writes out its buffer before the program reads
            // it.
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < count; ++i)
                file.write("http://many.example/page/" + QByteArray::number(i) + "\n");
        }
        QProcess import;
        import.start(QStringLiteral(CORVALLE_CLI_PATH), {"import", name});
        QVERIFY(import.waitForStarted());
        QByteArray progress;
        // Each read returns only what is new, so the pieces are gathered; the mark could arrive
        // split in two. Waiting for it keeps the signal from coming before anything is stored.
        QTRY_VERIFY_WITH_TIMEOUT((progress += import.readAllStandardError()).contains("read 10%"),
                                 60000);
        ::kill(static_cast<pid_t>(import.processId()), SIGINT);
        QVERIFY(import.waitForFinished(60000));
        // A process ended by the signal itself would count as crashed; a normal exit shows that
        // the program caught it and finished in its own way.
        QCOMPARE(import.exitStatus(), QProcess::NormalExit);
        QCOMPARE(import.exitCode(), int(ExitInterrupted));

        const QString message = QString::fromUtf8(import.readAllStandardOutput());
        QVERIFY2(message.endsWith(QStringLiteral(" URL(s) imported.\n")), qPrintable(message));
        // The first word of the message is the count. toInt() gives 0 for anything that is no
        // number, which the lower bound refuses; the upper bound shows that the run was really cut
        // short.
        const int stored = message.section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(stored > 0 && stored < count, qPrintable(message));
        QCOMPARE(lines(cli({"list"}).out).size(), stored);
    }

    // Addresses that share their first 255 characters or differ in the case of their path
    // are all stored, each whole; only the same address in another case of its host is
    // already stored.
    void longAndCaseDistinctAddressesAreAllImported()
    {
        TestFolders folders;
        // 30 characters and 240 more make 270, so the two page addresses first differ well past
        // character 255.
        const QString shared =
            QStringLiteral("https://shop.example/search?q=") + QString(240, u'x');
        const QStringList addresses{shared + "&page=1", shared + "&page=2",
                                    "https://youtu.be/DQW4W9WGXCQ", "https://youtu.be/dqw4w9wgxcq"};
        QFile file(folders.dataFile("links.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n");
        // The fifth link differs from the third only in the case of its host and comes last, so it
        // is the one skipped: five links, four stored.
        for (const QString& address : addresses + QStringList{"https://YOUTU.BE/DQW4W9WGXCQ"})
            file.write(("<DT><A HREF=\"" + address + "\">Link</A>\n").toUtf8());
        file.write("</DL><p>\n");
        file.close();

        const CliRun run = cli({"import", folders.dataFile("links.html"), "--type", "html"});
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(run.out.trimmed(),
                 QStringLiteral("4 URL(s) imported. 1 URL(s) already stored were skipped."));
        QStringList stored;
        for (const QString& line : lines(cli({"list"}).out))
            stored << line.section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(QSet<QString>(stored.begin(), stored.end()),
                 QSet<QString>(addresses.begin(), addresses.end()));
    }

    // On a terminal each location is asked for; the page-HTML categories are no answer, and
    // the questions stand without progress lines between them.
    void askOnATerminal()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "Work"}).code, ExitDone);
        const QString name = folders.dataFile(QStringLiteral("three.txt"));
        {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("http://a.example/\nhttp://b.example/\nhttp://c.example/\n");
        }
        // This opens the controlling end of a pseudo-terminal; O_NOCTTY keeps it from becoming the
        // terminal of the test itself. The other end can be opened only after grantpt() and
        // unlockpt(), and becomes the program's standard input.
        const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
        QProcess import;
        import.setStandardInputFile(QString::fromLocal8Bit(::ptsname(terminal)));
        import.start(QStringLiteral(CORVALLE_CLI_PATH), {"import", name, "--method", "ask"});
        QVERIFY(import.waitForStarted());
        // One line answers one question. a.example: _Before All is turned down, Work is taken.
        // b.example: the empty line takes New. c.example: _after all is turned down, then the
        // empty line takes New. That makes the five questions and two refusals counted below.
        const QByteArray answers = "_Before All\nWork\n\n_after all\n\n";
        QCOMPARE(::write(terminal, answers.constData(), answers.size()), answers.size());
        // The terminal is closed only after the program has ended; closing it earlier would hang
        // up its input in the middle of the questions.
        QVERIFY(import.waitForFinished(30000));
        ::close(terminal);
        QCOMPARE(import.exitCode(), int(ExitDone));

        const QString err = QString::fromUtf8(import.readAllStandardError());
        QVERIFY2(!err.contains(QStringLiteral("read ")), qPrintable(err));
        QCOMPARE(err.count(QStringLiteral("holds HTML for the export, not locations")), 2);
        QCOMPARE(err.count(QStringLiteral("\nCategory [")), 5);
        QCOMPARE(storedCategories(), QStringList({"Work http://a.example/", "New http://b.example/",
                                                  "New http://c.example/"}));
    }

    void clipboardScanListsTheFinds()
    {
        TestFolders folders;
        QProcess p;
        p.start(QStringLiteral(CORVALLE_CLI_PATH),
                {"--data-dir", folders.data(), "clipboard-scan"});
        p.write("<h3>Work</h3><a href=\"https://w.example/\">Wiki</a> team\n"
                "see www.example.com today\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(lines(QString::fromUtf8(p.readAllStandardOutput())),
                 QStringList({"https://w.example/\tWiki\tteam\tWork",
                              "http://www.example.com\ttoday\t\tClipboard"}));
        QCOMPARE(cli({"list"}).out, QString());
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "test_import_command.moc"
