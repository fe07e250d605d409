/*
 * Exports a store to a file, imports that file into a second, empty store and compares the two.
 * The first test does this with a collection of awkward texts for three formats, reading both
 * stores through stored() so that they come out in the same order and form. The second follows a
 * single bookmark to see what becomes of its keyword, comments and line breaks. In both, the
 * exporting fixture lives in a block of its own and is gone before the importing one is made.
 */
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "export/export_run.h"
#include "import/import_file.h"
#include "support/store_fixture.h"

using namespace corvalle;

// Needed for the ExportType column of the table below.
Q_DECLARE_METATYPE(corvalle::ExportType)

namespace {

// What survives the trip: the fields both formats carry, plus what the comma-delimited text
// carries besides.
struct Kept {
    // The defaulted comparison takes in all five fields, so a new one joins the check by itself
    // but must also be filled in stored().
    QString category, location, description, siteInfo;
    int rating = 0;
    bool operator==(const Kept&) const = default;
};

// Fields that break naive writers and readers: quotes, commas, markup, line breaks, text
// beyond ASCII, and the extreme ratings.
const QList<Kept> collection = {
    {"News", "http://news.example/a?x=1&y=2", "Daily \"quoted\" news, with commas", "", 7},
    {"News", "http://news.example/b", "B & <more> than 'this'", "Two\r\nlines \"here\"", 0},
    {"Tools \"><b>", "https://tools.example/", "Tool site </A><script>", "Good, \"\" fine", 3},
    {"Zoo", "http://zoo.example/", "Größe – ¿qué?", "Line one\nline two", 5},
    {"Zoo", "ftp://files.example/pub/", "Files", "", 1},
    {"Zoo", "http://untitled.example/", "", "", 2},
};

// The import reads a line break inside a field as a line feed, the break of the program's own
// multi-line fields, whichever break the file held.
QList<Kept> stored(DataStore& store, bool textFields)
{
    // Rows come in the order of the location key, not of insertion, so two stores can be compared
    // position by position. Without `textFields` the site info and rating are blanked on both
    // sides, as the bookmark formats do not carry them.
    QList<Kept> rows;
    LocationRecord r;
    for (auto cursor = store.locations.read(LocationsTable::K_Location); cursor.next(r);)
        rows.append({r.category.clippedText(), r.location.clippedText(),
                     r.description.clippedText(),
                     textFields ? r.siteInfo.clippedText().replace("\r\n", "\n") : "",
                     textFields ? int(r.rating) : 0});
    return rows;
}

// Shown by QCOMPARE when the lists differ.
char* toString(const Kept& k)
{
    // Qt Test frees the returned text with delete[], so it has to be a qstrdup() copy and not a
    // pointer into the temporary byte array.
    const QStringList fields{k.category, k.location, k.description, k.siteInfo,
                             QString::number(k.rating)};
    return qstrdup(fields.join(QLatin1String(" | ")).toUtf8().constData());
}

} // namespace

class TestExportRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A collection exported and imported into an empty store comes back as it was.
    void importGivesBackTheExport_data()
    {
        // The export names its format by an enum and the import by a text, so a row gives both.
        QTest::addColumn<ExportType>("type");
        QTest::addColumn<QString>("importType");
        QTest::addColumn<bool>("textFields");
        QTest::newRow("comma-delimited")
            << ExportType::CommaDelimited << "Comma-delimited file" << true;
        QTest::newRow("bookmark file") << ExportType::Bookmarks << "HTML Document" << false;
        QTest::newRow("XBEL file") << ExportType::Xbel << "XBEL bookmark file" << false;
    }
    void importGivesBackTheExport()
    {
        QFETCH(ExportType, type);
        QFETCH(bool, textFields);
        QTemporaryDir out;
        // The ending belongs to none of the formats; the export is told the format by options.type
        // and the import by request.type.
        const QString file = out.filePath(QStringLiteral("collection.out"));
        QList<Kept> exported;
        {
            // The block ends this fixture before `into` is made. importFile() is handed no store,
            // and the result is looked for in the one `into` sets up.
            StoreFixture from;
            QSet<QString> categories;
            for (const Kept& k : collection) {
                // Adds a category at its first appearance: six rows lead to three categories.
                // insert() returns an iterator to the name, which is passed straight on.
                if (!categories.contains(k.category))
                    from.addCategory(*categories.insert(k.category));
                LocationRecord r;
                r.category = k.category;
                r.location = k.location;
                r.description = k.description;
                r.siteInfo = k.siteInfo;
                r.rating = static_cast<Rating>(k.rating);
                from.addLocation(r);
            }
            ExportOptions options;
            options.fileName = file;
            options.type = type;
            // Asked for with every format; for those that cannot carry them, stored() leaves both
            // fields out of the comparison.
            options.siteInfo = options.rating = true;
            const ExportResult result = runExport(from.store, options);
            QVERIFY2(result.written, qPrintable(result.failure));
            QCOMPARE(result.locations, collection.size());
            // Read back from the store instead of taken from `collection`, so that both sides have
            // passed through the same record fields and key order.
            exported = stored(from.store, textFields);
        }

        StoreFixture into;
        ImportRequest request;
        request.fileName = file;
        QFETCH(QString, importType);
        request.type = importType;
        // The second store starts without categories, so the names compared below have to come
        // from the file.
        request.categories.method = CategoryMethod::MakeBestGuess;
        const ImportOutcome outcome = importFile(request);
        QCOMPARE(outcome.status, ImportOutcome::Completed);
        QCOMPARE(stored(into.store, textFields), exported);
        // The import must get through without asking or reporting anything.
        QVERIFY(into.prompter.shown.isEmpty());
    }

    // A bookmark file carries the keyword (as the bookmark's tag) and the comments (as its
    // description) too; a line break, which a bookmark title cannot hold, comes back as a
    // blank, and a description keeps its lines' text.
    void bookmarkFileGivesBackKeywordAndComments_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("descriptionBack");
        QTest::addColumn<QString>("commentsBack");
        QTest::newRow("plain") << "Plain site"
                               << "plain"
                               << "a note"
                               << "Plain site"
                               << "a note";
        // The "\n" of the title and the "\r\n" of the comments each come back as one blank, while
        // the markup characters return unchanged.
        QTest::newRow("line breaks") << "Two\nlines"
                                     << "two"
                                     << "first\r\nsecond & <third>"
                                     << "Two lines"
                                     << "first second & <third>";
        // Leaves the export without a keyword, so the import has to make one up from the
        // description.
        QTest::newRow("no keyword, no comments") << "Guessed keyword"
                                                 << ""
                                                 << ""
                                                 << "Guessed keyword"
                                                 << "";
    }
    void bookmarkFileGivesBackKeywordAndComments()
    {
        QFETCH(QString, description);
        QFETCH(QString, keyword);
        QFETCH(QString, comments);
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("marks.html"));
        {
            StoreFixture from;
            from.addCategory(QStringLiteral("Kept"));
            LocationRecord r;
            r.category = QStringLiteral("Kept");
            r.location = QStringLiteral("http://kept.example/");
            r.description = description;
            r.keyword = keyword;
            r.comments = comments;
            from.addLocation(r);
            ExportOptions options;
            options.fileName = file;
            options.type = ExportType::Bookmarks;
            QVERIFY(runExport(from.store, options).written);
        }
        StoreFixture into;
        ImportRequest request;
        request.fileName = file;
        request.type = QStringLiteral("HTML Document");
        request.categories.method = CategoryMethod::MakeBestGuess;
        QCOMPARE(importFile(request).stored, 1);
        // The search uses the location key, so the address is the one field of the probe that is
        // filled in.
        LocationRecord probe;
        probe.location = QStringLiteral("http://kept.example/");
        const std::optional<LocationRecord> back =
            into.store.locations.find(LocationsTable::K_Location, probe);
        QVERIFY(back);
        // QTEST compares with the current row's value in the named column, so the two expected
        // texts need no QFETCH.
        QTEST(back->description.clippedText(), "descriptionBack");
        QTEST(back->comments.clippedText(), "commentsBack");
        QCOMPARE(back->category.clippedText(), QStringLiteral("Kept"));
        // A given keyword must return exactly; for a guessed one the test asks no more than that
        // it is not blank, leaving the choice of word open.
        if (!keyword.isEmpty())
            QCOMPARE(back->keyword.clippedText(), keyword);
        else
            QVERIFY(!back->keyword.isBlank()); // guessed from the description
    }
};

QTEST_GUILESS_MAIN(TestExportRoundTrip)
#include "test_export_round_trip.moc"
