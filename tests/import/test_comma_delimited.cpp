/*
 * Checks how CommaDelimitedScanner turns lines into rows. scanRows feeds the lines to one scanner,
 * calls finish, and writes each find as a line of text that the tables can state. Most of the
 * effort goes into quotes, since a quoted field may run over several lines while a stray quote
 * must not swallow the rest of a file.
 */
#include <QTest>

#include "import/comma_delimited_scanner.h"

using namespace corvalle;

namespace {

// Each row found as "category | address | description | site information | rating", the
// rating "refused" when it is out of range.
QStringList scanRows(const QStringList& lines)
{
    QStringList rows;
    const FindHandler found = [&rows](const ScanFind& find) {
        rows << QStringList{find.heading, find.address, find.description, find.siteInfo,
                            find.ratingOutOfRange ? QStringLiteral("refused")
                                                  : QString::number(find.rating)}
                    .join(QLatin1StringView(" | "));
    };
    // One scanner takes all the lines, because an open quote carries over from one line to the
    // next.
    CommaDelimitedScanner scanner;
    for (const QString& line : lines)
        scanner.scanLine(line, found);
    // A row whose quote is still open is only given out here; without this call the last rows of
    // such a file would be missing.
    scanner.finish(found);
    return rows;
}

} // namespace

