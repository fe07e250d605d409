#include <sys/stat.h>

#include <QFile>
#include <QQueue>
#include <QTest>

#include "import/import_file.h"
#include "locations/location_form_rules.h"
#include "support/store_fixture.h"

using namespace corvalle;

namespace {

// The macro must expand to a string literal, since it is joined to "/" by literal concatenation.
QString fixture(const char* name)
{
    return QStringLiteral(CORVALLE_IMPORT_FILES "/") + QLatin1StringView(name);
}

// Writes `text` as the file `name` in the data folder and gives its path.
QString writeFile(const StoreFixture& f, const QString& name, const QByteArray& text)
{
    // The QFile is closed when the function returns, which flushes its buffer, so the importer
    // finds the complete text under the returned path. A failed write ends the whole test program,
    // because later checks would mean nothing.
    const QString path = f.folders.dataFile(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

std::optional<LocationRecord> stored(DataStore& store, const QString& address)
{
    LocationRecord probe;
    probe.location = address;
    return store.locations.find(LocationsTable::K_Location, probe);
}

QString categoryOf(DataStore& store, const QString& address)
{
    const std::optional<LocationRecord> r = stored(store, address);
    // A missing location gives a text of its own, so a failed comparison shows which address was
    // not stored instead of reading an empty optional.
    return r ? r->category.clippedText() : QStringLiteral("(not stored)");
}

// Answers the questions from a queue (the best guess once it is empty).
struct ScriptedAsk {
    // Answers are used in order, one per question. A default CategoryAnswer means the best guess,
    // so a test queues only the answers that differ, or those needed to reach a later one.
    QQueue<CategoryAnswer> answers;
    int asked = 0;

    AskForCategory function()
    {
        // The callback keeps a pointer to this object, so the ScriptedAsk must stay in place until
        // the import has finished. Questions are counted even when the queue is empty.
        return [this](const LocationRecord&, const QString&) {
            ++asked;
            return answers.isEmpty() ? CategoryAnswer{} : answers.dequeue();
        };
    }
};

// Gives a request that is complete for an HTML file; tests for other kinds overwrite the type
// afterwards. The type comes from the request, so the extension of the file need not match it.
ImportRequest htmlImport(const QString& fileName, CategoryMethod method)
{
    ImportRequest request;
    request.fileName = fileName;
    request.type = QStringLiteral("HTML Document");
    request.categories.method = method;
    return request;
}

const CategoryAnswer pickWork{CategoryAnswer::Picked, QStringLiteral("Work")};

} // namespace

// The macro specializes a Qt template and so has to stand at global scope, outside the unnamed
// namespace. It lets the enum travel through the test data table.
Q_DECLARE_METATYPE(CategoryMethod)

class TestImportFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Real browser exports with each method; three addresses stand for the rest.
    void browserExportsWithEachMethod_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<CategoryMethod>("method");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<int>("asked");

        const QStringList firefox{QStringLiteral("https://top.example/start"),
                                  QStringLiteral("https://rye.example/"),
                                  QStringLiteral("https://food.example/soup")};
        const QStringList chromium{QStringLiteral("https://news.example/?lang=de&ref=toolbar"),
                                   QStringLiteral("https://git.example/corvalle"),
                                   QStringLiteral("https://mail.example/")};
        // The best guess takes the folder a bookmark lies in, and "New" where there is none. No
        // question is asked, hence the final 0.
        QTest::newRow("firefox, best guess")
            << fixture("firefox_export.html") << CategoryMethod::MakeBestGuess << 11 << firefox
            << QStringList{"New", "Rye", "Recipes & Food"} << 0;
        // The selected category overrides the folders, so addresses from three different places
        // all end in "Work".
        QTest::newRow("firefox, selected")
            << fixture("firefox_export.html") << CategoryMethod::SelectedCategory << 11 << firefox
            << QStringList{"Work", "Work", "Work"} << 0;
        // The first answer picks Work, the others take the best guess.
        QTest::newRow("firefox, ask")
            << fixture("firefox_export.html") << CategoryMethod::AskForEachUrl << 11 << firefox
            << QStringList{"Work", "Rye", "Recipes & Food"} << 11;
        QTest::newRow("chromium, best guess")
            << fixture("chromium_export.html") << CategoryMethod::MakeBestGuess << 6 << chromium
            << QStringList{"Bookmarks bar", "Projects", "Work"} << 0;
        // The last "Work" is not the scripted answer but the bookmark's own best guess, as in the
        // row above. Only the first address has its category changed, from "Bookmarks bar" to
        // "Work".
        QTest::newRow("chromium, ask")
            << fixture("chromium_export.html") << CategoryMethod::AskForEachUrl << 6 << chromium
            << QStringList{"Work", "Projects", "Work"} << 6;
    }
    void browserExportsWithEachMethod()
    {
        QFETCH(QString, file);
        QFETCH(CategoryMethod, method);
        StoreFixture f;
        // The selected category must exist in the store, otherwise the run is refused before
        // anything is read.
        f.addCategory(QStringLiteral("Work"));
        ScriptedAsk ask;
        ask.answers << pickWork;
        ImportRequest request = htmlImport(file, method);
        request.categories.selectedCategory = QStringLiteral("Work");
        request.categories.ask = ask.function();
        qint64 lastDone = 0, total = 0;
        // The first callback receives the progress in bytes, which may never go backwards. The
        // second one, for Cancel, is left empty, so nothing interrupts the run.
        const ImportOutcome outcome = importFile(request, {[&](qint64 done, qint64 size) {
                                                               QVERIFY(done >= lastDone);
                                                               lastDone = done;
                                                               total = size;
                                                           },
                                                           {}});

        QCOMPARE(outcome.status, ImportOutcome::Completed);
        QTEST(outcome.stored, "stored");
        QCOMPARE(f.store.locations.records(), qint64(outcome.stored));
        QTEST(ask.asked, "asked");
        // Progress has to end exactly at the file size, so that a progress bar reaches its end
        // even when the last lines hold no bookmark.
        QCOMPARE(lastDone, total);
        QCOMPARE(total, QFileInfo(file).size());
        QFETCH(QStringList, addresses);
        QStringList categories;
        for (const QString& address : addresses)
            categories << categoryOf(f.store, address);
        QTEST(categories, "categories");
        QVERIFY(f.prompter.shown.isEmpty());

        // The comparison of categories above would have ended the test if this address were
        // missing, so the optional holds a record here.
        const LocationRecord first = *stored(f.store, addresses[1]);
        // The record keeps the full path of the file it came from. The visit day stays 0 and the
        // validation state unknown, as an import does not check the address.
        QCOMPARE(first.originalFilename.clippedText(), file);
        QCOMPARE(first.validated, ValidationUnknown);
        QCOMPARE(first.lastVisit, DayNumber(0));
    }

