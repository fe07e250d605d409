/*
 * Runs the command line tool's commands and checks exit codes, messages and what the store holds
 * afterwards. Most cases seed a fresh store through the tool's own commands, run the one under
 * test and read the result back with "list" or "categories list", so a fault in those listings
 * shows up in many cases at once. Where the commands are not enough, a case calls runCli with its
 * own input stream, opens the DataStore directly or starts the built program. The output helpers
 * for JSON and terminal text are also tested on their own.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include "cli/cli_app.h"
#include "cli/cli_output.h"
#include "data/settings.h"
#include "data/store.h"
#include "support/cli_runner.h"
#include "support/test_folders.h"

using namespace corvalle;

namespace {

// Empty lines are dropped, so the size of the result is the number of records listed and the last
// line end adds no entry.
QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The test functions share no state: each one that uses the store creates its own TestFolders, and
// they can run in any order or alone. The tests of pure output functions need no folders.
class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void categoriesCarryThroughToLocations()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "add", "Tools"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News"}).code, ExitDone);
        // The category is given in lower case and still has to count as News, since the renamed
        // category must list two locations.
        QCOMPARE(cli({"add", "http://b.example/", "--category", "news"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://c.example/", "--category", "Tools"}).code, ExitDone);

        QCOMPARE(cli({"categories", "rename", "NEWS", "World"}).code, ExitDone);
        QCOMPARE(lines(cli({"categories", "list"}).out), QStringList({"Tools", "World"}));
        // The two locations follow the rename of their category, and the range is found by the new
        // name in other case.
        QCOMPARE(lines(cli({"list", "--category", "world"}).out).size(), 2);

        QCOMPARE(cli({"categories", "delete", "World"}).code, ExitDone);
        // Deleting World takes its two locations along; of the three stored, the one under Tools
        // is left.
        const QStringList left = lines(cli({"list"}).out);
        QCOMPARE(left.size(), 1);
        QVERIFY(left[0].startsWith(QStringLiteral("http://c.example/\t")));
        // The category is gone by now, so the same command that succeeded before is refused.
        QCOMPARE(cli({"categories", "delete", "World"}).code, ExitRefused);
    }

    // Each row gives the arguments, the exit code and a part of the error text. ExitRefused stands
    // for a well-formed command that the stored data does not allow, ExitUsage for one that is
    // wrong in itself.
    void rulesRefuseWithTheStandardMessages_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // The address is stored in lower case, so this also shows that the key ignores case.
        QTest::newRow("duplicate address")
            << QStringList{"add", "HTTP://A.EXAMPLE/", "--category", "News"} << int(ExitRefused)
            << "Duplicate Key Error: Adding this record creates a duplicate entry for the key: "
               "Site Location";
        QTest::newRow("missing category")
            << QStringList{"add", "http://new.example/", "--category", "Nowhere"}
            << int(ExitRefused)
            << "the category \"Nowhere\" is not in the Categories file: add it with corvalle-cli "
               "categories add \"Nowhere\", or give --create-category";
        QTest::newRow("no category given") << QStringList{"add", "http://new.example/"}
                                           << int(ExitRefused) << "add needs --category NAME";
        QTest::newRow("no category given, none to create")
            << QStringList{"add", "http://new.example/", "--create-category"} << int(ExitRefused)
            << "corvalle-cli categories add NAME adds one";
        // Two steps in one command: the category would be new, but the address is taken. The check
        // of the category list after the run makes sure that Fresh is not left behind.
        QTest::newRow("a new category, and the address already stored")
            << QStringList{"add", "http://a.example/", "--category", "Fresh", "--create-category"}
            << int(ExitRefused) << "duplicate entry for the key: Site Location";
        QTest::newRow("duplicate category")
            << QStringList{"categories", "add", "NEWS"} << int(ExitRefused)
            << "duplicate entry for the key: Category";
        QTest::newRow("rename onto another")
            << QStringList{"categories", "rename", "News", "tools"} << int(ExitRefused)
            << "duplicate entry for the key: Category";
        // The position in the message counts from 1, and Colour is the first word of the filter.
        QTest::newRow("bad filter")
            << QStringList{"list", "--filter", "Colour = \"red\""} << int(ExitUsage)
            << "corvalle-cli: --filter: Unknown field \"Colour\" at 1";
        // 11 is the first whole number above the range.
        QTest::newRow("rating out of range")
            << QStringList{"add", "http://new.example/", "--category", "News", "--rating", "11"}
            << int(ExitUsage) << "--rating takes a whole number from 0 to 10";
        QTest::newRow("bad date") << QStringList{"add",  "http://new.example/", "--category",
                                                 "News", "--last-visit",        "31/12/2020"}
                                  << int(ExitUsage) << "--last-visit takes a date as YYYY-MM-DD";
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << int(ExitUsage) << "unknown command";
        QTest::newRow("unknown order")
            << QStringList{"list", "--order", "colour"} << int(ExitUsage)
            << "--order takes location, description, category, category-location, rating or "
               "keyword";
        QTest::newRow("group without its action")
            << QStringList{"categories", "sort"} << int(ExitUsage)
            << "categories takes list, add, rename, delete or html";
        QTest::newRow("option without value")
            << QStringList{"list", "--format"} << int(ExitUsage) << "--format needs a value";
        QTest::newRow("capture with an argument")
            << QStringList{"capture", "firefox"} << int(ExitUsage) << "capture takes no argument";
        QTest::newRow("capture in an unknown format")
            << QStringList{"capture", "--format", "xml"} << int(ExitUsage)
            << "--format takes tsv or json";
    }
    void rulesRefuseWithTheStandardMessages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestFolders folders;
        // Every row starts from the same two categories and one location, which the last two
        // checks of this function count on.
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "add", "Tools"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News"}).code, ExitDone);
        const CliRun run = cli(arguments);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(lines(cli({"list"}).out).size(), 1); // nothing stored changed
        // This is the check that catches a category added by a command that then failed, as well
        // as a rename that was half done.
        QCOMPARE(lines(cli({"categories", "list"}).out), QStringList({"News", "Tools"}));
    }

    // A first location on a new store, which has no category yet.
    void addCreatesTheCategoryWhenTold()
    {
        TestFolders folders;
        const CliRun run =
            cli({"add", "http://first.example/", "--category", "Reading", "--create-category"});
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(lines(cli({"categories", "list"}).out), QStringList({"Reading"}));
        const QStringList stored = lines(cli({"list", "--format", "tsv"}).out);
        QCOMPARE(stored.size(), 1);
        // Field 2, counted from zero, is the category of the location.
        QCOMPARE(stored[0].section(QLatin1Char('\t'), 2, 2), QStringLiteral("Reading"));
        // A category already stored is used as it is.
        QCOMPARE(
            cli({"add", "http://second.example/", "--category", "READING", "--create-category"})
                .code,
            ExitDone);
        QCOMPARE(lines(cli({"categories", "list"}).out), QStringList({"Reading"}));
    }

    void listWritesEveryFieldEscaped()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        // Every field gets a different value, so two fields swapped in the listing cannot go
        // unnoticed. The description holds a tab and the comments hold a line break and end in a
        // backslash, the characters that would break a tab-separated line.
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

        // The line end is cut off first, or the last field would read "info" with a line end.
        // Empty parts are kept in the split, since an empty field must still hold its place.
        const QStringList fields = cli({"list"}).out.chopped(1).split(QLatin1Char('\t'));
        // The order here is the column order that other tests in this class rely on by number: 2
        // is the category, 4 the keyword, 8 the moved-to address and 11 the password. "passed" is
        // written as 1, and the backslash at the end of the comments is doubled so that it can't
        // be taken for the start of an escape.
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
        // The password is shown as stars unless this option asks for it.
        QVERIFY(cli({"list", "--show-passwords"}).out.contains(QStringLiteral("\tsecret\t")));

        // JSON carries the values themselves, so after parsing the tab and the line break are
        // back, where the tab-separated form has \t and \n. The password stays masked here too.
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

    // The rows depend on the three locations stored below: a in News with rating 3, b in Other
    // with no rating, c in News with rating 9. Their descriptions are zeta, alpha and Beta.
    void listOrdersAndCategoryRange_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("location") << QStringList{"list"}
                                  << QStringList{"http://a/", "http://b/", "http://c/"};
        // Highest first: 9, then 3, then the location without a rating.
        QTest::newRow("rating") << QStringList{"list", "--order", "rating"}
                                << QStringList{"http://c/", "http://a/", "http://b/"};
        // alpha, Beta, zeta: the order ignores case. By character codes the capital B would come
        // first.
        QTest::newRow("description") << QStringList{"list", "--order", "description"}
                                     << QStringList{"http://b/", "http://c/", "http://a/"};
        QTest::newRow("one category by its key")
            << QStringList{"list", "--order", "category-location", "--category", "news"}
            << QStringList{"http://a/", "http://c/"};
        QTest::newRow("one category in another order")
            << QStringList{"list", "--order", "rating", "--category", "News"}
            << QStringList{"http://c/", "http://a/"};
        // "and" binds tighter than "or". Read that way, c matches by category and rating, and b by
        // its description. If "or" were taken first, b would drop out because it is not in News.
        // The comparisons ignore case as well.
        QTest::newRow("filter")
            << QStringList{"list", "--filter",
                           "Category = \"news\" and Rating >= 5 or Description = \"ALPHA\""}
            << QStringList{"http://b/", "http://c/"};
        // Both limits apply: News leaves a and c, and a rating below 5 leaves a. The option is
        // also given in its joined form, with an equals sign.
        QTest::newRow("filter within the category range")
            << QStringList{"list",       "--order", "category-location",
                           "--category", "News",    "--filter=Rating < 5"}
            << QStringList{"http://a/"};
        // A field with the CAT: prefix is read from the category record, not from the location.
        // "oth" matches Other in other case.
        QTest::newRow("filter on the category record")
            << QStringList{"list", "--order", "description", "--filter",
                           "CAT:Category begins \"oth\" or Rating is blank"}
            << QStringList{"http://b/"};
        // The backslash keeps the inner quote within the text, so the whole of it, up to the
        // dashes, is one value to look for. If the quote ended the value, "or 1=1" would be read
        // as part of the filter.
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
        // Just the addresses are compared, in the order listed, so a row tests both the selection
        // and the sorting.
        for (const QString& line : lines(cli(arguments).out))
            got << line.section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(got, addresses);
    }

    void settingsListsTheConfiguration()
    {
        TestFolders folders;
        QCOMPARE(cli({"settings"}).code, ExitDone);
        // Nothing has been set in these folders, so the command succeeds with no output at all.
        QCOMPARE(cli({"settings"}).out, QString());
    }

    void damagedDataFileIsAFileError()
    {
        TestFolders folders;
        // The file is put in place before any command has run, so "list" meets it as the existing
        // data file.
        QFile f(folders.dataFile(QStringLiteral("URLDATA.TPS")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a data file");
        f.close();
        const CliRun run = cli({"list"});
        // A file that can't be opened ends with the same exit code as a usage error; the message
        // is what tells them apart.
        QCOMPARE(run.code, ExitUsage);
        QVERIFY(
            run.err.contains(QStringLiteral("File (URLDATA.TPS) could not be opened.  Error: ")));
    }

    void programRunsFromATerminal()
    {
        TestFolders folders;
        // This folder is not created here. That the data file exists in it at the end shows the
        // program made it.
        const QString data = folders.dataFile(QStringLiteral("elsewhere"));
        // Each call is a process of its own, so what a later call lists must have been written to
        // disk by an earlier one.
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
        // The number is written out because this is what a shell or a script sees.
        QCOMPARE(run({"nonsense"}).first, 2);
    }

    void categoriesListWithDetails()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "add", "Empty"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a/", "--category", "News"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://b/", "--category", "NEWS"}).code, ExitDone);
        {
            // The category commands used here give no description, so it is written through the
            // data layer. The block ends before the next command runs, so the store object is gone
            // by the time the program opens the same files.
            DataStore store(folders.data());
            QCOMPARE(store.categories.open(), NoError);
            CategoryRecord news;
            news.category = QStringLiteral("News");
            // The record is looked up by its name and changed as found, so that put writes back
            // the stored record with a new description and not a fresh one.
            news = *store.categories.find(CategoriesTable::K_Category, news);
            news.description = QStringLiteral("Daily\tpapers");
            QCOMPARE(store.categories.put(news), NoError);
        }

        // Without a format the list holds the names alone.
        QCOMPARE(lines(cli({"categories", "list"}).out), QStringList({"Empty", "News"}));
        // The columns are name, description and number of locations. Empty has no description,
        // hence two tabs in a row and a count of 0; News counts 2 because "NEWS" was filed under
        // it as well.
        QCOMPARE(lines(cli({"categories", "list", "--format", "tsv"}).out),
                 QStringList({"Empty\t\t0", "News\tDaily\\tpapers\t2"}));
        const QJsonArray array =
            QJsonDocument::fromJson(cli({"categories", "list", "--format=json"}).out.toUtf8())
                .array();
        QCOMPARE(array.size(), 2);
        // Index 1, since Empty is listed before News.
        const QJsonObject news = array[1].toObject();
        QCOMPARE(news["category"].toString(), QStringLiteral("News"));
        QCOMPARE(news["description"].toString(), QStringLiteral("Daily\tpapers"));
        QCOMPARE(news["locations"].toInt(), 2);
    }

    void jsonListWrittenAsItGoesReadsAsTheWholeList_data()
    {
        QTest::addColumn<QJsonArray>("list");
        // Covers what could make the two ways of writing differ: nesting, which needs indentation,
        // an empty object, and control characters from both the low range and the one above 0x7f.
        const QJsonObject nested{{"text", "a\tb\nc\x1b" + QString(QChar(0x9b))},
                                 {"inner", QJsonObject{{"n", 1}, {"list", QJsonArray{1, "x"}}}},
                                 {"empty", QJsonObject()}};
        // With no element the writer gets no append at all, and finish alone has to write a
        // complete empty list.
        QTest::newRow("no element") << QJsonArray();
        QTest::newRow("one element") << QJsonArray{QJsonObject{{"location", "http://a/"}}};
        // The empty object between two full ones checks the separators on both sides of it.
        QTest::newRow("nested values and controls") << QJsonArray{nested, QJsonObject(), nested};
    }
    void jsonListWrittenAsItGoesReadsAsTheWholeList()
    {
        QFETCH(QJsonArray, list);
        QString whole;
        QTextStream wholeOut(&whole);
        writeJson(wholeOut, QJsonDocument(list));
        // QTextStream buffers its output, so the string is complete only after the flush. The same
        // holds for the second stream below.
        wholeOut.flush();

        QString streamed;
        QTextStream streamedOut(&streamed);
        JsonListWriter writer(streamedOut);
        // The elements go in one by one, as a command does when it writes records while reading
        // them.
        for (const QJsonValue& element : list)
            writer.append(element.toObject());
        writer.finish();
        streamedOut.flush();
        // Compared as text and not as parsed JSON, so indentation, separators and the last line
        // end have to agree too.
        QCOMPARE(streamed, whole);
    }

    // "shown" is the form for a terminal: short escapes for tab, line feed, carriage return and
    // backslash, and \x with two hex digits for the other control characters.
    void controlCharactersAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("Café") << QStringLiteral("Café");
        QTest::newRow("tab, line ends, backslash")
            << QStringLiteral("a\tb\nc\rd\\") << QStringLiteral("a\\tb\\nc\\rd\\\\");
        // These are sequences that would set a terminal's title and clear its screen if they were
        // written as they are.
        QTest::newRow("escape sequence") << QStringLiteral("\x1b]0;owned\x07\x1b[2J")
                                         << QStringLiteral("\\x1B]0;owned\\x07\\x1B[2J");
        // 0x9b is added as a QChar on its own because a \x escape in a literal takes in all hex
        // digits that follow, and would swallow the 3 and the 1 of "31m". The é in the first row
        // shows that letters beyond ASCII are left as they are.
        QTest::newRow("delete and C1 controls")
            << (QStringLiteral("x\x7f") + QChar(0x9b) + QStringLiteral("31m"))
            << QStringLiteral("x\\x7F\\x9B31m");
        // Built from a QChar, since a conversion from a plain C string would stop at the zero.
        QTest::newRow("zero byte") << QString(QChar(0)) << QStringLiteral("\\x00");
    }
    void controlCharactersAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(terminalText(text), shown);

        // JSON keeps the value, written without a raw control character.
        QString json;
        QTextStream out(&json);
        writeJson(out, QJsonDocument(QJsonArray{text}));
        out.flush();
        QCOMPARE(QJsonDocument::fromJson(json.toUtf8()).array()[0].toString(), text);
        // The line ends of the layout are allowed; every other character must lie outside 0x00 to
        // 0x1f and 0x7f to 0x9f. The value 0x9b, for example, has to appear as a JSON escape.
        for (const QChar c : json)
            QVERIFY(c == QLatin1Char('\n') || (c >= QLatin1Char(' ') && c.unicode() != 0x7f &&
                                               (c.unicode() < 0x80 || c.unicode() > 0x9f)));
    }

    void storedValuesAndMessagesReachTheTerminalEscaped()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(
            cli({"add", "http://a/", "--category", "News", "--description", "\x1b[31mred\x1b[0m"})
                .code,
            ExitDone);
        // The default listing escapes the description, so the colour codes stored with it do not
        // colour the terminal.
        QCOMPARE(lines(cli({"list"}).out)[0].section(QLatin1Char('\t'), 1, 1),
                 QStringLiteral("\\x1B[31mred\\x1B[0m"));
        const CliRun refused = cli({"categories", "delete", "\x1b[2J"});
        QCOMPARE(refused.code, ExitRefused);
        // Messages quote what the user typed, so they pass through the same escaping as stored
        // values.
        QCOMPARE(refused.err, QStringLiteral("corvalle-cli: there is no category \"\\x1B[2J\"\n"));
        const CliRun missing = cli({"add", "http://b/", "--category", "\x1b[2J"});
        // Looks for the raw escape character alone, which leaves the wording of this message to
        // the tests above.
        QVERIFY2(!missing.err.contains(QChar(0x1b)), qPrintable(missing.err));
    }

    // "column" is the zero-based field of the tab-separated listing to read back. An empty warning
    // means that nothing at all may be written to the error output.
    void valuesAreTrimmedOrCutWithAWarning_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("stored");
        const QString longText(300, QLatin1Char('d'));
        QTest::newRow("blanks around the address")
            << QStringList{"add", "  http://a/ \t"} << QString() << 0 << "http://a/";
        // 309 characters, more than a description may hold, but well within the limit of an
        // address.
        const QString longAddress = "http://a/" + QString(300, QLatin1Char('p'));
        QTest::newRow("long address kept whole")
            << QStringList{"add", longAddress} << QString() << 0 << longAddress;
        // 9 characters and 9000 more make 9009, so the cut at 8192 falls within the run of p.
        const QString overLong = "http://a/" + QString(9000, QLatin1Char('p'));
        QTest::newRow("address beyond its field")
            << QStringList{"add", overLong}
            << "corvalle-cli: the address was cut to 8192 characters\n"
            << 0 << overLong.left(8192);
        QTest::newRow("long description")
            << QStringList{"add", "http://a/", "--description", longText}
            << "corvalle-cli: --description was cut to 255 characters\n"
            << 1 << longText.left(255);
        // 26 letters, of which the first 20 are kept, up to "t".
        QTest::newRow("long keyword")
            << QStringList{"add", "http://a/", "--keyword", "abcdefghijklmnopqrstuvwxyz"}
            << "corvalle-cli: --keyword was cut to 20 characters\n"
            << 4 << "abcdefghijklmnopqrst";
        // With its 30 blanks the value is longer than the 20 characters of the field, but the
        // blanks go before it is measured. Nothing of substance is lost, so no warning is due.
        QTest::newRow("trailing blanks are no cut")
            << QStringList{"add", "http://a/", "--keyword", "kw" + QString(30, QLatin1Char(' '))}
            << QString() << 4 << "kw";
        QTest::newRow("blanks around the moved-to address")
            << QStringList{"add", "http://a/", "--moved-to", " http://b/ "} << QString() << 8
            << "http://b/";
    }
    void valuesAreTrimmedOrCutWithAWarning()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, warning);
        QFETCH(int, column);
        QFETCH(QString, stored);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        // The category is added here so that the rows can show just the argument they are about.
        const CliRun run = cli(arguments + QStringList{"--category", "News"});
        // A cut value is stored all the same: the command warns and still counts as done.
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(run.err, warning);
        QCOMPARE(lines(cli({"list"}).out)[0].section(QLatin1Char('\t'), column, column), stored);
    }

    void longCategoryNameIsCutWithAWarning()
    {
        TestFolders folders;
        // 60 characters are given and 50 kept. As with a long field, the command succeeds with a
        // warning.
        const CliRun run = cli({"categories", "add", QString(60, QLatin1Char('c'))});
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(run.err,
                 QStringLiteral("corvalle-cli: the category name was cut to 50 characters\n"));
        QCOMPARE(lines(cli({"categories", "list"}).out),
                 QStringList{QString(50, QLatin1Char('c'))});
    }

    void passwordFromStandardInput_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("password");
        QTest::newRow("line end") << "s3cret\n" << int(ExitDone) << "s3cret";
        QTest::newRow("carriage return and line end") << "s3cret\r\n" << int(ExitDone) << "s3cret";
        QTest::newRow("no line end") << "s3cret" << int(ExitDone) << "s3cret";
        QTest::newRow("only the first line") << "first\nsecond\n" << int(ExitDone) << "first";
        // An empty line is an answer, an empty password, unlike the row below where nothing
        // arrives at all.
        QTest::newRow("an empty line") << "\n" << int(ExitDone) << "";
        // Nothing to read is no password: a failed pipe is never taken for an empty one.
        QTest::newRow("nothing") << "" << int(ExitUsage) << QString();
    }
    void passwordFromStandardInput()
    {
        QFETCH(QString, input);
        QFETCH(int, code);
        QFETCH(QString, password);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        // runCli is called directly, since it takes the input stream as its last argument; the
        // strings stand in for the three standard streams.
        QString text = input, out, err;
        QTextStream in(&text), outStream(&out), errStream(&err);
        QCOMPARE(runCli({"add", "http://a/", "--category", "News", "--password", "-"}, outStream,
                        errStream, &in),
                 code);
        // Without this option the listing would show stars whatever was stored.
        const QStringList stored = lines(cli({"list", "--show-passwords"}).out);
        if (code != ExitDone) {
            QVERIFY2(err.contains("--password -: standard input holds no password"),
                     qPrintable(err));
            // The location must not be stored without its password, so the whole command fails.
            // The return avoids indexing the empty list below.
            QVERIFY(stored.isEmpty());
            return;
        }
        QCOMPARE(stored[0].section(QLatin1Char('\t'), 11, 11), password);
    }

    // With --password-stdin the first line is the start-up password's, needed or not.
    void startUpPasswordLineIsNeverASitePassword()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        // Both options read from one stream, in order: --password-stdin takes "start-up", and
        // --password with "-" then takes "site". If the first line were left unread, it would be
        // stored as the site's password.
        QString text = QStringLiteral("start-up\nsite\n"), out, err;
        QTextStream in(&text), outStream(&out), errStream(&err);
        QCOMPARE(runCli({"--password-stdin", "add", "http://a/", "--category", "News", "--password",
                         "-"},
                        outStream, errStream, &in),
                 ExitDone);
        QCOMPARE(lines(cli({"list", "--show-passwords"}).out)[0].section(QLatin1Char('\t'), 11, 11),
                 QStringLiteral("site"));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("help") << QStringList{"--help"}
                              << QStringList{"Usage: corvalle-cli",
                                             "  categories list",
                                             "  categories delete NAME",
                                             "  add URL",
                                             "  list",
                                             "  settings\n",
                                             "  check",
                                             "Exit codes"};
        // The folder need not exist for help to be shown.
        QTest::newRow("help after the folder")
            << QStringList{"--data-dir", "/nowhere", "-h"} << QStringList{"Usage: corvalle-cli"};
        QTest::newRow("a command's help") << QStringList{"categories", "rename", "--help"}
                                          << QStringList{"Usage:\n  categories rename OLD NEW\n"};
        QTest::newRow("a group's help")
            << QStringList{"categories", "--help"}
            << QStringList{"Usage:\n  categories list", "  categories delete NAME",
                           "  categories html list NAME"};
        // "settings" is a command itself and also begins others, so its help must show the bare
        // form and the longer ones.
        QTest::newRow("a command that leads a group")
            << QStringList{"settings", "--help"}
            << QStringList{"Usage:\n  settings\n", "  settings set NAME VALUE"};
        QTest::newRow("help after the action")
            << QStringList{"categories", "html", "set", "--help"}
            << QStringList{"Usage:\n  categories html list NAME | set NAME TYPE TEXT"};
        // The command is complete and could be run, but help wins. No such location is stored, so
        // carrying it out would be refused.
        QTest::newRow("help after the arguments")
            << QStringList{"set", "http://a/", "--rating", "3", "-h"}
            << QStringList{"Usage:\n  set URL [--location NEW-URL]"};
        // The folder given before --help is the one reported, so a user can check where a command
        // would work.
        QTest::newRow("the folders")
            << QStringList{"--data-dir", "/some/where", "--help"}
            << QStringList{"Data folder: /some/where (", "Config folder: "};
        QTest::newRow("version") << QStringList{"--version"}
                                 << QStringList{"corvalle-cli 2.1 (build 21)\n"};
    }
    void helpAndVersion()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shown);
        TestFolders folders;
        const CliRun run = cli(arguments);
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(run.err, QString());
        // Each text is looked for anywhere in the output, so lines may be added to the help
        // without a change here.
        for (const QString& text : shown)
            QVERIFY2(run.out.contains(text), qPrintable(run.out));
        // Asking for help or the version must not create the data file.
        QVERIFY(!QFile::exists(folders.dataFile(QStringLiteral("URLDATA.TPS"))));
    }

    void helpOfNoCommandIsAUsageError()
    {
        TestFolders folders;
        // A word that is no command is reported as such, even when help is asked for.
        const CliRun run = cli({"colours", "--help"});
        QCOMPARE(run.code, ExitUsage);
        QVERIFY(run.err.startsWith(QStringLiteral("corvalle-cli: unknown command \"colours\"\n")));
        // After the end of the options, --help is a name like any other.
        QCOMPARE(cli({"categories", "add", "--", "--help"}).code, ExitDone);
        QCOMPARE(lines(cli({"categories", "list"}).out), QStringList{"--help"});
    }

    void setChangesOnlyTheFieldsGiven()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"categories", "add", "Tools"}).code, ExitDone);
        // The keyword is stored here and never named in the "set" below, so it has to come through
        // unchanged.
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News", "--description", "Old",
                      "--keyword", "Kept", "--rating", "4"})
                     .code,
                 ExitDone);
        // The location is found in other case, and its address is changed in the same command. The
        // new address has blanks around it, which are trimmed.
        const CliRun run = cli({"set", "HTTP://A.EXAMPLE/", "--description", "New", "--category",
                                "tools", "--rating", "9", "--validated", "failed", "--last-visit",
                                "2024-05-06", "--location", " http://b.example/ "});
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(run.err, QString());
        const QStringList stored = lines(cli({"list"}).out);
        QCOMPARE(stored.size(), 1);
        const QStringList f = stored[0].split(QLatin1Char('\t'));
        // The category in its own spelling, as the form files it.
        QCOMPARE(f.mid(0, 8), QStringList({"http://b.example/", "New", "Tools", "9", "Kept",
                                           "2024-05-06", "", "2"}));
    }

    void setAndDeleteRefuseWithTheFormsMessages_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("set: no such location")
            << QStringList{"set", "http://none.example/", "--rating", "1"} << int(ExitRefused)
            << "corvalle-cli: there is no location \"http://none.example/\"";
        QTest::newRow("delete: no such location")
            << QStringList{"delete", "http://none.example/"} << int(ExitRefused)
            << "corvalle-cli: there is no location \"http://none.example/\"";
        // The wording differs from that of "add" for the same mistake, which suggests
        // --create-category.
        QTest::newRow("set: missing category")
            << QStringList{"set", "http://a.example/", "--category", "Nowhere"} << int(ExitRefused)
            << "Field contents error: The value of Category must be found in the Categories file.";
        // The second address is stored in lower case, so the clash is found without regard to
        // case.
        QTest::newRow("set: onto another address")
            << QStringList{"set", "http://a.example/", "--location", "HTTP://B.EXAMPLE/"}
            << int(ExitRefused)
            << "Duplicate Key Error: Adding this record creates a duplicate entry for the key: "
               "Site Location";
        QTest::newRow("set: nothing to change")
            << QStringList{"set", "http://a.example/"} << int(ExitUsage)
            << "set takes at least one field to change";
        // A blank address is a usage error; trimmed, it would leave the location with no address.
        QTest::newRow("set: blank new address")
            << QStringList{"set", "http://a.example/", "--location", " "} << int(ExitUsage)
            << "--location takes an address, not blank";
        QTest::newRow("set: rating out of range")
            << QStringList{"set", "http://a.example/", "--rating", "11"} << int(ExitUsage)
            << "--rating takes a whole number from 0 to 10";
        QTest::newRow("delete: two addresses")
            << QStringList{"delete", "http://a.example/", "http://b.example/"} << int(ExitUsage)
            << "delete takes one address";
    }
    void setAndDeleteRefuseWithTheFormsMessages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News", "--rating", "3"}).code,
                 ExitDone);
        QCOMPARE(cli({"add", "http://b.example/", "--category", "News"}).code, ExitDone);
        // The full listing is kept as text, so the comparison at the end notices a change in any
        // listed field, not just in the number of records.
        const QString before = cli({"list"}).out;
        const CliRun run = cli(arguments);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(cli({"list"}).out, before);
    }

    // Nothing on standard input never clears the stored site password.
    void setTakesThePasswordFromStandardInput()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News", "--password", "kept"}).code,
                 ExitDone);
        // The input is taken by value because QTextStream needs a string it can modify, and each
        // call starts reading from the beginning of its own.
        const auto setFrom = [](QString input) {
            QString out, err;
            QTextStream in(&input), outStream(&out), errStream(&err);
            return runCli({"set", "http://a.example/", "--password", "-"}, outStream, errStream,
                          &in);
        };
        // Reads the password again on each call, so it can be compared before and after the
        // change.
        const auto stored = [] {
            return lines(cli({"list", "--show-passwords"}).out)[0].section(QLatin1Char('\t'), 11,
                                                                           11);
        };
        // No input at all is a usage error, where an empty line would be an empty password. The
        // order matters: the old password must still be there before the next call replaces it.
        QCOMPARE(setFrom(QString()), int(ExitUsage));
        QCOMPARE(stored(), QStringLiteral("kept"));
        QCOMPARE(setFrom(QStringLiteral("changed\n")), int(ExitDone));
        QCOMPARE(stored(), QStringLiteral("changed"));
    }

    void deleteRemovesOneLocation()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://b.example/", "--category", "News"}).code, ExitDone);
        // The address is trimmed and matched without regard to case, as in the other commands.
        const CliRun run = cli({"delete", " HTTP://A.example/ "});
        QCOMPARE(run.code, ExitDone);
        QCOMPARE(run.err, QString());
        const QStringList left = lines(cli({"list"}).out);
        QCOMPARE(left.size(), 1);
        QVERIFY(left[0].startsWith(QStringLiteral("http://b.example/\t")));
        QCOMPARE(lines(cli({"categories", "list"}).out), QStringList{"News"}); // its category stays
        // After the end of the options, as every command takes its words.
        QCOMPARE(cli({"delete", "--", "http://b.example/"}).code, ExitDone);
        QCOMPARE(cli({"list"}).out, QString());
    }

    void listHeaderNamesTheColumns()
    {
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, ExitDone);
        QCOMPARE(cli({"add", "http://a.example/", "--category", "News"}).code, ExitDone);
        const QStringList out = lines(cli({"list", "--format", "tsv", "--header"}).out);
        QCOMPARE(out.size(), 2);
        const QStringList names = out[0].split(QLatin1Char('\t'));
        // The header and the records must have the same number of columns, or a reader would
        // assign values to the wrong names.
        QCOMPARE(names.size(), out[1].split(QLatin1Char('\t')).size());
        QCOMPARE(names.mid(0, 4), QStringList({"Location", "Description", "Category", "Rating"}));
        QCOMPARE(names.last(), QStringLiteral("SiteInfo"));
        // JSON names its fields in each object, so a header is refused there and not silently
        // ignored.
        QCOMPARE(cli({"list", "--format", "json", "--header"}).code, ExitUsage);
    }

    void emptyDataFolderIsAUsageError_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("separate") << QStringList{"--data-dir", "", "categories", "list"};
        // The value after the equals sign is empty. The next word, "categories", must not be taken
        // as the folder in its place.
        QTest::newRow("joined") << QStringList{"--data-dir=", "categories", "list"};
        QTest::newRow("missing") << QStringList{"--data-dir"};
    }
    void emptyDataFolderIsAUsageError()
    {
        QFETCH(QStringList, arguments);
        TestFolders folders; // the default folder, which must stay untouched
        const CliRun run = cli(arguments);
        QCOMPARE(run.code, ExitUsage);
        QVERIFY2(run.err.startsWith(QStringLiteral("corvalle-cli: --data-dir needs a folder\n")),
                 qPrintable(run.err));
        // The command must stop before it opens a store. Falling back to the default folder would
        // create the file here.
        QVERIFY(!QFile::exists(folders.dataFile(QStringLiteral("URLDATA.TPS"))));
    }
};

// A QCoreApplication is created for the run, which is enough for QProcess, and no display is
// needed.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
