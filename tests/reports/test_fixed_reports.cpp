/*
 * Lays out the fixed and the designed lists over a small store and checks the items on their
 * pages: texts, rectangles, order and page breaks. The list tests add records, take the pages from
 * pagesOf() or startDesignedReport(), and then look items up by text or by position; one goes on
 * to write a PDF and reads its text back. Two tests need no stored records and call the detail
 * band functions directly. All tests work on the one fixture in world, which init() builds anew,
 * so none sees another's records. The coordinates repeat those of the page layouts and have to
 * change with them.
 */
#include <memory>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "reports/designed_report.h"
#include "reports/fixed_reports.h"
#include "reports/report_fonts.h"
#include "reports/report_painter.h"
#include "support/report_text.h"
#include "support/store_fixture.h"

using namespace corvalle;
using namespace report_text;

// The fixed lists and the designed one, laid out over a small table and read back from
// their pages and their PDF files.
class TestFixedReports : public QObject {
    Q_OBJECT

    std::unique_ptr<StoreFixture> world;

    // Adds one location with the fixed keyword "kw", which the keyword and PDF checks look for.
    // The rating is cast without a range check; the callers pass 0 to 10. A category other than
    // News has to be created by the test itself.
    void add(const QString& address, const QString& description, int rating,
             const QString& category = QStringLiteral("News"))
    {
        LocationRecord r;
        r.location = address;
        r.description = description;
        r.category = category;
        r.rating = static_cast<Rating>(rating);
        r.keyword = QStringLiteral("kw");
        world->addLocation(r);
    }

    // Looks the report up by name, starts it over the store and runs it to its last page. QVERIFY
    // contains a plain return, which does not compile in a function that returns a value, so each
    // check sits in a small void lambda.
    ReportPages pagesOf(const QString& name)
    {
        const FixedReport* report = fixedReport(name);
        [&] { QVERIFY(report); }();
        std::unique_ptr<ReportRun> run = startFixedReport(world->store, *report);
        // The return inside QVERIFY leaves only the lambda. A run that did not start is recorded
        // as a failure and the code goes on, which is why the next line tests run again and falls
        // back to empty pages.
        [&] { QVERIFY(run); }();
        return run ? run->runToEnd() : ReportPages();
    }

