/*
 * Feeds category names to the program through options, bookmark files, address lists, Favorites
 * folders and the categories commands, then reads the stored names back with "list" and
 * "categories list". The tables hold the command and the expected outcome, and the test functions
 * below them set up a fresh store with one category before running it. Together they hold that
 * blanks around a name and its letter case never make a second category.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "support/cli_runner.h"
#include "support/test_folders.h"

// Category names through every way the command line tool takes them in.
namespace {

QStringList lines(const QString& text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The category of every stored location.
QStringList locationCategories()
{
    // The listing is tab-separated and counted from zero, so field 2 is the category, after the
    // address and the description.
    QStringList out;
    for (const QString& line : lines(cli({"list"}).out))
        out << line.section(QLatin1Char('\t'), 2, 2);
    return out;
}

void writeFile(const QString& path, const QByteArray& content)
{
    // Everything before the last slash is the parent folder: for ".../Favs/zebra/Z.url" this makes
    // ".../Favs/zebra", without which the file could not be opened for writing.
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestCategoryNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // However the name comes in, the location is filed under the category's own spelling,
    // and the category stays one.
    void everyWayInStoresTheCategorysOwnSpelling_data()
    {
        QTest::addColumn<QString>("file"); // written to the data folder as in.txt, when given
        QTest::addColumn<QStringList>("command");
        QTest::newRow("add --category in other case")
            << QString() << QStringList{"add", "http://z.example/", "--category", "zebra"};
        QTest::newRow("add --category with blanks around")
            << QString() << QStringList{"add", "http://z.example/", "--category", "  ZEBRA "};
        QTest::newRow("bookmark folder heading")
            << "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3 ADD_DATE=\"1\">zebra</H3>\n"
               "<DL><p>\n<DT><A HREF=\"http://z.example/\">Z</A>\n</DL><p>\n</DL><p>\n"
            << QStringList{"import", "in.txt", "--type", "html", "--method", "guess"};
        // The heading holds a blank and a tab before the name and a blank after it, so trimming
        // has to cover more than plain blanks.
        QTest::newRow("bookmark folder heading with blanks and a tab")
            << "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3 ADD_DATE=\"1\"> \tZEBRA "
               "</H3>\n<DL><p>\n<DT><A HREF=\"http://z.example/\">Z</A>\n</DL><p>\n</DL><p>\n"
            << QStringList{"import", "in.txt", "--type", "html", "--method", "guess"};
        // Two addresses in one text: both must be filed under the one category, which is why the
        // check below compares the whole list of categories.
        QTest::newRow("selected category")
            << "see http://z.example/ and http://y.example/\n"
            << QStringList{"import",   "in.txt",   "--type",     "text",
                           "--method", "selected", "--category", "zEbRa"};
        QTest::newRow("Favorites folder")
            << QString() << QStringList{"favorites", "import", "--folder", "Favs"};
    }
    void everyWayInStoresTheCategorysOwnSpelling()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, command);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "Zebra"}).code, 0);
        if (!file.isEmpty())
            writeFile(folders.dataFile("in.txt"), file.toUtf8());
        // Written for every row, though just the Favorites row imports it. The folder is named
        // "zebra", in other case than the stored "Zebra".
        writeFile(folders.dataFile("Favs/zebra/Z.url"),
                  "[InternetShortcut]\r\nURL=http://z.example/\r\n");
        // The table is built before the folders exist, so its rows hold the bare names "in.txt"
        // and "Favs"; here they become full paths inside this run's data folder.
        for (QString& word : command)
            if (word == QLatin1String("in.txt") || word == QLatin1String("Favs"))
                word = folders.dataFile(word);

        const CliRun run = cli(command);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QStringList categories = locationCategories();
        // Without this an import that stored nothing would pass, since the next line would compare
        // two empty lists.
        QVERIFY(!categories.isEmpty());
        QCOMPARE(categories, QStringList(categories.size(), QStringLiteral("Zebra")));
        // One line proves that no "zebra" or "ZEBRA" was added beside the original.
        QCOMPARE(cli({"categories", "list"}).out, QStringLiteral("Zebra\n"));
    }

    void namesAreTrimmedAndRefuseControlCharacters_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("names"); // as listed afterwards
        QTest::newRow("blanks around")
            << QStringList{"categories", "add", "  Travel "} << 0 << "News\nTravel\n";
        // Trimmed and compared without regard to case, " news" is the stored "News", so this fails
        // as a duplicate and not because of the blank.
        QTest::newRow("blanks around a taken name")
            << QStringList{"categories", "add", " news"} << 1 << "News\n";
        QTest::newRow("tab") << QStringList{"categories", "add", "Tra\tvel"} << 1 << "News\n";
        QTest::newRow("line break")
            << QStringList{"categories", "add", "Tra\nvel"} << 1 << "News\n";
        QTest::newRow("escape") << QStringList{"categories", "add", "\x1b[31mRed"} << 1 << "News\n";
        QTest::newRow("control character \\x01")
            << QStringList{"categories", "add", "A\x01"} << 1 << "News\n";
        QTest::newRow("renamed to a control character")
            << QStringList{"categories", "rename", "News", "Ne\tws"} << 1 << "News\n";
        // Both names are trimmed, and the old one is found in other case: " news " reaches "News",
        // and "  Paper " is stored as "Paper".
        QTest::newRow("renamed with blanks around")
            << QStringList{"categories", "rename", " news ", "  Paper "} << 0 << "Paper\n";
        // The "--" ends the options; after it a word that begins with a dash is taken as a name.
        // The listing puts "-dash" ahead of "News".
        QTest::newRow("a name beginning with -")
            << QStringList{"categories", "add", "--", "-dash"} << 0 << "-dash\nNews\n";
        QTest::newRow("a name beginning with --")
            << QStringList{"categories", "add", "--", "--x"} << 0 << "--x\nNews\n";
        QTest::newRow("renamed to a name beginning with -")
            << QStringList{"categories", "rename", "--", "News", "-News"} << 0 << "-News\n";
    }
    void namesAreTrimmedAndRefuseControlCharacters()
    {
        QFETCH(QStringList, command);
        QFETCH(int, code);
        QFETCH(QString, names);
        TestFolders folders;
        QCOMPARE(cli({"categories", "add", "News"}).code, 0);
        const CliRun run = cli(command);
        QCOMPARE(run.code, code);
        // Ties the error text to the exit code in both directions: a success says nothing, and a
        // refusal has to say something.
        QCOMPARE(run.err.isEmpty(), code == 0);
        QCOMPARE(cli({"categories", "list"}).out, names);
    }

    void deletesAndHtmlTakeNamesAfterDoubleDash()
    {
        TestFolders folders;
        // Setting up the name needs "--" as well, and so does each later command that names it.
        QCOMPARE(cli({"categories", "add", "--", "-dash"}).code, 0);
        QCOMPARE(cli({"categories", "html", "set", "--", "-dash", "before category", "<hr>"}).code,
                 0);
        QCOMPARE(cli({"categories", "html", "list", "--", "-dash"}).out,
                 QStringLiteral("Before Category\t<hr>\n"));
        QCOMPARE(cli({"categories", "delete", "--", "-dash"}).code, 0);
        QCOMPARE(cli({"categories", "list"}).out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCategoryNames)
#include "test_category_names.moc"