    // Titles and headings come through decoded; the keyword is guessed from the title;
    // "#" addresses are not stored; a "<DD>" line describes the bookmark just above it.
    void bookmarkFileDetails()
    {
        StoreFixture f;
        // The bookmark inside the folder takes the decoded heading as its category. Its note ends
        // at the <BR>, so "more" is dropped. The note after "#top" must not overwrite the one of
        // the shop, although the shop is the last bookmark stored. The closing </DL> ends the
        // folder, which puts the last bookmark back into "New".
        const QString file =
            writeFile(f, QStringLiteral("marks.html"),
                      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                      "<DT><H3 ADD_DATE=\"1\">Tools &amp; Parts</H3>\n<DL><p>\n"
                      "<DT><A HREF=\"https://t.example/\">Useful hardware shop</A>\n"
                      "<DD>Screws and bolts<BR>more\n"
                      "<DT><A HREF=\"#top\">Top</A>\n<DD>belongs to nothing stored\n"
                      "</DL><p>\n<DT><A HREF=\"https://after.example/\">After</A>\n</DL>\n");
        const ImportOutcome outcome = importFile(htmlImport(file, CategoryMethod::MakeBestGuess));
        QCOMPARE(outcome.stored, 2);
        const LocationRecord shop = *stored(f.store, QStringLiteral("https://t.example/"));
        QCOMPARE(shop.category.clippedText(), QStringLiteral("Tools & Parts"));
        QCOMPARE(shop.keyword.clippedText(), QStringLiteral("Hardware"));
        QCOMPARE(shop.siteInfo.clippedText(), QStringLiteral("Screws and bolts"));
        QCOMPARE(categoryOf(f.store, QStringLiteral("https://after.example/")),
                 QStringLiteral("New"));
        QVERIFY(!stored(f.store, QStringLiteral("#top")));
    }