class TestCommaDelimited : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsRows_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("the export's layout")
            << QStringList{"\"Tools\",\"http://t.example/\",\"Tool site\",\"\",3"}
            << QStringList{"Tools | http://t.example/ | Tool site |  | 3"};
        // The blank before a bare field is dropped and the one after it is kept, which is why two
        // blanks follow the address in the expected row.
        QTest::newRow("bare fields")
            << QStringList{"News, http://n.example/ ,Daily news,,7"}
            << QStringList{"News | http://n.example/  | Daily news |  | 7"};
        // Inside quotes a doubled quote stands for one, and a comma is plain text and starts no
        // new column.
        QTest::newRow("quotes doubled inside quotes")
            << QStringList{"\"A \"\"B\"\"\",\"http://a.example/\",\"say \"\"hi\"\", then, "
                           "go\",\"x\",1"}
            << QStringList{"A \"B\" | http://a.example/ | say \"hi\", then, go | x | 1"};
        // The two lines are joined by a single line feed. The next row follows normally, and its
        // empty rating reads as 0.
        QTest::newRow("a quoted line break joins the lines")
            << QStringList{"\"C\",\"http://c.example/\",\"D\",\"first", "second\",2",
                           "\"E\",\"http://e.example/\",,,"}
            << QStringList{"C | http://c.example/ | D | first\nsecond | 2",
                           "E | http://e.example/ |  |  | 0"};
        // Four ways to have no address: an empty line, a single column, an empty second column,
        // and nothing but commas.
        QTest::newRow("rows without an address are skipped")
            << QStringList{"", "\"Only category\"", "\"X\",\"\",\"no address\",\"\",1", ",,,"}
            << QStringList{};
        QTest::newRow("fewer columns") << QStringList{"\"Cat\",\"http://a.example/\""}
                                       << QStringList{"Cat | http://a.example/ |  |  | 0"};
        // A word counts as no rating, 0, while a number outside 0 to 10 is refused. 4.0 reads as 4
        // and blanks around 10 do no harm, but 10.5 is refused. In every case the row itself is
        // still found.
        QTest::newRow("rating that is no number, or out of range")
            << QStringList{"a,http://a.example/,,,three", "b,http://b.example/,,,4.0",
                           "c,http://c.example/,,,12345", "d,http://d.example/,,,11",
                           "e,http://e.example/,,,-1",    "f,http://f.example/,,, 10 ",
                           "g,http://g.example/,,,0",     "h,http://h.example/,,,10.5"}
            << QStringList{"a | http://a.example/ |  |  | 0",
                           "b | http://b.example/ |  |  | 4",
                           "c | http://c.example/ |  |  | refused",
                           "d | http://d.example/ |  |  | refused",
                           "e | http://e.example/ |  |  | refused",
                           "f | http://f.example/ |  |  | 10",
                           "g | http://g.example/ |  |  | 0",
                           "h | http://h.example/ |  |  | refused"};
        // The second column decides, whatever its case or surrounding blanks: URL, location and
        // address each mark a header, even after "cat". The last row also starts with "cat" but
        // has a real address, so it is kept.
        QTest::newRow("header rows are no locations")
            << QStringList{"Category,URL,Description,Site Info,Rating",
                           "\"Category\",\" location \",\"Description\"", "cat,ADDRESS,,,",
                           "cat,http://a.example/,,,1"}
            << QStringList{"cat | http://a.example/ |  |  | 1"};
        // The quote opened before "open" never closes, so the line ends its own row there and the
        // next line is read afresh instead of becoming part of the site information.
        QTest::newRow("a quote left open at the end of the file")
            << QStringList{"\"A\",\"http://a.example/\",\"open", "B,http://b.example/,x,y,1"}
            << QStringList{"A | http://a.example/ | open |  | 0",
                           "B | http://b.example/ | x | y | 1"};
    }
    void readsRows()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, rows);
        QCOMPARE(scanRows(lines), rows);
    }

    // Rows that each leave a quote open: after the page of text a quote may stay open, each
    // line is a row of its own, read no more than twice, and none is lost or found twice.
    void quotesLeftOpenOnEveryLine()
    {
        QStringList lines{"\"Cat\",\"http://a.example/\",\"note"};
        QStringList expected{"Cat | http://a.example/ | note |  | 0"};
        for (int i = 0; i < 2500; ++i) {
            // The first quote of each line would close the one left open by the line before, so
            // the whole input could pass for one long row. Read on its own, the line keeps that
            // quote as text: the category is x" with the quote.
            lines << QStringLiteral("x\",http://l%1.example/,\"z").arg(i);
            expected << QStringLiteral("x\" | http://l%1.example/ | z |  | 0").arg(i);
        }
        QCOMPARE(scanRows(lines), expected);
    }

    void wideRowsAndLongFields()
    {
        // The description is cut from 300 to 255 characters and the site information from 1200 to
        // 1000.
        QStringList columns{"Cat", "http://a.example/", QString(300, u'd'), QString(1200, u's'),
                            "5"};
        // Adds 45 columns after the rating, which must be ignored without disturbing the first
        // five.
        for (int i = 5; i < 50; ++i)
            columns << QStringLiteral("extra %1").arg(i);
        QCOMPARE(scanRows({columns.join(u',')}),
                 QStringList{"Cat | http://a.example/ | " + QString(255, u'd') + " | " +
                             QString(1000, u's') + " | 5"});
    }

    void anOpenQuoteCostsOnlyItsRow()
    {
        // A stray quote early in a long file: the rows after the give-up point are read again.
        QStringList lines{"\"A\",\"http://a.example/,\"desc\",\"\",1"};
        for (int i = 0; i < 1500; ++i)
            lines << QStringLiteral("\"C\",\"http://r%1.example/\",\"R\",\"\",2").arg(i);
        const QStringList rows = scanRows(lines);
        // The damaged row and the 1500 good ones, so none was lost or merged into another.
        QCOMPARE(rows.size(), 1501);
        // The quote before desc closes the address field, and the text up to the next comma is
        // added to it, giving an address that ends in ,desc and a quote.
        QVERIFY(rows.first().startsWith(QStringLiteral("A | http://a.example/,desc\"")));
        QCOMPARE(rows.last(), QStringLiteral("C | http://r1499.example/ | R |  | 2"));
    }
};

QTEST_GUILESS_MAIN(TestCommaDelimited)
#include "test_comma_delimited.moc"
