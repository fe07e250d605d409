/*
 * Runs whole exports against a small, known store and inspects the files they leave behind. Before
 * every test or data row the same categories, HTML pieces and five locations are stored anew, so
 * the counts and texts expected below depend on that setup. A test enters an output folder of its
 * own, fills in the options, calls `runExport` and then reads the result, the prompts shown and
 * the files by relative name. The main test compares complete output with golden files; the others
 * cover selection, empty exports, cancelling, failed writes, the order of renames and escaping.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "export/category_pieces.h"
#include "export/export_run.h"
#include "support/store_fixture.h"

using namespace corvalle;

// These let the two enums travel through `addColumn` and `QFETCH`. The macro specialises a Qt
// template, so it has to stand at global scope, outside the namespace of the enums.
Q_DECLARE_METATYPE(corvalle::ExportType)
Q_DECLARE_METATYPE(corvalle::ExportOrder)

namespace {

// Gives an empty array for a missing or unreadable file as well as for an empty one, so a test
// that must tell these apart has to check that the file exists.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing `QVERIFY` here marks the test as failed but returns from this helper alone; the
// calling test goes on with its next line.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// The number of start tags `name` (and end tags when `end`) in `html`, in any letter case.
qsizetype tags(const QString& html, const QString& name, bool end = false)
{
    // The name must be followed by white space or `>`, so that a count of `b` takes `<b>` but not
    // `<br>` or `<body>`. With `end` set the pattern becomes `</b` and the same closing class.
    const QRegularExpression tag(QStringLiteral("<%1%2[\\s>]").arg(end ? "/" : "", name),
                                 QRegularExpression::CaseInsensitiveOption);
    return html.count(tag);
}

} // namespace

class TestExportRun : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> fixture;

    // Files one piece of HTML under a category; `type` says at which place of the page it goes. As
    // in `writeFile`, a failed check ends this helper and not the test.
    void addPiece(const QString& category, const char* type, const QString& html)
    {
        CatHtmlRecord r;
        r.category = category;
        r.typeOfHtml = QString::fromLatin1(type);
        r.htmlToAdd = html;
        QCOMPARE(fixture->store.catHtml.add(r), NoError);
    }
    // The rating comes as a plain number and is cast without a range check, so callers must pass a
    // value that `Rating` has. The three defaulted texts stay empty unless a test needs them.
    void addLocation(const QString& category, const QString& address, const QString& description,
                     int rating, const QString& siteInfo = {}, const QString& keyword = {},
                     const QString& comments = {})
    {
        LocationRecord r;
        r.category = category;
        r.location = address;
        r.description = description;
        r.rating = static_cast<Rating>(rating);
        r.siteInfo = siteInfo;
        r.keyword = keyword;
        r.comments = comments;
        fixture->addLocation(r);
    }
    // A fresh folder made current, so that the export names its files relative to it.
    QString enterOutputFolder(const QString& name)
    {
        const QString folder = fixture->folders.dataFile(QStringLiteral("out-") + name);
        QDir().mkpath(folder);
        // The current folder belongs to the whole process and stays set after the test ends, so a
        // test that uses relative names must call this before it writes or reads anything.
        QDir::setCurrent(folder);
        return folder;
    }
    ExportOptions options(ExportType type, const QString& fileName)
    {
        ExportOptions o;
        o.type = type;
        o.fileName = fileName;
        // A fixed day instead of today's: a date in the output would otherwise change from run to
        // run and no longer match the golden files.
        o.date = dayOfDate(QDate(2019, 10, 31));
        return o;
    }

private Q_SLOTS:
    // QTest calls this before each data row too, not just once per test function, so a row may add
    // categories or locations without affecting the next.
    void init()
    {
        fixture = std::make_unique<StoreFixture>();
        for (const char* name : {"News", "Tools", "Zoo", "_Before All", "_After All"})
            fixture->addCategory(QString::fromLatin1(name));
        using namespace html_piece;
        // The pieces differ on purpose between categories: News replaces its title and wraps its
        // section in a `div`, Tools has pieces around its title alone, and Zoo has none of its
        // own. Changing one changes the expected golden files.
        addPiece(beforeAllCategory, replaceTitle, "My Links");
        addPiece(beforeAllCategory, beforeCategory, "<!-- before category -->");
        addPiece(beforeAllCategory, beforeCategoryTitle, "<p>before title</p>");
        addPiece(beforeAllCategory, afterCategoryTitle, "<p>after title</p>");
        addPiece(beforeAllCategory, afterCategory, "<p>after category</p>");
        addPiece(afterAllCategory, afterCategory, "<p>the end</p>");
        addPiece("News", replaceTitle, "<i>Latest News</i>");
        addPiece("News", beforeCategory, "<div class=news>");
        addPiece("News", afterCategory, "</div>");
        addPiece("Tools", beforeCategoryTitle, "<p>tools first</p>");
        addPiece("Tools", afterCategoryTitle, "<p>tools after title</p>");
        // Five locations, and the tests rely on that number: one without a category, two in News,
        // one in Tools and one in Zoo. They also vary what is filled in: the first News entry has
        // no description, the second has an `&` that markup must escape.
        addLocation("", "http://nocat.example/", "Without a category", 0);
        addLocation("News", "http://news.example/a", "", 7, "Daily news");
        addLocation("News", "http://news.example/b", "B & more", 0);
        addLocation("Tools", "http://tools.example/", "Tool site", 3, "Good", "Tool",
                    "Handy tools");
        addLocation("Zoo", "http://zoo.example/", "Animals", 7);
    }
    // Runs after a failed or skipped test as well, so the next `init` starts without the old
    // store.
    void cleanup() { fixture.reset(); }

    void writesEachStyleAsItsGoldenFiles_data()
    {
        QTest::addColumn<ExportType>("type");
        QTest::addColumn<ExportOrder>("order");
        QTest::addColumn<bool>("siteInfo");
        QTest::addColumn<bool>("rating");
        QTest::addColumn<QString>("fileName");
        // Values in a row follow the order of the columns above. `siteInfo` and `rating` are both
        // `bool`, so exchanging them in a row compiles and gives no error about types.
        const auto byLocation = ExportOrder::Location;
        const auto byDescription = ExportOrder::Description;
        // The row's name is also the name of its output folder and of its golden folder, so
        // renaming a row means renaming the golden folder with it.
        QTest::newRow("table") << ExportType::Table << byLocation << true << true << "links.htm";
        QTest::newRow("table-plain")
            << ExportType::Table << byLocation << false << false << "links.htm";
        QTest::newRow("table-description")
            << ExportType::Table << byDescription << true << true << "links.htm";
        QTest::newRow("simple") << ExportType::Simple << byLocation << true << true << "links.htm";
        QTest::newRow("simple-description")
            << ExportType::Simple << byDescription << true << false << "links.htm";
        QTest::newRow("frame") << ExportType::Frame << byLocation << true << true << "links.htm";
        QTest::newRow("frame-description")
            << ExportType::Frame << byDescription << false << true << "links.htm";
        QTest::newRow("ascii") << ExportType::Ascii << byLocation << false << true << "links.txt";
        QTest::newRow("csv") << ExportType::CommaDelimited << byLocation << true << true
                             << "links.txt";
        QTest::newRow("csv-description")
            << ExportType::CommaDelimited << byDescription << false << false << "links.txt";
        QTest::newRow("bookmarks")
            << ExportType::Bookmarks << byLocation << false << false << "bookmarks.html";
    }
    // Exports the full store with the row's options, then compares first the set of file names and
    // after that the text of each file with the golden folder.
    void writesEachStyleAsItsGoldenFiles()
    {
        QFETCH(ExportType, type);
        QFETCH(ExportOrder, order);
        QFETCH(bool, siteInfo);
        QFETCH(bool, rating);
        QFETCH(QString, fileName);
        const QString out = enterOutputFolder(QTest::currentDataTag());
        ExportOptions o = options(type, fileName);
        o.order = order;
        o.siteInfo = siteInfo;
        o.rating = rating;
        const ExportResult result = runExport(fixture->store, o);
        QVERIFY2(result.written, qPrintable(result.failure));
        QCOMPARE(result.locations, 5);

        // The macro has to expand to a string literal, since it is joined with the slash at
        // compile time.
        const QDir golden(QStringLiteral(CORVALLE_EXPORT_GOLDEN "/") + QTest::currentDataTag());
        // Hidden files are listed here but not in the golden folder below, so a hidden temporary
        // file left behind by the export makes the lists differ.
        const QStringList written = QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // Setting the variable, even to an empty value, replaces the golden files with the present
        // output, and the comparison below then reads back what was just copied. Golden files that
        // are no longer written are not deleted, so the list of names still fails until they are
        // removed by hand.
        if (qEnvironmentVariableIsSet("CORVALLE_UPDATE_GOLDEN")) {
            QDir().mkpath(golden.path());
            for (const QString& name : written)
                writeFile(golden.filePath(name), contentsOf(QDir(out).filePath(name)));
        }
        QCOMPARE(written, golden.entryList(QDir::Files, QDir::Name));
        // Compared as text, so that a mismatch is printed in readable form.
        for (const QString& name : written)
            QCOMPARE(QString::fromUtf8(contentsOf(QDir(out).filePath(name))),
                     QString::fromUtf8(contentsOf(golden.filePath(name))));
    }

    // The option says "tools" while the store has "Tools": the match ignores case, and the line
    // written carries the stored spelling. Comparing the complete file also shows that no other
    // category and no HTML piece gets into it.
    void selectsOneCategoryWhateverItsCase()
    {
        enterOutputFolder("selected");
        ExportOptions o = options(ExportType::CommaDelimited, "tools.txt");
        o.selectedOnly = true;
        o.category = "tools";
        const ExportResult result = runExport(fixture->store, o);
        QCOMPARE(result.locations, 1);
        QCOMPARE(contentsOf("tools.txt"), QByteArray("\"Tools\",\"http://tools.example/\","
                                                     "\"Tool site\"\r\n"));
    }

    void emptyExportHasNoIndex_data()
    {
        QTest::addColumn<ExportType>("type");
        QTest::newRow("simple") << ExportType::Simple;
        QTest::newRow("frame") << ExportType::Frame;
    }
    void emptyExportHasNoIndex()
    {
        QFETCH(ExportType, type);
        enterOutputFolder(QTest::currentDataTag());
        ExportOptions o = options(type, "none.htm");
        o.selectedOnly = true;
        // `init` adds no such category, so the selection matches no location. The export still
        // counts as written.
        o.category = "Nothing here";
        QVERIFY(runExport(fixture->store, o).written);
        const QString page = QString::fromUtf8(contentsOf("none.htm"));
        QVERIFY(page.contains("Jump to Index"));
        // The line end is part of the text looked for, so `URLIndex">` followed by a link's words
        // on the same line does not count as the index itself.
        QVERIFY(!page.contains("URLIndex\">\r\n"));
        QVERIFY(!page.contains("<h2>Index</h2>"));
        QVERIFY(page.endsWith("</body></html>\r\n"));
        if (type == ExportType::Frame) {
            // No section began, so the first page was never started: it stays empty.
            QVERIFY(QFileInfo::exists("none_m.htm"));
            // Empty means the three bytes of the UTF-8 byte order mark and nothing after them.
            QCOMPARE(contentsOf("none_m.htm"), QByteArray("\xEF\xBB\xBF"));
            QVERIFY(QString::fromUtf8(contentsOf("none_c.htm")).contains("Table of Contents"));
        }
    }

    // Cancels from the progress callback and checks two things: the old file is untouched while
    // the export runs, and the new one is a complete page of the locations done so far.
    void cancelKeepsThePreviousFileUntilTheEndIsWritten()
    {
        enterOutputFolder("cancel");
        writeFile("links.htm", "previous");
        bool previousKept = false;
        const ExportResult result =
            runExport(fixture->store, options(ExportType::Table, "links.htm"),
                      [&](qint64 done, qint64 total) {
                          // Starts as false and is set again at each call, so the check below also
                          // fails if the callback never ran. Returning false cancels: with a total
                          // of 5 the call with `done` at 1 goes on and the one at 2 stops, which
                          // gives the 2 locations expected below.
                          previousKept = contentsOf("links.htm") == "previous";
                          return done < 2 && total == 5;
                      });
        QVERIFY(previousKept);
        QVERIFY(result.written);
        // Both flags are true together: a cancelled export still finishes its file, with index and
        // closing tags.
        QVERIFY(result.cancelled);
        QCOMPARE(result.locations, 2);
        const QString page = QString::fromUtf8(contentsOf("links.htm"));
        QVERIFY(page.contains("http://news.example/a"));
        QVERIFY(!page.contains("http://news.example/b"));
        QVERIFY(page.contains("<h2>Index</h2>"));
        QVERIFY(page.endsWith("</body></html>\r\n"));
        // No temporary file remains next to the finished page.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"links.htm"});
    }

    void aFileThatCannotBeWrittenKeepsEveryPreviousFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hadFile"); // the message says the previous file was kept
        QTest::newRow("folder missing") << "missing/links.htm"
                                        << "Error opening missing/links.htm: " << false;
        // On Linux, /proc accepts no new files, not even from root, so this row needs no change of
        // permissions.
        QTest::newRow("folder that takes no files") << "/proc/links.htm"
                                                    << "Error opening /proc/links.htm: " << false;
        QTest::newRow("name is a folder") << "afolder"
                                          << "Error opening afolder: " << false;
        // The test makes a folder named links_1.htm, so the frame file can be begun and the
        // failure comes at a page after it. This is the row in which the message has to mention
        // the kept file.
        QTest::newRow("a later page cannot be made") << "links.htm"
                                                     << "Error adding to links_1.htm: " << true;
    }
    void aFileThatCannotBeWrittenKeepsEveryPreviousFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        QFETCH(bool, hadFile);
        enterOutputFolder(QTest::currentDataTag());
        QDir().mkdir("afolder");
        QDir().mkdir("links_1.htm");
        writeFile("links.htm", "previous");
        writeFile("links_m.htm", "previous page");
        // Every row exports as frames, because that style writes several files and so can fail
        // after some of them are already prepared.
        const ExportResult result = runExport(fixture->store, options(ExportType::Frame, fileName));
        QVERIFY(!result.written);
        QCOMPARE(fixture->prompter.shown.size(), 1);
        QVERIFY2(fixture->prompter.shown[0].text.startsWith(message),
                 qPrintable(fixture->prompter.shown[0].text));
        QCOMPARE(fixture->prompter.shown[0].text.endsWith(
                     QLatin1String("\n\nThe previous file has been kept.")),
                 hadFile);
        QCOMPARE(contentsOf("links.htm"), QByteArray("previous"));
        QCOMPARE(contentsOf("links_m.htm"), QByteArray("previous page"));
        // Just the two earlier files are left. The folders made above do not appear, since the
        // filter takes files alone.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"links.htm", "links_m.htm"}));
    }

    // The pages land first and the frame file last (a rename marks a file's change time),
    // so the frame file never names pages not yet in place; a link to the frame file stays
    // a link.
    void aFrameExportRenamesItsFrameFileLast()
    {
        const QString folder = enterOutputFolder("frame order");
        writeFile("site.htm", "previous");
        // The export is given the link's name, so its output has to land in site.htm while
        // links.htm remains a link.
        QVERIFY(QFile::link("site.htm", "links.htm"));
        QVERIFY(runExport(fixture->store, options(ExportType::Frame, "links.htm")).written);
        QVERIFY(QFileInfo("links.htm").isSymLink());
        QVERIFY(contentsOf("site.htm").contains("<frameset"));
        const auto changed = [](const QString& name) {
            struct stat st;
            ::stat(QFile::encodeName(name).constData(), &st);
            // Nanoseconds in one number: 2 seconds and 5 nanoseconds give 2,000,000,005. The cast
            // comes before the multiplication so that the product is formed in 64 bits.
            return qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
        };
        const QStringList pages = QDir(folder).entryList({"links_*.htm"}, QDir::Files);
        // Without a minimum the loop below would pass on an empty list and prove nothing.
        QVERIFY(pages.size() >= 3);
        // Equal times are allowed, since two renames can fall within the same tick of the file
        // system's clock.
        for (const QString& page : pages)
            QVERIFY2(changed(page) <= changed("site.htm"), qPrintable(page));
    }

    void readOnlyFolderIsReported()
    {
        const QString folder = enterOutputFolder("read-only");
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // Tries a real write, because root may create files whatever the folder's permissions say.
        const bool writable = QFile(folder + "/probe").open(QIODevice::WriteOnly);
        QFile::remove(folder + "/probe");
        if (writable) {
            // `QSKIP` returns from the test, so the folder is made writable again first.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes into read-only folders (root)");
        }
        const ExportResult result = runExport(fixture->store, options(ExportType::Table, "x.htm"));
        // Restored before the first check, as a failing one returns at once and would leave the
        // folder read-only.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!result.written);
        // `value(0)` gives a default entry when nothing was shown, so the check fails instead of
        // reading past the end of the list.
        QVERIFY(fixture->prompter.shown.value(0).text.startsWith("Error opening x.htm: "));
    }

    void noValueBreaksTheMarkup_data()
    {
        QTest::addColumn<ExportType>("type");
        QTest::newRow("table") << ExportType::Table;
        QTest::newRow("simple") << ExportType::Simple;
        QTest::newRow("frame") << ExportType::Frame;
        QTest::newRow("bookmarks") << ExportType::Bookmarks;
    }
    // Puts quotes, tags, a comment opener and line ends into the fields of one location and into
    // its category's name, then counts tags in every file written. A field that reached the page
    // unescaped would change one of these counts.
    void noValueBreaksTheMarkup()
    {
        QFETCH(ExportType, type);
        fixture->addCategory("\"><b>");
        QString info;
        // One round adds 15 characters, so the loop stops at 1005 after 67 rounds. The cut to 1000
        // then ends the text in the middle of a tag, just after its `<`.
        while (info.size() < 1000)
            info += "say \"hi\" <br>\r\n";
        addLocation("\"><b>", "http://x.example/?a=1&b=\"2\"><script>", "</A><script>", 5,
                    info.left(1000), "k\"w", "<!-- note");
        enterOutputFolder(QTest::currentDataTag());
        ExportOptions o = options(type, "hostile.htm");
        o.siteInfo = o.rating = true;
        QVERIFY(runExport(fixture->store, o).written);
        for (const QString& name : QDir().entryList(QDir::Files)) {
            const QString html = QString::fromUtf8(contentsOf(name));
            QCOMPARE(tags(html, "script"), 0);
            QCOMPARE(tags(html, "b"), 0);
            QVERIFY(!html.contains("<br>\r"));
            // The description starts with `</A>`; written raw it would add an end tag without a
            // start tag.
            QCOMPARE(tags(html, "a"), tags(html, "a", true));
            QVERIFY(!html.contains("<!-- note"));
            // Every attribute value ends at its own closing quote.
            const QRegularExpression attribute(QStringLiteral("=\"[^\"<>]*\""));
            const QRegularExpression anyQuoted(QStringLiteral("=\"[^\"]*\""));
            // A value such as `="x<b>"` matches the loose pattern but not the strict one, so equal
            // counts mean that no quoted value holds an angle bracket.
            QCOMPARE(html.count(anyQuoted), html.count(attribute));
        }
    }
};

// Runs the tests with a core application and no display. The include after it brings in the
// meta-object code, which a `Q_OBJECT` class defined in a source file needs.
QTEST_GUILESS_MAIN(TestExportRun)
#include "test_export_run.moc"