    // The hand-made file of bookmark shapes: a folder with no attributes and one with a bare
    // attribute are categories, the tag is the keyword, a description over two lines is the
    // comments (and the site information) in one line.
    void bookmarkShapes()
    {
        StoreFixture f;
        const ImportOutcome outcome =
            importFile(htmlImport(fixture("bookmark_shapes.html"), CategoryMethod::MakeBestGuess));
        QCOMPARE(outcome.stored, 7);
        QCOMPARE(categoryOf(f.store, QStringLiteral("https://folded.example/")),
                 QStringLiteral("Folded"));
        QCOMPARE(categoryOf(f.store, QStringLiteral("https://one.example/b")),
                 QStringLiteral("Inner"));
        QCOMPARE(stored(f.store, QStringLiteral("https://folded.example/"))->keyword.clippedText(),
                 QStringLiteral("kept"));
        const LocationRecord plain = *stored(f.store, QStringLiteral("https://plain.example/"));
        QCOMPARE(plain.category.clippedText(), QStringLiteral("Plain"));
        QCOMPARE(plain.comments.clippedText(),
                 QStringLiteral("First line of a note second line of it"));
        QCOMPARE(plain.siteInfo.clippedText(), plain.comments.clippedText());
        QCOMPARE(categoryOf(f.store, QStringLiteral("https://top.example/")),
                 QStringLiteral("New"));
    }

    // The other kinds of file, and a comma-delimited row's rating.
    void otherKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("rating");

