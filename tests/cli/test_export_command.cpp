/*
 * Tests the export command, and refusals of backup, by running whole command lines through cli()
 * and reading the exit code, output and error text. Before each test, init makes new folders and
 * fills them with two categories holding one location each, and the expected counts and texts rest
 * on that data. The tests with --data-dir add a second, temporary folder and check that neither
 * folder's own files are accepted as a target.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "cli/cli_app.h"
#include "support/cli_runner.h"
#include "support/test_folders.h"

using namespace corvalle;

class TestExportCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolders> folders;

    // On failure QVERIFY2 leaves only this helper: the failure is recorded, but the calling
    // function goes on with its next line.
    void run(const QStringList& arguments)
    {
        const CliRun result = cli(arguments);
        QVERIFY2(result.code == ExitDone, qPrintable(result.err));
    }

private Q_SLOTS:
    // Runs before each data row too, so no row sees the files of another. News gets a description
    // but no rating, Tools a rating but no description, and the expected texts depend on this.
    void init()
    {
        folders = std::make_unique<TestFolders>();
        run({"categories", "add", "News"});
        run({"categories", "add", "Tools"});
        run({"add", "http://news.example/", "--category", "News", "--description", "Daily"});
        run({"add", "http://tools.example/", "--category", "Tools", "--rating", "7"});
    }
    void cleanup() { folders.reset(); }

    void exportsEachType_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("locations");
        QTest::addColumn<QString>("holds");
        QTest::newRow("table") << QStringList{"--type", "table", "--site-info", "--rating"}
                               << "links.htm" << 2 << "<td>Rating:  7</td></tr>";
        QTest::newRow("simple") << QStringList{"--type", "simple", "--order", "description"}
                                << "links.htm" << 2 << "<li><a href=\"http://news.example/\">";
        // The frame page refers to a further page named after the export file: links.htm leads to
        // links_c.htm.
        QTest::newRow("frame") << QStringList{"--type", "frame"} << "links.htm" << 2
                               << "<frame src=\"links_c.htm\"";
        QTest::newRow("ascii") << QStringList{"--type", "ascii"} << "links.txt" << 2 << "News";
        // Selecting one category brings the count down to 1, and "tools" has to match "Tools" in
        // spite of its case. The fields are the category, the address, the description that init
        // left out, as "", and the rating 7 without quotes, ended by a carriage return and a line
        // feed.
        QTest::newRow("csv, one category")
            << QStringList{"--type", "csv", "--selected", "tools", "--rating"} << "links.txt" << 1
            << "\"Tools\",\"http://tools.example/\",\"\",7\r\n";
        QTest::newRow("bookmarks")
            << QStringList{"--type", "BOOKMARKS"} << "b.html" << 2 << "<DT><H3 ADD_DATE=";
    }
    void exportsEachType()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, fileName);
        QFETCH(int, locations);
        QFETCH(QString, holds);
        const QString path = QDir(folders->data()).filePath("out/" + fileName);
        // The folder has to exist first: the "folder missing" row further down expects export to
        // fail without it.
        QDir().mkpath(QFileInfo(path).path());
        const CliRun result = cli(QStringList{"export", path} + options);
        QCOMPARE(result.code, int(ExitDone));
        // Only the start is compared, so more lines may follow. The path is filled in last, so a
        // percent sign in it cannot be taken for a placeholder.
        QVERIFY2(result.out.startsWith(
                     QStringLiteral("Exported %1 location(s) to %2\n").arg(locations).arg(path)),
                 qPrintable(result.out));
        QFile file(path);
        // Opened without QIODevice::Text, which would turn the carriage return and line feed that
        // the csv row looks for into a bare line feed.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(holds));
    }

    void relativeNamesMeanTheCallersFolder()
    {
        const QString caller = QDir(folders->config()).filePath("caller");
        QDir().mkpath(caller);
        const QString previous = QDir::currentPath();
        // The current folder belongs to the whole process. No check stands between this change and
        // the change back, because a failing one would return with the caller folder still set.
        QVERIFY(QDir::setCurrent(caller));
        const CliRun exported = cli({"export", "list.txt", "--type", "csv"});
        const CliRun imported = cli({"import", "list.txt"});
        QDir::setCurrent(previous);
        QCOMPARE(exported.code, int(ExitDone));
        QVERIFY(QFile::exists(caller + "/list.txt"));
        QVERIFY2(imported.code == ExitDone, qPrintable(imported.err));
    }

    // The failure is said in lines of its own, and that the previous file was kept only when
    // there was one.
    void failureSaysWhatWasKept_data()
    {
        QTest::addColumn<bool>("previous");
        QTest::newRow("a previous file") << true;
        QTest::newRow("no previous file") << false;
    }
    void failureSaysWhatWasKept()
    {
        QFETCH(bool, previous);
        const QString folder = QDir(folders->data()).filePath("kept");
        QDir().mkpath(folder + "/links_1.htm"); // the second page cannot be made
        if (previous) {
            QFile file(folder + "/links.htm");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("previous");
        }
        const CliRun result = cli({"export", folder + "/links.htm", "--type", "frame"});
        QCOMPARE(result.code, int(ExitUsage));
        QVERIFY2(result.err.contains("Error adding to " + folder + "/links_1.htm: "),
                 qPrintable(result.err));
        // Looks for a backslash followed by the letter n, that is, a line break printed in escaped
        // form.
        QVERIFY2(!result.err.contains("\\n"), qPrintable(result.err));
        // Comparing with the flag tests both directions: the sentence must be there in the first
        // row and absent in the second.
        QCOMPARE(result.err.contains("\n\nThe previous file has been kept.\n"), previous);
        // Without a previous file, the failed export must leave no links.htm behind.
        QCOMPARE(QFile::exists(folder + "/links.htm"), previous);
    }

    void refusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString missing = "/nonexistent-folder/links.htm";
        QTest::newRow("no type") << QStringList{"export", "/tmp/x.htm"} << "--type takes";
        QTest::newRow("unknown type")
            << QStringList{"export", "/tmp/x.htm", "--type", "pdf"} << "--type takes";
        // The list command takes rating as an order, yet export must refuse it.
        QTest::newRow("unknown order")
            << QStringList{"export", "/tmp/x.htm", "--type", "csv", "--order", "rating"}
            << "--order takes";
        QTest::newRow("no file") << QStringList{"export", "--type", "csv"} << "one file name";
        QTest::newRow("folder missing")
            << QStringList{"export", missing, "--type", "table"} << "Error opening " + missing;
        // Run from the data folder, as the tests are: the bare name is the data file.
        QTest::newRow("the data file") << QStringList{"export", "URLDATA.TPS", "--type", "csv"}
                                       << "URLDATA.TPS is one of Corvalle's own files";
    }
    void refusesWhatItCannotDo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliRun result = cli(arguments);
        QCOMPARE(result.code, int(ExitUsage));
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
        // Listing afterwards shows that the data can still be read, which matters most for the row
        // that aims at URLDATA.TPS.
        const CliRun list = cli({"list"});
        QVERIFY2(list.code == ExitDone && list.out.contains("http://tools.example/"),
                 qPrintable(list.err));
    }

    // With --data-dir, that folder's files are the own ones, not the default folder's.
    void neverWritesOverTheGivenDataFolder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("export over the data file")
            << QStringList{"export", "URLDATA.TPS", "--type", "xbel"} << "own files";
        QTest::newRow("export over the categories")
            << QStringList{"export", "URL_C.TPS", "--type", "table"} << "own files";
        QTest::newRow("backup inside it") << QStringList{"backup", "inside"} << "own folder";
    }
    void neverWritesOverTheGivenDataFolder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir other;
        const QString dataDir = QStringLiteral("--data-dir=") + other.path();
        run({dataDir, "categories", "add", "News"});
        run({dataDir, "add", "http://other.example/", "--category", "News"});
        // The rows use bare names, which mean entries of the given data folder only once it is the
        // current folder.
        QVERIFY(QDir::setCurrent(other.path()));
        const CliRun result = cli(QStringList{dataDir} + arguments);
        QVERIFY2(result.code == int(ExitUsage), qPrintable(result.err));
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // A refused backup must not leave its target folder behind.
        QVERIFY(!QFileInfo::exists(other.filePath(QStringLiteral("inside"))));
        const CliRun list = cli({dataDir, "list", "--category", "News"});
        QVERIFY2(list.code == ExitDone && list.out.startsWith("http://other.example/\t"),
                 qPrintable(list.err));
    }

    // Nor, with --data-dir, over the folder used without it.
    void neverWritesOverTheDefaultDataFolder()
    {
        QTemporaryDir other;
        const QString dataDir = QStringLiteral("--data-dir=") + other.path();
        // The target lies in the default folder while --data-dir points elsewhere, so a check
        // against the given folder alone would let it through.
        const CliRun result =
            cli({dataDir, "export", folders->dataFile("URLDATA.TPS"), "--type", "xbel"});
        QVERIFY2(result.code == int(ExitUsage) && result.err.contains("own files"),
                 qPrintable(result.err));
        QVERIFY(cli({dataDir, "backup", folders->dataFile("inside")}).err.contains("own folder"));
        // Without --data-dir this reads the default folder, where the location added by init must
        // still be found.
        QVERIFY(cli({"list"}).out.contains("http://tools.example/"));
    }
};

QTEST_GUILESS_MAIN(TestExportCommand)
#include "test_export_command.moc"