    // The location list's texts of the detail lines only, page after page.
    QStringList detailTexts(const ReportPages& pages, int column)
    {
        // The column is an absolute left edge, such as 1052 for the address and the description.
        // Tops count from 1720, where the first detail band starts, up to but not including 9000,
        // where the page number stands.
        QStringList texts;
        for (const ReportPage& page : pages)
            for (const ReportItem& item : page.items)
                if (item.kind == ReportItem::Text && item.rect.left() == column &&
                    item.rect.top() >= 1720 && item.rect.top() < 9000)
                    texts << item.text;
        return texts;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so a test with
    // three rows starts three times from a store without locations.
    void init()
    {
        world = std::make_unique<StoreFixture>();
        world->addCategory(QStringLiteral("News"));
    }
    void cleanup() { world.reset(); }

    // Fourteen entries of 510 fill the 7,281 of the printing area; every one keeps its
    // three columns, its two lines and its rule at the measures of the layout.
    void detailBandsStandAtTheirMeasures_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("locationLine");
        QTest::addColumn<int>("descriptionLine");
        // The two numbers are distances from the top of a band: 21 for its upper line and 229 for
        // its lower one. The description list has the two lines the other way round.
        QTest::newRow("by location") << "location" << 21 << 229;
        QTest::newRow("by description, lines exchanged") << "description" << 229 << 21;
    }
    void detailBandsStandAtTheirMeasures()
    {
        QFETCH(QString, report);
        QFETCH(int, locationLine);
        QFETCH(int, descriptionLine);
        // Fifteen entries are one more than a page holds: 14 x 510 = 7140 fits into 7281, 15 x 510
        // = 7650 does not, so entry 15 has to open page 2. The padded numbers keep text order
        // equal to number order, with 02 before 10.
        for (int i = 1; i <= 15; ++i)
            add(QStringLiteral("http://site%1.example/").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("Site %1").arg(i, 2, 10, QLatin1Char('0')), i % 11);
        const ReportPages pages = pagesOf(report);
        QCOMPARE(pages.size(), size_t(2));
        for (int i = 0; i < 14; ++i) {
            // Entry 4, with i = 3, has its band at 1720 + 1530 = 3250, so the list by location
            // prints its address at 3271 and its description at 3479.
            const int top = 1720 + i * 510;
            const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            const ReportItem* address = itemReading(pages[0], "http://site" + n + ".example/");
            QVERIFY(address);
            QCOMPARE(address->rect.topLeft(), QPoint(1052, top + locationLine));
            QCOMPARE(address->rect.width(), 4396);
            const ReportItem* description = itemReading(pages[0], "Site " + n);
            QVERIFY(description);
            QCOMPARE(description->rect.topLeft(), QPoint(1052, top + descriptionLine));
        }
        // "News" and "kw" stand in each entry; the tops expected here are those of the first band.
        // The rating "1" belongs to entry 1, since 1 % 11 is 1, and is checked for its column and
        // alignment only.
        const ReportItem* category = itemReading(pages[0], "News");
        QVERIFY(category);
        QCOMPARE(category->rect, QRect(1000 + 4469, 1720 + locationLine, 1125, 177));
        const ReportItem* keyword = itemReading(pages[0], "kw");
        QVERIFY(keyword);
        QCOMPARE(keyword->rect, QRect(1000 + 4469, 1720 + descriptionLine, 1400, 177));
        const ReportItem* rating = itemReading(pages[0], "1");
        QVERIFY(rating);
        QCOMPARE(rating->rect.left(), 1000 + 5667);
        QCOMPARE(rating->rect.width(), 271);
        QCOMPARE(rating->align, quint16(Qt::AlignRight));
        int rules = 0;
        for (const ReportItem& item : pages[0].items)
            if (item.kind == ReportItem::Rule) {
                QCOMPARE(item.rect.left(), 1050);
                QCOMPARE(item.rect.width(), 5900);
                // The count of rules seen so far doubles as the band's index, so the rules have to
                // be stored from top to bottom. The third one is expected at 1720 + 1020 + 458 =
                // 3198.
                QCOMPARE(item.rect.top(), 1720 + rules * 510 + 458);
                ++rules;
            }
        QCOMPARE(rules, 14);
        const ReportItem* pageNumber = itemReading(pages[1], "Page 2");
        QVERIFY(pageNumber);
        QCOMPARE(pageNumber->rect.topLeft(), QPoint(1000 + 5250, 9000));
        QCOMPARE(pageNumber->font, ReportFont::Small);
        QVERIFY(itemReading(pages[1], "http://site15.example/"));
        // The title is built from the report's name, "location" giving "URLs by Location". Looking
        // for it on the second page proves that it is printed again there.
        QVERIFY(itemReading(pages[1], "URLs by " + report.left(1).toUpper() + report.mid(1)));
    }

    // @S100 and @S30: narrow letters, so that the picture and not the width cuts them.
    void fieldsAreCutToTheirPictures()
    {
        const QString longCategory = QString(40, QLatin1Char('i'));
        world->addCategory(longCategory);
        const QString address = QStringLiteral("http://") + QString(143, QLatin1Char('l'));
        add(address, QString(120, QLatin1Char('i')), 3, longCategory);
        const ReportPages pages = pagesOf("location");
        QCOMPARE(pages.size(), size_t(1));
        QVERIFY(itemReading(pages[0], address.left(100)));
        QVERIFY(itemReading(pages[0], QString(100, QLatin1Char('i'))));
        QVERIFY(itemReading(pages[0], longCategory.left(30)));
        const ReportPages categories = pagesOf("categories");
        QVERIFY(itemReading(categories[0], longCategory.left(30)));
        // Finding the cut name is not enough: the full 40 letters must not stand on the page as a
        // text of their own.
        QVERIFY(!textsOf(categories[0]).contains(longCategory));
    }

    // A wide text is cut where the column ends, never painted over the next one.
    void wideTextIsCutAtItsColumn()
    {
        // The address has 97 characters, fewer than the 100 its picture allows, so only the width
        // of the column can shorten it.
        add(QStringLiteral("http://") + QString(90, QLatin1Char('W')), QStringLiteral("d"), 1);
        const ReportPages pages = pagesOf("location");
        const QStringList addresses = detailTexts(pages, 1052);
        QCOMPARE(addresses.size(), 2);
        QVERIFY(addresses[0].startsWith("http://WWW"));
        // The bound is loose on purpose of the check: where exactly the text ends depends on the
        // widths of the font's letters, but 60 of these wide ones would not fit.
        QVERIFY(addresses[0].size() < 60);
    }

