/*
 * Runs scanClipboardText over whole texts, several lines at once, and compares what it finds with
 * the expected list, order included. Each find is written as one string by collectInto: address,
 * description, site information and heading, parted by " | ". Text without a heading of its own
 * gets "Clipboard" in the last field.
 */
#include <QTest>

#include "find_lines.h"
#include "import/scan_clipboard_text.h"

using namespace corvalle;

class TestScanClipboardText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scansText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("finds");

        // The ftp address stands first in the text but is never reported: the http one is taken,
        // and the scan goes on behind it.
        QTest::newRow("http is looked for before ftp")
            << "see ftp://f.example, http://h.example now"
            << QStringList{"http://h.example | now |  | Clipboard"};
        QTest::newRow("an address copied alone")
            << "http://a.example/page" << QStringList{"http://a.example/page |  |  | Clipboard"};
        QTest::newRow("www gets http")
            << "www.example.com" << QStringList{"http://www.example.com |  |  | Clipboard"};
        QTest::newRow("www in a sentence")
            << "Visit www.example.com today"
            << QStringList{"http://www.example.com | today |  | Clipboard"};
        QTest::newRow("mailto at the end of the text")
            << "write to mailto:info" << QStringList{"mailto:info |  |  | Clipboard"};
        // What follows an address on its line serves twice: as the description of that find, and
        // as text to be scanned for the next one.
        QTest::newRow("https and http: the earlier wins")
            << "https://s.example/ then http://h.example/"
            << QStringList{"https://s.example/ | then http://h.example/ |  | Clipboard",
                           "http://h.example/ |  |  | Clipboard"};
        QTest::newRow("https found before ftp")
            << "ftp://f.example/ https://s.example/"
            << QStringList{"https://s.example/ |  |  | Clipboard"};
        // A line break ends the description as well as the address, so "second" belongs to the
        // middle find alone. Both kinds of line end are covered.
        QTest::newRow("a list of addresses, one a line")
            << "http://a.example/\r\nhttp://b.example/ second\nhttp://c.example/"
            << QStringList{"http://a.example/ |  |  | Clipboard",
                           "http://b.example/ | second |  | Clipboard",
                           "http://c.example/ |  |  | Clipboard"};
        QTest::newRow("comma ends an address only without blanks")
            << "http://a.example/,http://b.example/"
            << QStringList{"http://a.example/ | http://b.example/ |  | Clipboard",
                           "http://b.example/ |  |  | Clipboard"};
        // A heading serves only the first anchor after it: the second one is back to "Clipboard".
        QTest::newRow("anchors with a folder heading first")
            << "<DT><H3 ADD_DATE=\"1\">Work</H3>\n<DL><p>\n"
               "<DT><A HREF=\"http://a.example/\">A &amp; B</A>\n"
               "<DT><A HREF=\"http://b.example/?x=1&amp;y=2\">B</A>\n"
            << QStringList{"http://a.example/ | A & B |  | Work",
                           "http://b.example/?x=1&y=2 | B |  | Clipboard"};
        QTest::newRow("h3 heading") << "<h3>Tools</h3> <a href=\"http://t.example/\">T</a> good"
                                    << QStringList{"http://t.example/ | T | good | Tools"};
        QTest::newRow("blank heading gives Clipboard")
            << "<h3></h3><a href=\"http://t.example/\">T</a>"
            << QStringList{"http://t.example/ | T |  | Clipboard"};
        // The refused anchor does not stop the scan, and the next value is read from single
        // quotes.
        QTest::newRow("href value without a colon gives nothing")
            << "<a href=\"page.htm\">P</a> <a href='http://b.example/'>B</a>"
            << QStringList{"http://b.example/ | B |  | Clipboard"};
        // The word is not in a tag here, so the address is found as plain text.
        QTest::newRow("href that is only text")
            << "the href word, then http://a.example/"
            << QStringList{"http://a.example/ |  |  | Clipboard"};
        QTest::newRow("nothing") << "no address here" << QStringList{};
    }
    void scansText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, finds);
        QStringList got;
        scanClipboardText(text, collectInto(got));
        QCOMPARE(got, finds);
    }

    void wholeTextIsScanned()
    {
        // The 5000 characters in front and the 300 addresses behind them would show up any limit
        // on the length scanned or on the number of finds. Counting starts at 0, so the last
        // address must be number 299.
        QString text = QString(5000, u'x');
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral(" http://h%1.example/").arg(i);
        QStringList got;
        scanClipboardText(text, collectInto(got));
        QCOMPARE(got.size(), 300);
        QVERIFY(got.last().startsWith(QStringLiteral("http://h299.example/ |")));
    }
};

QTEST_GUILESS_MAIN(TestScanClipboardText)
#include "test_scan_clipboard_text.moc"
