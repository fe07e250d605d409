/*
 * Drives the "categories html" commands against a store of their own for each case and reads the
 * result back through "categories html list". Each change is followed by a listing, so both the
 * exit code and what was really stored are checked. One case starts the built program as a
 * process, since it needs a real standard input.
 */
#include <QProcess>
#include <QTest>

#include "cli/cli_app.h"
#include "support/cli_runner.h"
#include "support/test_folders.h"

using namespace corvalle;

namespace {

// Skipping empty parts drops the piece after the last line end, so a listing of two lines gives
// two entries and no output gives an empty list.
QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList pieces(const QString& category)
{
    // Just the standard output is returned. A caller that must tell a refusal from an empty
    // listing has to look at the exit code itself.
    return lines(cli({"categories", "html", "list", category}).out);
}

} // namespace

class TestCategoryHtml : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void piecesAreSetReplacedAndDeletedByType()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "add", "Tools"}).code, ExitDone);
        QCOMPARE(pieces("News"), QStringList());

        // The name and the type are given in other case than they are stored, and the HTML holds a
        // real tab and a real line break. The listing below must show "After Category" and write
        // both characters as \t and \n, so one piece stays on one line.
        QCOMPARE(
            cli({"categories", "html", "set", "news", "after category", "<p>a\tb\nc</p>"}).code,
            ExitDone);
        QCOMPARE(cli({"categories", "html", "set", "NEWS", "Replace Title", "<h1>\"N\"</h1>"}).code,
                 ExitDone);
        // The same type under a second category. It must survive the replacement and the deletion
        // done to News, which is checked near the end.
        QCOMPARE(cli({"categories", "html", "set", "Tools", "AFTER CATEGORY", "<hr>"}).code,
                 ExitDone);
        QCOMPARE(pieces("News"), QStringList({"After Category\t<p>a\\tb\\nc</p>",
                                              "Replace Title\t<h1>\"N\"</h1>"}));

        // A second set of one type replaces its HTML.
        QCOMPARE(cli({"categories", "html", "set", "News", "After Category", "<br>"}).code,
                 ExitDone);
        QCOMPARE(pieces("News"),
                 QStringList({"After Category\t<br>", "Replace Title\t<h1>\"N\"</h1>"}));

        // Deleting names the type too, again in other case; the After Category piece of the same
        // category stays.
        QCOMPARE(cli({"categories", "html", "delete", "News", "replace title"}).code, ExitDone);
        QCOMPARE(pieces("News"), QStringList({"After Category\t<br>"}));
        QCOMPARE(pieces("Tools"), QStringList({"After Category\t<hr>"}));

        // The pieces follow their category's rename.
        QCOMPARE(cli({"categories", "rename", "News", "World"}).code, ExitDone);
        QCOMPARE(pieces("World"), QStringList({"After Category\t<br>"}));
    }

    void aPieceHoldsAThousandCharacters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("code");
        QTest::newRow("1000") << 1000 << int(ExitDone);
        // One character over the limit: the piece is refused, not cut as an overlong description
        // would be.
        QTest::newRow("1001, refused whole") << 1001 << int(ExitRefused);
    }
    void aPieceHoldsAThousandCharacters()
    {
        QFETCH(int, length);
        QFETCH(int, code);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        // The tag "<p>" takes three characters, so length - 3 letters fill up the rest: 997 for
        // the row of 1000 and 998 for the row of 1001.
        const QString html = QStringLiteral("<p>") + QString(length - 3, QLatin1Char('x'));
        const CliRun set = cli({"categories", "html", "set", "News", "Before Category", html});
        QCOMPARE(set.code, code);
        const QStringList stored = pieces("News");
        if (code == ExitDone) {
            QCOMPARE(stored, QStringList({QStringLiteral("Before Category\t") + html}));
        } else {
            QVERIFY2(set.err.contains(QStringLiteral("at most 1000 characters, this one has 1001")),
                     qPrintable(set.err));
            // The refusal must leave nothing behind, not even the first 1000 characters.
            QCOMPARE(stored, QStringList());
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("list: no such category")
            << QStringList{"list", "Nowhere"} << int(ExitRefused)
            << "there is no category \"Nowhere\"";
        QTest::newRow("set: no such category")
            << QStringList{"set", "Nowhere", "After Category", "<hr>"} << int(ExitRefused)
            << "there is no category \"Nowhere\"";
        QTest::newRow("delete: no such piece")
            << QStringList{"delete", "News", "Before Category"} << int(ExitRefused)
            << "category \"News\" has no \"Before Category\" piece";
        // A wrong type is a usage error, while a category or piece that does not exist is a
        // refusal. The two groups of rows keep these exit codes apart.
        QTest::newRow("unknown type") << QStringList{"set", "News", "Middle", "<hr>"}
                                      << int(ExitUsage) << "\"Middle\" is not a type of HTML";
        QTest::newRow("missing text") << QStringList{"set", "News", "After Category"}
                                      << int(ExitUsage) << "categories html takes list NAME";
        QTest::newRow("no action") << QStringList{} << int(ExitUsage) << "Usage:";
        QTest::newRow("unknown action")
            << QStringList{"show", "News"} << int(ExitUsage) << "categories html takes";
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "html", "set", "News", "After Category", "<hr>"}).code,
                 ExitDone);
        // The rows hold just the words after "categories html", so an empty list runs the group
        // with no action at all.
        const CliRun run = cli(QStringList{"categories", "html"} + arguments);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // The piece set beforehand must be unchanged after every row, whichever way the command
        // failed.
        QCOMPARE(pieces("News"), QStringList({"After Category\t<hr>"}));
    }

    void aDashReadsTheHtmlFromStandardInput()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QProcess p;
        p.start(QStringLiteral(CORVALLE_CLI_PATH),
                {"--data-dir", folders.data(), "categories", "html", "set", "News",
                 "before category title", "-"});
        // \xc3\xa9 is the UTF-8 form of é, so this also checks how the bytes of the pipe are
        // decoded. The line end after </table> is missing from the expected piece, while the inner
        // ones are kept.
        p.write("<table>\n  <tr><td>Caf\xc3\xa9</td></tr>\n</table>\n");
        // Closing the channel gives the program its end of input; without it a reader that waits
        // for the end would never finish.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(pieces("News"),
                 QStringList({QStringLiteral("Before Category Title\t<table>\\n  "
                                             "<tr><td>Caf\u00e9</td></tr>\\n</table>")}));
    }
};

QTEST_GUILESS_MAIN(TestCategoryHtml)
#include "test_category_html.moc"
