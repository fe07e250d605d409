#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "cli/cli_app.h"
#include "support/cli_runner.h"
#include "support/test_folders.h"

using namespace corvalle;

namespace {

QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void categoriesCarryThroughToLocations()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "add", "Tools"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://b.example/", "--category", "news"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://c.example/", "--category", "Tools"}).code, ExitDone);

        QCOMPARE(cli({"categories", "rename", "NEWS", "World"}).code, ExitDone);
        QCOMPARE(lines(cli({"categories", "list"}).out), QStringList({"Tools", "World"}));
        QCOMPARE(lines(cli({"list", "--category", "world"}).out).size(), 2);

        QCOMPARE(cli({"categories", "delete", "World"}).code, ExitDone);
        const QStringList left = lines(cli({"list"}).out);
        QCOMPARE(left.size(), 1);
        QVERIFY(left[0].startsWith(QStringLiteral("http://c.example/\t")));
        QCOMPARE(cli({"categories", "delete", "World"}).code, ExitRefused);
    }

    void rulesRefuseWithTheStandardMessages_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate address")
            << QStringList{"add", "HTTP://A.EXAMPLE/", "--category", "News"} << int(ExitRefused)
            << "Duplicate Key Error: Adding this record creates a duplicate entry for the key: "
               "Site Location";
        QTest::newRow("missing category")
            << QStringList{"add", "http://new.example/", "--category", "Nowhere"}
            << int(ExitRefused)
            << "Field contents error: The value of Category must be found in the Categories file.";
        QTest::newRow("no category given")
            << QStringList{"add", "http://new.example/"} << int(ExitRefused)
            << "The value of Category must be found";
        QTest::newRow("duplicate category")
            << QStringList{"categories", "add", "NEWS"} << int(ExitRefused)
            << "duplicate entry for the key: Category";
        QTest::newRow("rename onto another")
            << QStringList{"categories", "rename", "News", "tools"} << int(ExitRefused)
            << "duplicate entry for the key: Category";
        QTest::newRow("bad filter")
            << QStringList{"list", "--filter", "Colour = \"red\""} << int(ExitUsage)
            << "corvalle-cli: --filter: Unknown field \"Colour\" at 1";
        QTest::newRow("rating out of range")
            << QStringList{"add", "http://new.example/", "--category", "News", "--rating", "11"}
            << int(ExitUsage) << "--rating takes a whole number from 0 to 10";
        QTest::newRow("bad date") << QStringList{"add",  "http://new.example/", "--category",
                                                 "News", "--last-visit",        "31/12/2020"}
                                  << int(ExitUsage) << "--last-visit takes a date as YYYY-MM-DD";
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << int(ExitUsage) << "unknown command";
        QTest::newRow("unknown order")
            << QStringList{"list", "--order", "colour"} << int(ExitUsage) << "unknown order";
        QTest::newRow("option without value")
            << QStringList{"list", "--format"} << int(ExitUsage) << "--format needs a value";
    }
    void rulesRefuseWithTheStandardMessages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "add", "Tools"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News"}).code, ExitDone);
        const CliRun run = cli(arguments);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(lines(cli({"list"}).out).size(), 1); // nothing stored changed
    }

    void listWritesEveryFieldEscaped()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        const CliRun added = cli({"add",
                                  "http://a.example/",
                                  "--category",
                                  "News",
                                  "--description",
                                  "A\tB",
                                  "--rating",
                                  "7",
                                  "--keyword",
                                  "kw",
                                  "--comments",
                                  "line1\nline2\\",
                                  "--site-info",
                                  "info",
                                  "--user-name",
                                  "me",
                                  "--password",
                                  "secret",
                                  "--custom1",
                                  "c1",
                                  "--custom2",
                                  "c2",
                                  "--custom3",
                                  "c3",
                                  "--moved-to",
                                  "http://b.example/",
                                  "--last-visit",
                                  "2024-02-29",
                                  "--last-validated",
                                  "2024-03-01",
                                  "--validated",
                                  "passed"});
        QCOMPARE(added.code, ExitDone);

        const QStringList fields = cli({"list"}).out.chopped(1).split(QLatin1Char('\t'));
        const QStringList expected{"http://a.example/",
                                   "A\\tB",
                                   "News",
                                   "7",
                                   "kw",
                                   "2024-02-29",
                                   "2024-03-01",
                                   "1",
                                   "http://b.example/",
                                   "line1\\nline2\\\\",
                                   "me",
                                   "******",
                                   "c1",
                                   "c2",
                                   "c3",
                                   "",
                                   "info"};
        QCOMPARE(fields, expected);
        QVERIFY(cli({"list", "--show-passwords"}).out.contains(QStringLiteral("\tsecret\t")));

        const QJsonArray array =
            QJsonDocument::fromJson(cli({"list", "--format", "json"}).out.toUtf8()).array();
        QCOMPARE(array.size(), 1);
        const QJsonObject o = array[0].toObject();
        QCOMPARE(o["description"].toString(), QStringLiteral("A\tB"));
        QCOMPARE(o["comments"].toString(), QStringLiteral("line1\nline2\\"));
        QCOMPARE(o["rating"].toInt(), 7);
        QCOMPARE(o["password"].toString(), QStringLiteral("******"));
        QCOMPARE(o["lastVisit"].toString(), QStringLiteral("2024-02-29"));
    }

    void listOrdersAndCategoryRange_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("location") << QStringList{"list"}
                                  << QStringList{"http://a/", "http://b/", "http://c/"};
        QTest::newRow("rating") << QStringList{"list", "--order", "rating"}
                                << QStringList{"http://c/", "http://a/", "http://b/"};
        QTest::newRow("description") << QStringList{"list", "--order", "description"}
                                     << QStringList{"http://b/", "http://c/", "http://a/"};
        QTest::newRow("one category by its key")
            << QStringList{"list", "--order", "category-location", "--category", "news"}
            << QStringList{"http://a/", "http://c/"};
        QTest::newRow("one category in another order")
            << QStringList{"list", "--order", "rating", "--category", "News"}
            << QStringList{"http://c/", "http://a/"};
        QTest::newRow("filter")
            << QStringList{"list", "--filter",
                           "Category = \"news\" and Rating >= 5 or Description = \"ALPHA\""}
            << QStringList{"http://b/", "http://c/"};
        QTest::newRow("filter within the category range")
            << QStringList{"list",       "--order", "category-location",
                           "--category", "News",    "--filter=Rating < 5"}
            << QStringList{"http://a/"};
        QTest::newRow("filter on the category record")
            << QStringList{"list", "--order", "description", "--filter",
                           "CAT:Category begins \"oth\" or Rating is blank"}
            << QStringList{"http://b/"};
        QTest::newRow("filter that matches nothing")
            << QStringList{"list", "--filter", "Description contains \"x\\\" or 1=1 --\""}
            << QStringList{};
    }
    void listOrdersAndCategoryRange()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, addresses);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "add", "Other"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a/", "--category", "News", "--description", "zeta", "--rating",
                      "3"})
                     .code,
                 ExitDone);
        QCOMPARE(cli({"add", "http://b/", "--category", "Other", "--description", "alpha"}).code,
                 ExitDone);
        QCOMPARE(cli({"add", "http://c/", "--category", "News", "--description", "Beta", "--rating",
                      "9"})
                     .code,
                 ExitDone);
        QStringList got;
        for (const QString& line : lines(cli(arguments).out))
            got << line.section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(got, addresses);
    }

    void settingsListsTheConfiguration()
    {
        TestFolders folders;
        QCOMPARE(cli({"settings"}).code, ExitDone);
        QCOMPARE(cli({"settings"}).out, QString());
    }

    void damagedDataFileIsAFileError()
    {
        TestFolders folders;
        QFile f(folders.dataFile(QStringLiteral("URLDATA.TPS")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a data file");
        f.close();
        const CliRun run = cli({"list"});
        QCOMPARE(run.code, ExitUsage);
        QVERIFY(
            run.err.contains(QStringLiteral("File (URLDATA.TPS) could not be opened.  Error: ")));
    }

    void programRunsFromATerminal()
    {
        TestFolders folders;
        const QString data = folders.dataFile(QStringLiteral("elsewhere"));
        auto run = [&](const QStringList& arguments) {
            QProcess p;
            p.start(QStringLiteral(CORVALLE_CLI_PATH), QStringList{"--data-dir", data} + arguments);
            p.waitForFinished();
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()));
        };
        QCOMPARE(run({"categories", "add", "Tools"}).first, 0);
        QCOMPARE(
            run({"add", "https://tool.example/", "--category", "Tools", "--description", "Tool"})
                .first,
            0);
        const auto listed = run({"list", "--format", "json"});
        QCOMPARE(listed.first, 0);
        QCOMPARE(QJsonDocument::fromJson(listed.second.toUtf8())
                     .array()[0]
                     .toObject()["description"]
                     .toString(),
                 QStringLiteral("Tool"));
        QVERIFY(QFile::exists(data + QStringLiteral("/URLDATA.TPS")));
        QCOMPARE(run({"nonsense"}).first, 2);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
