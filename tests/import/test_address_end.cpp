/*
 * Feeds one piece of text to both scanTextLine and scanClipboardText and requires the same single
 * address from each. The rows pair a text with the address expected: marks and brackets around an
 * address go, those that belong to it stay. A change to how one scanner ends an address shows up
 * here as soon as the other does not follow.
 */
#include <QTest>

#include "import/scan_clipboard_text.h"
#include "import/scan_text_line.h"

using namespace corvalle;

// The clipboard and the text import end an address where a reader sees it end, by one rule.
class TestAddressEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bothScannersEndTheAddressAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("comma") << "see https://secure.example/docs, then"
                               << "https://secure.example/docs";
        QTest::newRow("full stop") << "at http://plain.example/page. Next"
                                   << "http://plain.example/page";
        // The whole run of marks goes, not just the last one: "a;:!?.," ends as "a".
        QTest::newRow("every sentence mark") << "http://m.example/a;:!?., x"
                                             << "http://m.example/a";
        QTest::newRow("angle brackets") << "<http://angle.example/>"
                                        << "http://angle.example/";
        QTest::newRow("in round brackets") << "(http://r.example/x)."
                                           << "http://r.example/x";
        // The closing bracket has its opening one inside the address, so it belongs to the
        // address.
        QTest::newRow("its own round brackets") << "http://w.example/wiki/A_(b) x"
                                                << "http://w.example/wiki/A_(b)";
        // Two closing brackets but only one opened inside the address, so exactly one of the two
        // is taken off.
        QTest::newRow("its own brackets, then a closing one") << "(http://w.example/wiki/A_(b))"
                                                              << "http://w.example/wiki/A_(b)";
        QTest::newRow("square brackets") << "[http://s.example/]"
                                         << "http://s.example/";
        QTest::newRow("its own square brackets") << "http://s.example/?a[1]=2 x"
                                                 << "http://s.example/?a[1]=2";
        QTest::newRow("curly brackets") << "{http://c.example/}"
                                        << "http://c.example/";
        // A sentence mark behind the closing quote: both have to go, whichever comes last.
        QTest::newRow("double quotes") << "\"http://q.example/x\"!"
                                       << "http://q.example/x";
        // Unlike the row before, both quotes lie inside the address, so the final one stays.
        QTest::newRow("its own quotes") << "http://q.example/?q=\"a\" x"
                                        << "http://q.example/?q=\"a\"";
        QTest::newRow("single quotes") << "'http://q.example/y'"
                                       << "http://q.example/y";
        QTest::newRow("typographic quotes") << "\u201Chttp://t.example/\u201D"
                                            << "http://t.example/";
        QTest::newRow("a mark inside stays") << "http://i.example/a.b;c:d x"
                                             << "http://i.example/a.b;c:d";
        QTest::newRow("nothing to trim") << "http://n.example/path x"
                                         << "http://n.example/path";
    }
    void bothScannersEndTheAddressAlike()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QStringList fromText;
        scanTextLine(text, [&fromText](const ScanFind& f) { fromText << f.address; });
        QStringList fromClipboard;
        scanClipboardText(text,
                          [&fromClipboard](const ScanFind& f) { fromClipboard << f.address; });
        // Comparing whole lists also fails when a scanner finds nothing or finds the address
        // twice.
        QCOMPARE(fromText, QStringList{address});
        QCOMPARE(fromClipboard, QStringList{address});
    }
};

QTEST_GUILESS_MAIN(TestAddressEnd)
#include "test_address_end.moc"