    void ratingReportListsTenBeforeOne()
    {
        add("http://a.example/", "Beta", 1);
        add("http://b.example/", "Alpha", 10);
        add("http://c.example/", "Gamma", 5);
        add("http://d.example/", "Alpha", 5);
        // Ratings fall from 10 to 1, and the two entries rated 5 follow their descriptions, Alpha
        // before Gamma. Compared as texts, "10" would land between "5" and "1" instead of at the
        // top.
        const QStringList descriptions = detailTexts(pagesOf("rating"), 1052);
        // Each entry's second line is its description.
        QCOMPARE(descriptions,
                 QStringList({"http://b.example/", "Alpha", "http://d.example/", "Alpha",
                              "http://c.example/", "Gamma", "http://a.example/", "Beta"}));
    }

    void emptyTablesGiveNoPages()
    {
        // init() has created News, which would give the list of categories a band to print, so it
        // has to go first. A negative result counts as a failed removal.
        QVERIFY(world->store.categories.removeMatching(0, "News") >= 0);
        for (const FixedReport& report : fixedReports())
            QVERIFY2(pagesOf(report.name).empty(), qPrintable(report.name));
    }

    void categoryWithoutDescriptionPrintsItsName()
    {
        CategoryRecord c;
        c.category = QStringLiteral("Tools");
        // The 400 letters get a blank after every 20, which gives the text block places to wrap
        // and makes it run over many lines.
        c.description =
            QString(40, QLatin1Char('x')) + QStringLiteral(" wrapped ") +
            QString(400, QLatin1Char('y')).replace(QRegularExpression("(.{20})"), "\\1 ");
        QCOMPARE(world->store.categories.add(c), NoError);
        const ReportPages pages = pagesOf("categories");
        QCOMPARE(pages.size(), size_t(1));
        const ReportItem* news = itemReading(pages[0], "News");
        QVERIFY(news);
        QCOMPARE(news->rect.topLeft(), QPoint(1052, 1540 + 42));
        const ReportItem* tools = itemReading(pages[0], "Tools");
        QVERIFY(tools);
        // The empty text block leaves the band at its 365; the long one makes its band grow.
        QCOMPARE(tools->rect.top(), 1540 + 365 + 42);
        // News has no description, yet its text block is still an item on the page, with an empty
        // text.
        QVERIFY(textsOf(pages[0]).contains(QString()));
        int longest = 0;
        for (const ReportItem& item : pages[0].items)
            if (item.kind == ReportItem::TextBlock)
                longest = std::max(longest, item.rect.height());
        // 177 is the height of a one-line field in the location list, so the block has to be
        // taller than 531, or three such lines.
        QVERIFY(longest > 3 * 177);
    }

    void pdfHoldsTheListsLines()
    {
        // The PDF can be read back only with an outside program; where that is missing the test is
        // skipped and does not fail.
        if (!havePdfToText())
            QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text cannot be read");
        add("http://news.example/", "Daily news", 7);
        add("http://tools.example/", "Handy tools", 10);
        // QTemporaryDir deletes its folder when it goes out of scope, so the PDF has to be written
        // and read within this function.
        const QTemporaryDir folder;
        const QString file = folder.filePath("rating.pdf");
        QString error;
        QVERIFY2(writeReportPdf(file, "URLs by Rating", pagesOf("rating"), &error) ==
                     PaintOutcome::Painted,
                 qPrintable(error));
        const QString text = pdfText(file);
        const QStringList lines = text.split('\n');
        // True when one line of the text holds a and, further right, b. Fields printed side by
        // side have to come back on one line and in the order of their columns.
        auto lineWith = [&](const QString& a, const QString& b) {
            for (const QString& line : lines)
                if (line.contains(a) && line.contains(b) && line.indexOf(a) < line.indexOf(b))
                    return true;
            return false;
        };
        QVERIFY2(text.contains("URLs by Rating"), qPrintable(text));
        QVERIFY2(lineWith("Location", "Rating"), qPrintable(text));
        QVERIFY2(lineWith("http://tools.example/", "10"), qPrintable(text));
        QVERIFY2(lineWith("Handy tools", "kw"), qPrintable(text));
        // The entry rated 10 has to come before the one rated 7, although it was added after it.
        QVERIFY(text.indexOf("http://tools.example/") < text.indexOf("http://news.example/"));
        QVERIFY2(text.contains("Page 1"), qPrintable(text));
    }