        // The fields used here are category, address, description and, in fifth place, the rating.
        // The category comes from the row itself, not from a guess.
        QTest::newRow("comma-delimited") << "Comma-delimited file"
                                         << QByteArray("\"Tools\",\"http://t.example/\",\"Tool "
                                                       "site\",\"\",3\r\n")
                                         << "http://t.example/"
                                         << "Tools" << 3;
        // The address ends at the blank after "page". Plain text has neither folder nor rating,
        // which leaves "New" and 0.
        QTest::newRow("text") << "Any ASCII text file"
                              << QByteArray("see http://x.example/page for more\n")
                              << "http://x.example/page"
                              << "New" << 0;
    }
    void otherKinds()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, text);
        QFETCH(QString, address);
        StoreFixture f;
        ImportRequest request =
            htmlImport(writeFile(f, QStringLiteral("in.txt"), text), CategoryMethod::MakeBestGuess);
        request.type = type;
        QCOMPARE(importFile(request).stored, 1);
        const LocationRecord r = *stored(f.store, address);
        QTEST(r.category.clippedText(), "category");
        QTEST(int(r.rating), "rating");
    }

    // A comma-delimited file with a header row and ratings outside 0 to 10: the header is no
    // location, each such row is refused, counted and named in the final message.
    void commaDelimitedRatingsOutOfRangeAreRefused()
    {
        StoreFixture f;
        ImportRequest request =
            htmlImport(writeFile(f, QStringLiteral("in.csv"),
                                 "\"Category\",\"URL\",\"Description\",\"Site Info\",Rating\r\n"
                                 "\"Tools\",\"http://ok.example/\",\"Fine\",\"\",10\r\n"
                                 "\"Tools\",\"http://high.example/\",\"Too good\",\"\",11\r\n"
                                 "\"Tools\",\"http://low.example/\",\"Too bad\",\"\",-3\r\n"),
                       CategoryMethod::MakeBestGuess);
        request.type = QStringLiteral("Comma-delimited file");
        const ImportOutcome outcome = importFile(request);
        QCOMPARE(outcome.stored, 1);
        QCOMPARE(f.store.locations.records(), qint64(1));
        QCOMPARE(int(stored(f.store, QStringLiteral("http://ok.example/"))->rating), 10);
        QCOMPARE(outcome.ratingsOutOfRange,
                 QStringList({"http://high.example/", "http://low.example/"}));
        QCOMPARE(importReport(outcome),
                 QStringLiteral("1 URL(s) imported.\n\n2 row(s) were refused because their "
                                "rating is outside 0 to 10:\n    http://high.example/\n    "
                                "http://low.example/"));
        // No category was made for the header.
        QVERIFY(!f.store.categories.exists(QStringLiteral("Category")));
    }

    // Addresses stored already are skipped and counted; the message says how many.
    void storedAddressesAreSkippedAndCounted()
    {
        StoreFixture f;
        f.addCategory(QStringLiteral("Old"));
        f.addLocation(QStringLiteral("https://RYE.example/"), QStringLiteral("Old"));
        const ImportRequest request =
            htmlImport(fixture("firefox_export.html"), CategoryMethod::MakeBestGuess);

        ImportOutcome outcome = importFile(request);
        QCOMPARE(outcome.stored, 10);
        QCOMPARE(outcome.alreadyStored, 1);
        QCOMPARE(completionMessage(outcome),
                 QStringLiteral("10 URL(s) imported. 1 URL(s) already stored were skipped."));
        QCOMPARE(categoryOf(f.store, QStringLiteral("https://rye.example/")),
                 QStringLiteral("Old"));

        outcome = importFile(request);
        QCOMPARE(outcome.stored, 0);
        QCOMPARE(outcome.alreadyStored, 11);
        QCOMPARE(f.store.locations.records(), qint64(11));
        QVERIFY(f.prompter.shown.isEmpty());

        QCOMPARE(completionMessage({ImportOutcome::Completed, 12, 0, {}, {}}),
                 QStringLiteral("12 URL(s) imported."));
    }

    // Cancel after a line, or "stop" in the question, keeps what was stored before.
    void stoppingKeepsWhatWasStored_data()
    {
        QTest::addColumn<bool>("byQuestion");
        QTest::newRow("Cancel") << false;
        QTest::newRow("stop in the question") << true;
    }
    void stoppingKeepsWhatWasStored()
    {
        QFETCH(bool, byQuestion);
        StoreFixture f;
        constexpr int batchRows = 100;
        QByteArray text;
        // This gives 210 lines, far more than either way of stopping lets through, so a stop that
        // is ignored would show in the count.
        for (int i = 0; i < 2 * batchRows + 10; ++i)
            text += "http://host" + QByteArray::number(i) + ".example/\n";
        ImportRequest request =
            htmlImport(writeFile(f, QStringLiteral("many.txt"), text),
                       byQuestion ? CategoryMethod::AskForEachUrl : CategoryMethod::MakeBestGuess);
        request.type = QStringLiteral("Any ASCII text file");
        request.batchRows = batchRows;
        // A question commits what was stored before it; Cancel comes after a whole batch.
        const int stopAt = byQuestion ? 5 : batchRows + 5;
        ScriptedAsk ask;
        for (int i = 0; i < stopAt; ++i)
            ask.answers << CategoryAnswer{};
        ask.answers << CategoryAnswer{CategoryAnswer::StopRun, {}};
        request.categories.ask = ask.function();
        int lines = 0;
        // Cancel is asked about after a line has been handled, so the call that first returns
        // true, number 105, still counts its own line as stored. In the question case the callback
        // returns false throughout, and only the answer can end the run.
        const ImportOutcome outcome =
            importFile(request, {{}, [&] { return !byQuestion && ++lines >= stopAt; }});

        QCOMPARE(outcome.status, ImportOutcome::Stopped);
        QCOMPARE(outcome.stored, stopAt);
        // Another connection sees every stored row: nothing was left uncommitted.
        DataStore other(f.folders.data());
        QVERIFY(other.openAll());
        QCOMPARE(other.locations.records(), qint64(stopAt));
    }

    // Nothing to import from: one message, nothing stored, no file made.
    void refusedRuns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("selected"); // the Selected Category method when not "-"
        QTest::addColumn<QString>("caption");

        QTest::newRow("missing file") << "missing.html"
                                      << "HTML Document"
                                      << "-"
                                      << "File Access Error";
        QTest::newRow("folder") << "."
                                << "HTML Document"
                                << "-"
                                << "File Access Error";
        // Opening these would wait for a writer (or read for ever): refused before opening.
        QTest::newRow("named pipe") << "pipe.html"
                                    << "HTML Document"
                                    << "-"
                                    << "File Access Error";
        QTest::newRow("device") << "/dev/zero"
                                << "Any ASCII text file"
                                << "-"
                                << "File Access Error";
        QTest::newRow("unknown type") << "marks.html"
                                      << "XML"
                                      << "-"
                                      << "Error";
        QTest::newRow("no category chosen") << "marks.html"
                                            << "HTML Document"
                                            << ""
                                            << "Information Required";
        QTest::newRow("category gone") << "marks.html"
                                       << "HTML Document"
                                       << "Gone"
                                       << "Field contents error";
    }
    void refusedRuns()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, selected);
        StoreFixture f;
        QFile::copy(fixture("firefox_export.html"),
                    f.folders.dataFile(QStringLiteral("marks.html")));
        QCOMPARE(mkfifo(QFile::encodeName(f.folders.dataFile(QStringLiteral("pipe.html"))), 0600),
                 0);
        ImportRequest request = htmlImport(name.startsWith(u'/') ? name : f.folders.dataFile(name),
                                           CategoryMethod::MakeBestGuess);
        request.type = type;
        if (selected != QLatin1String("-")) {
            request.categories.method = CategoryMethod::SelectedCategory;
            request.categories.selectedCategory = selected;
        }
        const ImportOutcome outcome = importFile(request);

        QCOMPARE(outcome.status, ImportOutcome::Refused);
        QCOMPARE(f.prompter.shown.size(), 1);
        QTEST(f.prompter.shown[0].caption, "caption");
        if (QByteArray(QTest::currentDataTag()) == "named pipe")
            QVERIFY2(f.prompter.shown[0].text.contains("not a regular file"),
                     qPrintable(f.prompter.shown[0].text));
        QCOMPARE(f.store.locations.records(), qint64(0));
        QCOMPARE(QFileInfo::exists(f.folders.dataFile(QStringLiteral("missing.html"))), false);
    }

    // A binary file chosen by mistake gives no junk locations and a message saying why.
    void binaryFileStopsWithAMessage()
    {
        StoreFixture f;
        QByteArray bytes;
        // The factor is odd, so each run of 256 bytes holds every byte value exactly once, NUL and
        // line ends included. The values start 0, 239, 222, and the largest product stays within a
        // 32-bit int.
        for (int i = 0; i < 64 * 1024; ++i)
            bytes += char((i * 7919) % 256);
        const ImportOutcome outcome = importFile(htmlImport(
            writeFile(f, QStringLiteral("picture.png"), bytes), CategoryMethod::MakeBestGuess));
        QCOMPARE(outcome.stored, 0);
        QCOMPARE(f.prompter.shown.size(), 1);
        QVERIFY(f.prompter.shown[0].text.contains(QStringLiteral("binary data")));
        QCOMPARE(f.store.locations.records(), qint64(0));
    }

    // Deleting a location offers to delete its file only for an Internet shortcut.
    void onlyShortcutsAreOfferedForDeletion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offered");
        QTest::newRow("shortcut") << "Site.URL" << true;
        QTest::newRow("lower case") << "site.url" << true;
        // Only the last extension counts; ".url" in the middle of the name is not enough.
        QTest::newRow("imported file") << "links.url.html" << false;
        QTest::newRow("bookmarks") << "bookmarks.html" << false;
    }
    void onlyShortcutsAreOfferedForDeletion()
    {
        QFETCH(QString, name);
        StoreFixture f;
        // Each row's file has the same shortcut content, so the differing results come from the
        // name alone.
        QTEST(offersShortcutDeletion(writeFile(f, name, "[InternetShortcut]\n")), "offered");
    }
};

// These tests open no window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestImportFile)
#include "test_import_file.moc"
