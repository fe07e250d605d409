/*
 * Feeds single lines of text to scanTextLine and compares the addresses it reports with expected
 * strings. collectInto gathers the finds in a QStringList, one string per address: the address,
 * the rest of the line twice, and a last field that is empty in these cases, joined by " | ". The
 * rows of scansLine_data drive scansLine, and fieldsAreCutToTheirWidths uses a line too long for
 * the fields to show why the rest appears twice.
 */
#include <QTest>

#include "find_lines.h"
#include "import/scan_text_line.h"

using namespace corvalle;

class TestScanTextLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scansLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("finds");

        QTest::newRow("address and the rest of the line")
            << "see http://a.example/path?x=1 for news"
            << QStringList{"http://a.example/path?x=1 | for news | for news | "};
        // The comma after the first address belongs neither to it nor to its rest. The second
        // address has nothing after it, so both of its rest fields are empty.
        QTest::newRow("earliest marker first, each read once")
            << "ftp://f.example/pub, then http://h.example/"
            << QStringList{
                   "ftp://f.example/pub | then http://h.example/ | then http://h.example/ | ",
                   "http://h.example/ |  |  | "};
        QTest::newRow("https is a marker") << "secure: https://s.example/login now"
                                           << QStringList{"https://s.example/login | now | now | "};
        QTest::newRow("any blank character ends an address")
            << "http://a.example/x\tnext" << QStringList{"http://a.example/x | next | next | "};
        // The "<" is consumed with the address, so the rest starts at "b>bold".
        QTest::newRow("a tag ends an address")
            << "http://a.example/<b>bold</b>"
            << QStringList{"http://a.example/ | b>bold</b> | b>bold</b> | "};
        // The ")" that closes "(bar" stays, while the unmatched ")" and the full stop after it go.
        // The full stop inside the first find's rest is kept, as only addresses are trimmed.
        QTest::newRow("closing punctuation of a sentence is no part of it")
            << "(see http://a.example/wiki/Foo_(bar)). Or telnet://t.example."
            << QStringList{"http://a.example/wiki/Foo_(bar) | Or telnet://t.example. | Or "
                           "telnet://t.example. | ",
                           "telnet://t.example |  |  | "};
        QTest::newRow("news and gopher")
            << "news://n.example/group gopher://g.example/"
            << QStringList{"news://n.example/group | gopher://g.example/ | gopher://g.example/ | ",
                           "gopher://g.example/ |  |  | "};
        QTest::newRow("markers are exact case") << "HTTP://A.EXAMPLE/ and Ftp://x" << QStringList{};
        QTest::newRow("a marker alone is no address") << "type http:// then stop" << QStringList{};
        QTest::newRow("anchor value, read as in HTML")
            << "<A HREF=\"http://a.example/?a=1&amp;b=2\">A</a> rest"
            << QStringList{"http://a.example/?a=1&b=2 | A</a> rest | A</a> rest | "};
        QTest::newRow("anchor whose value is refused")
            << "<a href=\"page.htm\">x</a> http://b.example/"
            << QStringList{"http://b.example/ |  |  | "};
        QTest::newRow("nothing") << "" << QStringList{};
    }
    void scansLine()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, finds);
        QStringList got;
        scanTextLine(line, collectInto(got));
        QCOMPARE(got, finds);
    }

    void fieldsAreCutToTheirWidths()
    {
        // The address has 17 + 400 = 417 characters and must come through whole, while the 2000
        // characters after it are cut to 255 in one field and 1000 in the other.
        const QString address = QStringLiteral("http://a.example/") + QString(400, u'p');
        QStringList got;
        scanTextLine(address + QLatin1Char(' ') + QString(2000, u'd'), collectInto(got));
        QCOMPARE(got, QStringList{address + " | " + QString(255, u'd') + " | " +
                                  QString(1000, u'd') + " | "});
    }
};

QTEST_GUILESS_MAIN(TestScanTextLine)
#include "test_scan_text_line.moc"