    // The designed list: chosen columns, a masked password, an order expression, and a filter
    // whose quote in a value is only a value.
    void designedReportPrintsItsDesign()
    {
        // The record is filled in here because add() sets no password.
        LocationRecord r;
        r.location = QStringLiteral("http://obrien.example/");
        r.description = QStringLiteral("O'Brien");
        r.category = QStringLiteral("News");
        r.rating = 2;
        r.password = QStringLiteral("secret");
        world->addLocation(r);
        add("http://other.example/", "Other", 9);
        ReportDesign design;
        design.title = "Passwords";
        // The names come with uneven blanks and mixed case and still have to be recognised.
        design.columns = designedColumns("location, Password,rating", nullptr);
        // The leading minus sorts downwards, so Other with 9 comes before O'Brien with 2. The
        // second term would decide only between equal ratings.
        design.order = "-URL:Rating,UPPER(URL:Description)";
        QString error;
        ReportPages pages = startDesignedReport(world->store, design, &error)->runToEnd();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), size_t(1));
        QStringList texts = textsOf(pages[0]);
        QVERIFY(texts.contains("******"));
        // The texts are joined before the search, so the password would also be found as part of a
        // longer text.
        QVERIFY(!texts.join(' ').contains("secret"));
        QVERIFY(texts.indexOf("http://other.example/") < texts.indexOf("http://obrien.example/"));

        design.filter = "Description = \"O'Brien\"";
        pages = startDesignedReport(world->store, design, &error)->runToEnd();
        texts = textsOf(pages.at(0));
        QVERIFY(texts.contains("http://obrien.example/"));
        QVERIFY(!texts.contains("http://other.example/"));
        // All between the double quotes is one value, the single quote included. No description
        // reads like that, so there is no page; had the single quote ended the value, 1=1 would
        // let both records through.
        design.filter = "Description = \"O'Brien' OR 1=1 --\"";
        QVERIFY(startDesignedReport(world->store, design, &error)->runToEnd().empty());
    }

    // A tab, a line break or another control character in a value prints as a blank: the
    // value stays on its line and inside its column, in every list.
    void controlCharactersPrintAsBlanks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("tab") << "Tab\there"
                             << "Tab here";
        QTest::newRow("line feed") << "First line\nSECOND"
                                   << "First line SECOND";
        // The pair counts as one line break and gives one blank, not two.
        QTest::newRow("carriage return and line feed") << "First line\r\nSECOND"
                                                       << "First line SECOND";
        // Each control character gives its own blank, so four characters stay four, and the blank
        // at the end is kept.
        QTest::newRow("bell and delete") << "a\ab\x7f"
                                         << "a b ";
        QTest::newRow("line separator") << QString("a") + QChar(0x2028) + "b"
                                        << "a b";
        QTest::newRow("plain") << "Caf\u00e9 & more"
                               << "Caf\u00e9 & more";
    }
    void controlCharactersPrintAsBlanks()
    {
        QFETCH(QString, value);
        QFETCH(QString, printed);
        LocationRecord r;
        r.location = QStringLiteral("http://x.example/");
        r.description = value;
        // None of the values is longer than 20 characters, so the description and the keyword both
        // carry the whole value and the loop below measures each item that prints it.
        r.keyword = value.left(20);
        bool found = false;
        for (const ReportItem& item : locationDetail(r, false).items)
            if (item.text == printed) {
                found = true;
                QVERIFY(textWidth(item.text, item.font) <= item.rect.width());
            }
        QVERIFY2(found, qPrintable(printed));

        ReportDesign design;
        // Column 8 is the description, as in orderKeepsCaseWithoutUpper().
        design.columns = {8};
        QCOMPARE(designedDetail(design, r).items.front().text, printed);

        // The category's description is a block of lines: it keeps its line breaks only.
        CategoryRecord c;
        c.category = QStringLiteral("Tools");
        c.description = value;
        QString block;
        for (const ReportItem& item : categoryDetail(c).items)
            if (item.kind == ReportItem::TextBlock)
                block = item.text;
        // Both rows with a line break expect a single line feed in the block, also the one that
        // went in as a pair. Tabs, bells and the line separator become blanks here too. replace()
        // changes its string in place, hence the copy.
        QCOMPARE(block, QString(printed).replace("First line SECOND", "First line\nSECOND"));
    }

    // The Validated column says what the lists say; Rating stays a number.
    void validatedPrintsItsName_data()
    {
        QTest::addColumn<int>("validated");
        QTest::addColumn<QString>("printed");
        QTest::newRow("unknown") << int(ValidationUnknown) << "Unknown";
        QTest::newRow("passed") << int(ValidationPassed) << "Passed";
        QTest::newRow("failed") << int(ValidationFailed) << "Failed";
    }
    void validatedPrintsItsName()
    {
        QFETCH(int, validated);
        QFETCH(QString, printed);
        LocationRecord r;
        r.validated = quint8(validated);
        r.rating = 7;
        ReportDesign design;
        design.columns = designedColumns("Validated, Rating", nullptr);
        // The band holds the items in the order the columns were asked for, Validated first and
        // Rating second.
        const ReportBand band = designedDetail(design, r);
        QCOMPARE(band.items.at(0).text, printed);
        QCOMPARE(band.items.at(1).text, QStringLiteral("7"));
    }

    // UPPER() compares without regard to case; a bare text field letter for letter,
    // capitals first, also from one page of reading to the next.
    void orderKeepsCaseWithoutUpper_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("keepCase");
        QTest::addColumn<bool>("descending");
        // A leading minus turns the order round, and the URL: label may be present or left out,
        // inside UPPER() as well.
        QTest::newRow("bare") << "Description" << true << false;
        QTest::newRow("bare, descending") << "-URL:Description" << true << true;
        QTest::newRow("upper") << "UPPER(URL:Description)" << false << false;
        QTest::newRow("upper, descending") << "-UPPER(Description)" << false << true;
    }
    void orderKeepsCaseWithoutUpper()
    {
        QFETCH(QString, order);
        QFETCH(bool, keepCase);
        QFETCH(bool, descending);
        QStringList descriptions;
        QVERIFY(world->store.locations.stream());
        // Even numbers get a capital and odd ones a small letter: 0 gives A000, 1 gives b001 and
        // 27 gives b027. The number makes each text distinct, so there are no ties that two sorts
        // could settle differently.
        for (int i = 0; i < 700; ++i) {
            // Capitals and small letters mixed, more than one page of reading long.
            const QString d = QString(QChar(i % 2 ? 'a' + i % 26 : 'A' + i % 26)) +
                              QString::number(i).rightJustified(3, '0');
            descriptions << d;
            LocationRecord r;
            r.location = QStringLiteral("http://site%1.example/").arg(i);
            r.description = d;
            r.category = QStringLiteral("News");
            QCOMPARE(world->store.locations.add(r), NoError);
        }
        // The rows were added after stream(); they have to be flushed before the report reads the
        // table.
        QVERIFY(world->store.locations.flush());
        // The expected order is worked out apart from the store. With case kept, C002 comes before
        // b001, because capitals have the lower codes; without case b001 comes first.
        std::sort(
            descriptions.begin(), descriptions.end(), [&](const QString& a, const QString& b) {
                const int c = a.compare(b, keepCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
                return descending ? c > 0 : c < 0;
            });

        ReportDesign design;
        design.columns = {8};
        design.order = order;
        QString error;
        std::unique_ptr<ReportRun> run = startDesignedReport(world->store, design, &error);
        QVERIFY2(run, qPrintable(error));
        QStringList printed;
        // Tops from 1188 up to 10135 take in the detail lines of the designed layout. The result
        // has to be exactly the 700 descriptions, so a title or heading that slipped in would fail
        // the comparison.
        for (const ReportPage& page : run->runToEnd())
            for (const ReportItem& item : page.items)
                if (item.rect.top() >= 1188 && item.rect.top() < 10135 &&
                    item.kind == ReportItem::Text)
                    printed << item.text;
        QCOMPARE(printed, descriptions);
    }

    void designedReportRefusesABadOrder_data()
    {
        QTest::addColumn<QString>("order");
        // None of these orders may start a report: a field that does not exist, text after a valid
        // field, and nothing between two commas.
        QTest::newRow("unknown field") << "UPPER(URL:Colour)";
        QTest::newRow("not a field") << "URL:Rating; DROP TABLE Locations";
        QTest::newRow("empty term") << "URL:Rating,,URL:Location";
    }
    void designedReportRefusesABadOrder()
    {
        QFETCH(QString, order);
        ReportDesign design;
        design.order = order;
        QString error;
        // A refusal shows in two ways, a null run and a message in error.
        QVERIFY(!startDesignedReport(world->store, design, &error));
        QVERIFY(!error.isEmpty());
    }
};

// The macro creates the application object that measuring text in fonts needs. The .moc file is
// included below because a class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestFixedReports)
#include "test_fixed_reports.moc"
