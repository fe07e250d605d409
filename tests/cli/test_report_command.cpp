/*
 * Checks the report command: the PDFs it writes, the text in them and the requests it refuses.
 * Around each test and each data row init() and cleanup() give a fresh data folder, so the table
 * is empty until run() adds categories and locations. run() is for steps that must succeed; the
 * report itself goes through cli(), or through the started program, so that its code and messages
 * can be examined. Pages are read back with pdftotext where it is installed.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "cli/cli_app.h"
#include "support/cli_runner.h"
#include "support/report_text.h"
#include "support/test_folders.h"

using namespace corvalle;

class TestReportCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFolders> folders;

    void run(const QStringList& arguments)
    {
        // QVERIFY2 returns only from this helper when a step fails; the failure is still recorded
        // for the running test, with the program's error text.
        const CliRun result = cli(arguments);
        QVERIFY2(result.code == ExitDone, qPrintable(result.err));
    }
    QString pdfPath(const QString& name) const { return QDir(folders->data()).filePath(name); }

private Q_SLOTS:
    void init() { folders = std::make_unique<TestFolders>(); }
    void cleanup() { folders.reset(); }

    void writesEachReport_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("holds");
        QTest::newRow("rating") << QStringList{"rating"}
                                << QStringList{"URLs by Rating", "http://tools.example/", "Page 1"};
        QTest::newRow("categories, own title")
            << QStringList{"categories", "--title", "Our Categories"}
            << QStringList{"Our Categories", "Category", "Description", "Tools"};
        // The apostrophe has to pass through the filter, the title and the printed page. The
        // password column is asked for too and must come out as asterisks.
        QTest::newRow("custom") << QStringList{"custom",
                                               "--columns",
                                               "description,password",
                                               "--filter",
                                               "Description = \"O'Brien\"",
                                               "--title",
                                               "Sites of O'Brien"}
                                << QStringList{"Sites of O'Brien", "O'Brien", "******"};
    }
    void writesEachReport()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, holds);
        run({"categories", "add", "News"});
        run({"categories", "add", "Tools"});
        run({"add", "http://news.example/", "--category", "News", "--description", "Daily",
             "--rating", "1"});
        // The custom row's filter fits only this record, and its password is the text looked for
        // at the end.
        run({"add", "http://tools.example/", "--category", "Tools", "--description", "O'Brien",
             "--rating", "10", "--password", "secret"});
        const QString file = pdfPath("report.pdf");
        const CliRun result = cli(QStringList{"report"} + arguments + QStringList{"--pdf", file});
        QCOMPARE(result.code, int(ExitDone));
        // The number of pages in front is left open.
        QVERIFY2(result.out.endsWith(" page(s) to " + file + "\n"), qPrintable(result.out));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        // By now the exit code, the message and the start of the file are checked; without
        // pdftotext only the text checks are skipped.
        if (!report_text::havePdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read");
        const QString text = report_text::pdfText(file);
        for (const QString& line : holds)
            QVERIFY2(text.contains(line), qPrintable(line + " is not in:\n" + text));
        QVERIFY(!text.contains("secret"));
    }

    // The program itself, with no display and no platform named: it paints offscreen.
    void programWritesAPdfWithoutADisplay()
    {
        run({"categories", "add", "News"});
        run({"add", "http://news.example/", "--category", "News"});
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These three are taken out so that nothing from the session running the tests picks a
        // display or a Qt platform for the program.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(environment);
        const QString file = pdfPath("by-keyword.pdf");
        p.start(QStringLiteral(CORVALLE_CLI_PATH),
                {"--data-dir", folders->data(), "report", "keyword", "--pdf", file});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFile(file).size() > 0);
    }

    void neverWritesOverTheDataFile()
    {
        run({"categories", "add", "News"});
        run({"add", "http://news.example/", "--category", "News"});
        const QString dataFile = QDir(folders->data()).filePath("URLDATA.TPS");
        const CliRun result = cli({"report", "location", "--pdf", dataFile});
        QVERIFY(result.code != ExitDone);
        QVERIFY2(result.err.contains("is one of Corvalle's own files"), qPrintable(result.err));
        // The location can still be read, so the report did not replace the file.
        QVERIFY(cli({"list"}).out.contains("http://news.example/"));

        // Nor the file of a data folder given with --data-dir.
        QTemporaryDir other;
        // Option and path are one argument here, put ahead of the command. The refusal must go by
        // the folder in use, not just by the default one.
        const QString dataDir = QStringLiteral("--data-dir=") + other.path();
        run({dataDir, "categories", "add", "News"});
        run({dataDir, "add", "http://other.example/", "--category", "News"});
        const CliRun given =
            cli({dataDir, "report", "location", "--pdf", other.filePath("URL_C.TPS")});
        QVERIFY(given.code != ExitDone);
        QVERIFY2(given.err.contains("is one of Corvalle's own files"), qPrintable(given.err));
        QCOMPARE(cli({dataDir, "categories", "list"}).out, QStringLiteral("News\n"));
    }

    void refusesWhatItCannotPrint_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // init() leaves the table empty for every row. The rows that expect ExitUsage therefore
        // also show that arguments are checked before the table is found to be empty, which would
        // give ExitRefused.
        QTest::newRow("empty table")
            << QStringList{"location", "--pdf", "x.pdf"} << int(ExitRefused) << "Nothing to Print.";
        QTest::newRow("unknown report") << QStringList{"colour", "--pdf", "x.pdf"} << int(ExitUsage)
                                        << "unknown report \"colour\"";
        QTest::newRow("no file") << QStringList{"rating"} << int(ExitUsage) << "--pdf FILE";
        QTest::newRow("filter on a fixed list")
            << QStringList{"rating", "--pdf", "x.pdf", "--filter", "Rating > 1"} << int(ExitUsage)
            << "--filter is only for the custom report";
        QTest::newRow("bad column") << QStringList{"custom", "--pdf", "x.pdf", "--columns", "Hue"}
                                    << int(ExitUsage) << "\"Hue\" is not a printable field";
        QTest::newRow("bad order")
            << QStringList{"custom", "--pdf", "x.pdf", "--order", "Location'); DROP"}
            << int(ExitUsage) << "is not a field of the order";
        QTest::newRow("bad filter")
            << QStringList{"custom", "--pdf", "x.pdf", "--filter", "Colour = 1"} << int(ExitUsage)
            << "Unknown field";
    }
    void refusesWhatItCannotPrint()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        const CliRun result = cli(QStringList{"report"} + arguments);
        QCOMPARE(result.code, code);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // Checked for every row: a refused report must leave no file behind.
        QVERIFY(!QFile::exists(pdfPath("x.pdf")));
    }
};

// Painting text needs a GUI application object, which QTEST_MAIN can make and the guiless variant
// does not.
QTEST_MAIN(TestReportCommand)
#include "test_report_command.moc"
