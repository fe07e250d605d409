/*
 * Feeds lines of HTML to HtmlLineScanner and compares what it reports. The table test writes each
 * find as one row of text and covers addresses, character references, headings, bookmark folders
 * and badly formed tags. The scanner carries headings, folders and waiting descriptions from line
 * to line, so scanLines() makes a new one for each call and ends with finish(). The tests after
 * the table check field widths, bookmark attributes and description lines.
 */
#include <QTest>

#include "find_lines.h"
#include "import/scan_html_line.h"

using namespace corvalle;

namespace {

// As the first line, this switches the scanner to the rules for bookmark files, such as folders
// closed by "</DL>" and "<DD>" descriptions. Rows without it are scanned as ordinary pages.
const QString bookmarkType = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>");

QStringList scanLines(const QStringList& lines, QStringList* descriptions = nullptr)
{
    QStringList finds;
    HtmlLineScanner scanner;
    // Descriptions from "<DD>" lines arrive here, apart from the finds and after the bookmark they
    // belong to. Without a list to fill they are dropped, so the table rows ignore them.
    ScanHandlers handlers{collectInto(finds), [descriptions](const QString& siteInfo) {
                              if (descriptions)
                                  *descriptions << siteInfo;
                          }};
    for (const QString& line : lines)
        scanner.scanHtmlLine(line, handlers);
    // A description may go on over the next line, so the last one is still waiting when the lines
    // run out; finish() hands it over.
    scanner.finish(handlers);
    return finds;
}

} // namespace

class TestScanHtmlLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scansLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("finds");

        // A row reads address, description, site information, heading. An empty field keeps its
        // separator, so a find without a heading ends in " | ".
        QTest::newRow("anchor with text and site information")
            << QStringList{"<a href=\"http://a.example/\">Alpha</a> fast site"}
            << QStringList{"http://a.example/ | Alpha | fast site | "};
        // The text after the first "</a>" is kept as it stands, tags included, and the anchor
        // inside it is still found on its own.
        QTest::newRow("site information runs to the end of the line")
            << QStringList{"<a href=\"http://a.example/\">A</a> one <a "
                           "href=\"http://b.example/\">B</a>"}
            << QStringList{"http://a.example/ | A | one <a href=\"http://b.example/\">B</a> | ",
                           "http://b.example/ | B |  | "};
        QTest::newRow("HREF in capitals, an anchor in the page")
            << QStringList{"<A HREF=\"#top\">Top</A>"} << QStringList{"#top | Top |  | "};
        // A refused address leaves no row at all, not one with empty fields.
        QTest::newRow("relative address refused, www accepted")
            << QStringList{"<a href=\"page2.htm\">Next</a> <a href=\"www.example.org\">Org</a>"}
            << QStringList{"www.example.org | Org |  | "};
        QTest::newRow("heading before the anchor")
            << QStringList{"<h2>Tools</h2><a href=\"http://t.example\">T</a>"}
            << QStringList{"http://t.example | T |  | Tools"};
        // A heading counts from its place in the line: "New" comes after the anchor, so T still
        // takes "Old" from the line before.
        QTest::newRow("heading after the anchor keeps the earlier one")
            << QStringList{"<h1>Old</h1>", "<a href=\"http://t.example\">T</a><h2>New</h2>"}
            << QStringList{"http://t.example | T |  | Old"};
        // Only the start decides: "<br> later" is dropped whole, while "one <a ..." in the row
        // above on site information is kept with its tag.
        QTest::newRow("site information that starts with a tag is dropped")
            << QStringList{"<a href=\"http://a.example/\">A</a><br> later"}
            << QStringList{"http://a.example/ | A |  | "};
        // The description stops at the end of the line. "more" is not added to it, nor is " text"
        // taken as site information.
        QTest::newRow("anchor end on a later line")
            << QStringList{"<a href=\"http://a.example/\">Alpha and", "more</a> text"}
            << QStringList{"http://a.example/ | Alpha and |  | "};
        QTest::newRow("two anchors on a line")
            << QStringList{"<a href=\"http://a.example/\">A</a> <a href=\"ftp://b.example/\">B</a>"}
            << QStringList{"http://a.example/ | A |  | ", "ftp://b.example/ | B |  | "};
        QTest::newRow("bookmark folder with a quoted attribute")
            << QStringList{bookmarkType, "<DT><H3 ADD_DATE=\"1\">News</H3>",
                           "<DT><A HREF=\"http://n.example/\">N</A>"}
            << QStringList{"http://n.example/ | N |  | News"};
        // "Old" replaces "News" although no list was opened or closed between them: the latest
        // heading wins.
        QTest::newRow("bookmark folders with bare or no attributes")
            << QStringList{bookmarkType,
                           "<DT><H3 ADD_DATE=\"1\">News</H3>",
                           "<DT><H3 FOLDED>Old</H3>",
                           "<DT><A HREF=\"http://n.example/\">N</A>",
                           "<DT><H3>Plain</H3>",
                           "<DT><A HREF=\"http://p.example/\">P</A>"}
            << QStringList{"http://n.example/ | N |  | Old", "http://p.example/ | P |  | Plain"};

        // Character references, decoded in every text of an HTML line; a bare "&" stays.
        QTest::newRow("references in address, description and site information")
            << QStringList{"<a href=\"http://a.example/?q=1&amp;r=2\">Tom&#39;s &lt;b&gt; "
                           "&#x41;&nbsp;&quot;x&quot; &apos;</a> &amp; more"}
            << QStringList{"http://a.example/?q=1&r=2 | Tom's <b> A \"x\" ' | & more | "};
        // "&ref=bar" is an ordinary part of a query and must not be changed. "&amp B" and "&#65 "
        // lack the ";", and "&bogus;" has it but is no known name.
        QTest::newRow("bare ampersand and unclosed references stay")
            << QStringList{"<a href=\"http://a.example/?lang=de&ref=bar\">A &amp B &#65 "
                           "&bogus;</a>"}
            << QStringList{"http://a.example/?lang=de&ref=bar | A &amp B &#65 &bogus; |  | "};
        // Names are case-sensitive: "&Eacute;" becomes "É" while "&EACUTE;" stays.
        // "&NotEqualTilde;" gives two code points, a sign and a combining stroke.
        QTest::newRow("every named reference, only with its \";\"")
            << QStringList{"<a href=\"http://k.example/\">Caf&eacute; K&ouml;ln &raquo; Dom "
                           "&hellip; &Eacute;&EACUTE; &NotEqualTilde; &eacute &copy;&#169;</a>"}
            << QStringList{"http://k.example/ | Café Köln » Dom … É&EACUTE; ≂̸ &eacute ©© |  | "};
        // Blanks are trimmed and widths counted after decoding. The 1200 references take 9,600
        // characters in the line but decode to 1200, of which 1000 are kept; a cut before decoding
        // would leave far fewer.
        QTest::newRow("leading blanks from references, a field of references cut to its width")
            << QStringList{"<a href=\"http://n.example/\">&nbsp;&#32; Lead</a> " +
                           QStringLiteral("&eacute;").repeated(1200)}
            << QStringList{"http://n.example/ | Lead | " + QString(1000, u'é') + " | "};
        QTest::newRow("folder heading cut to the width of a category")
            << QStringList{bookmarkType, "<DT><H3 ADD_DATE=\"1\">" + QString(60, u'f') + "</H3>",
                           "<DT><A HREF=\"http://f.example/\">F</A>"}
            << QStringList{"http://f.example/ | F |  | " + QString(50, u'f')};
        QTest::newRow("references in a folder heading")
            << QStringList{bookmarkType, "<DT><H3 ADD_DATE=\"1\">Recipes &amp; Food</H3>",
                           "<DT><A HREF=\"http://f.example/\">F</A>"}
            << QStringList{"http://f.example/ | F |  | Recipes & Food"};
        QTest::newRow("references in an HTML heading")
            << QStringList{"<h3>Q&amp;A</h3> <a href=\"http://q.example/\">Q</a>"}
            << QStringList{"http://q.example/ | Q |  | Q&A"};

        // Letter-case searches fold ASCII only: text whose case mapping changes length
        // before a marker does not shift what is cut.
        QTest::newRow("text whose upper case is longer")
            << QStringList{"<h2>Straße ﬁx</h2> ßßß <A HREF=\"http://s.example/\">Maß</A> ﬀ"}
            << QStringList{"http://s.example/ | Maß | ﬀ | Straße ﬁx"};

        // Folders nested in bookmark lists: "</DL>" gives back the enclosing folder's heading.
        QTest::newRow("nested folders")
            << QStringList{bookmarkType,
                           "<DL><p>",
                           "<DT><A HREF=\"http://top.example/\">Top</A>",
                           "<DT><H3 ADD_DATE=\"1\">Outer</H3>",
                           "<DL><p>",
                           "<DT><H3 ADD_DATE=\"2\">Inner</H3>",
                           "<DL><p>",
                           "<DT><A HREF=\"http://in.example/\">In</A>",
                           "</DL><p>",
                           "<DT><A HREF=\"http://out.example/\">Out</A>",
                           "</DL><p>",
                           "<DT><A HREF=\"http://after.example/\">After</A>",
                           "</DL>",
                           "</DL>",
                           "<DT><A HREF=\"http://beyond.example/\">Beyond</A>"}
            << QStringList{"http://top.example/ | Top |  | ", "http://in.example/ | In |  | Inner",
                           "http://out.example/ | Out |  | Outer",
                           "http://after.example/ | After |  | ",
                           "http://beyond.example/ | Beyond |  | "};
        // Marks work in the order they stand on the line: a takes heading "A" before the "</DL>"
        // behind it closes the folder, so b has none.
        QTest::newRow("folder marks on the lines of the items")
            << QStringList{bookmarkType, "<DT><H3 ADD_DATE=\"1\">A</H3><DL><p>",
                           "<DT><A HREF=\"http://a.example/\">a</A></DL><p>",
                           "<DT><A HREF=\"http://b.example/\">b</A>"}
            << QStringList{"http://a.example/ | a |  | A", "http://b.example/ | b |  | "};
        // The "<HR>" and the blanks before "<DT>" must not hide the folder heading.
        QTest::newRow("separator before a folder")
            << QStringList{bookmarkType, "<DL><p>",
                           "    <HR>    <DT><H3 ADD_DATE=\"1\">Recipes</H3>", "    <DL><p>",
                           "        <DT><A HREF=\"http://r.example/\">R</A>"}
            << QStringList{"http://r.example/ | R |  | Recipes"};
        QTest::newRow("separator before an anchor")
            << QStringList{bookmarkType, "<HR>        <DT><A HREF=\"http://s.example/\">Soup</A>"}
            << QStringList{"http://s.example/ | Soup |  | "};

        // Attribute values the way hand-written pages have them.
        QTest::newRow("href without quotes")
            << QStringList{"<a href=http://a.example/x>A</a> <a href = 'http://b.example/'>B</a>"}
            << QStringList{"http://a.example/x | A |  | ", "http://b.example/ | B |  | "};
        // With no closing quote on the line the end of the address is unknown, so nothing is
        // reported. Compare the row for a tag not closed on its line, where the quoted address is
        // complete and is kept.
        QTest::newRow("quote left open: a cut-off address")
            << QStringList{"<A HREF=\"http://a.example/>Alpha</A>", "<a href=\"https://host0.e"}
            << QStringList{};
        // The first "href" stands outside a tag and must not be paired with the address that
        // follows.
        QTest::newRow("href that is only text")
            << QStringList{"see the href of <a href=\"http://a.example/\">A</a>"}
            << QStringList{"http://a.example/ | A |  | "};
        // Both a ">" before the href and one after it are tested. Ending the tag at the one in
        // data-x would make the description start with 2">.
        QTest::newRow("a quoted \">\" inside the tag")
            << QStringList{"<a title=\"a > b\" href=\"http://a.example/\" data-x=\"1>2\">A</a>"}
            << QStringList{"http://a.example/ | A |  | "};
        QTest::newRow("tag not closed on its line")
            << QStringList{"<a href=\"http://a.example/\" title=\"x\""}
            << QStringList{"http://a.example/ |  |  | "};
        QTest::newRow("nothing to find")
            << QStringList{"", "plain text", "<p>href</p>"} << QStringList{};
    }
    void scansLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, finds);
        QCOMPARE(scanLines(lines), finds);
    }

    // The address has 9,017 characters and the icon 6,022, so the title starts more than 15,000
    // characters into the line. It is found only if the whole line is scanned; each field is then
    // cut to its own width.
    void longLinesAreScannedWholeAndFieldsCut()
    {
        const QString icon = QStringLiteral("data:image/png;base64,") + QString(6000, u'A');
        const QString title(300, u't');
        // An address is kept whole up to its field's 8,192 characters.
        const QString address = QStringLiteral("http://a.example/") + QString(9000, u'p');
        const QStringList finds =
            scanLines({bookmarkType, "<DT><A HREF=\"" + address + "\" ICON=\"" + icon + "\">" +
                                         title + "</A> " + QString(1200, u's')});
        QCOMPARE(finds.size(), 1);
        // None of the values contains " | ", so the row splits back into its fields.
        const QStringList fields = finds.first().split(QStringLiteral(" | "));
        QCOMPARE(fields[0], address.left(8192));
        QCOMPARE(fields[1], title.left(255));
        QCOMPARE(fields[2], QString(1000, u's'));
    }

    void readsBookmarkAttributes()
    {
        ScanFind got;
        HtmlLineScanner scanner;
        // This line yields no find and no description, so the handlers can stay empty.
        scanner.scanHtmlLine(bookmarkType, {});
        // The attributes are read from the find itself because the text rows do not show them. If
        // no find came, got would keep its initial values and the comparisons below would fail.
        scanner.scanHtmlLine(
            QStringLiteral("<DT><A HREF=\"http://a.example/\" ADD_DATE=\"1700000003\" "
                           "ICON=\"data:x\" SHORTCUTURL=\"pie\" "
                           "TAGS=\"baking,sweet &amp; sour\">A</A>"),
            {[&got](const ScanFind& find) { got = find; }, {}});
        QCOMPARE(got.addDate, 1700000003);
        QCOMPARE(got.shortcut, QStringLiteral("pie"));
        // References are decoded in attribute values too: "&amp;" has become "&".
        QCOMPARE(got.tags, QStringLiteral("baking,sweet & sour"));
        QVERIFY(scanner.bookmarkFile());
    }

    void descriptionLinesDescribeTheLineBefore()
    {
        QStringList descriptions;
        // A description describes only the bookmark just before it (not a folder, not one
        // across another description); its line breaks are blanks.
        const QStringList finds =
            scanLines({bookmarkType, "<DT><A HREF=\"http://a.example/\">A</A>",
                       "    <DD>Grandma&#39;s recipe<BR>second line", "<DD>plain",
                       "<DT><H3>Folder</H3>", "<DD>about the folder", "<DL><p>",
                       "<DT><A HREF=\"http://b.example/\">B</A>", "<DD>first line", "second line",
                       "<DT><A HREF=\"http://c.example/\">C</A>", "<DD>at the end of the file"},
                      &descriptions);
        // The description lines add no finds of their own.
        QCOMPARE(finds.size(), 3);
        // For a, the text ends at "<BR>", and "plain" is dropped because it follows another
        // description. "about the folder" follows a folder. For b, the second line is joined with
        // a blank, and c's text comes from finish().
        QCOMPARE(descriptions, QStringList({"Grandma's recipe", "first line second line",
                                            "at the end of the file"}));
        // Outside a bookmark file a <DD> line is scanned like any other.
        QCOMPARE(scanLines({"<dd><a href=\"http://d.example/\">D</a>"}, &descriptions),
                 QStringList{"http://d.example/ | D |  | "});
    }
};

// The scanner works on text alone, so this test runs without a display.
QTEST_GUILESS_MAIN(TestScanHtmlLine)
#include "test_scan_html_line.moc"
