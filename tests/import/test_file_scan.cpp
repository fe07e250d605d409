/*
 * Runs whole files through FileScan and compares the finds with lists written as text. scanBytes
 * wraps bytes in a buffer and scans to the end, so most tests are tables of bytes, import kind and
 * expected finds. They cover real browser exports, mixed encodings, damaged and binary input, and
 * lines of many megabytes. One test goes past FileScan and drives HtmlLineScanner directly, to cut
 * a bookmark file at every position. FailingDevice supplies the read error that a buffer cannot
 * produce.
 */
#include <random>

#include <QBuffer>
#include <QFile>
#include <QTest>

#include "find_lines.h"
#include "import/file_scan.h"

using namespace corvalle;

namespace {

// Reads a file from the folder the build passes in as CORVALLE_IMPORT_FILES. A missing file ends
// the run, as empty bytes would otherwise be scanned as if they were the test's input.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(CORVALLE_IMPORT_FILES "/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test file %s", name);
    return file.readAll();
}

// A device whose data ends in a read error.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray data)
        : data_(std::move(data))
    {
        // Opened here so that the device can be handed to a scan straight away.
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // The error comes only once all the data has been handed out. It has to be -1: a plain end
        // of data would not count as a failed read.
        if (data_.isEmpty()) {
            setErrorString(QStringLiteral("disk gone"));
            return -1;
        }
        // Gives at most what was asked for and keeps the rest for the next call.
        const qint64 n = qMin<qint64>(max, data_.size());
        memcpy(out, data_.constData(), n);
        data_.remove(0, n);
        return n;
    }
    // QIODevice leaves this function pure virtual, so it has to be defined even for a device that
    // is only read.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
};

// What a scan leaves behind: the finds as text, how far it read, and whether it stopped at binary
// data.
struct ScanResult {
    QStringList finds;
    qint64 bytesRead = 0;
    bool binary = false;
};

// Scans the bytes to the end as one file of the given kind. The buffer is declared before the
// scan, so it outlives it.
ScanResult scanBytes(const QByteArray& bytes, ImportKind kind)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileScan scan(buffer, kind);
    ScanResult result;
    // The second handler, which takes descriptions, is left empty: these tests compare only the
    // finds.
    const ScanHandlers handlers{collectInto(result.finds), {}};
    // One call may report no find, one or many; only its return value tells whether to go on.
    while (scan.scanNextLine(handlers)) {
    }
    result.bytesRead = scan.bytesRead();
    result.binary = scan.stoppedAtBinaryData();
    return result;
}

} // namespace

class TestFileScan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importKindsByFirstLetter()
    {
        // The first letter decides, in either case: H, c and A are known, while X and an empty
        // name give no kind.
        QCOMPARE(importKindOf(QStringLiteral("HTML Document")), ImportKind::Html);
        QCOMPARE(importKindOf(QStringLiteral("comma-delimited file")), ImportKind::CommaDelimited);
        QCOMPARE(importKindOf(QStringLiteral("Any ASCII text file")), ImportKind::Text);
        QVERIFY(!importKindOf(QStringLiteral("XML")));
        QVERIFY(!importKindOf(QString()));
    }

    void readsFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ImportKind>("kind");
        QTest::addColumn<QStringList>("finds");

        // Written by the browser itself at shutdown: folders nested three deep, separators
        // on the line of the next item, references, UTF-8 and a 6 KB ICON line.
        const QStringList firefoxFinds{
            "https://top.example/start | Start page |  | ",
            "https://food.example/search?q=pie&lang=en | Apple pie <best> — «Oma's» "
            "Küche |  | Recipes & Food",
            "https://bread.example/sourdough | Sourdough \"starter\" |  | Breads",
            "https://rye.example/ | Dark rye |  | Rye",
            "https://bread.example/baguette | Baguette |  | Breads",
            "https://food.example/soup | Soup |  | Recipes & Food",
            "https://travel.example/tokyo | 東京 guide |  | Travel",
            "https://top.example/after | After the folders |  | ",
            "https://bar.example/?lang=de&ref=toolbar | Leiste – Größe |  | "
            "Bookmarks Toolbar",
            "javascript:void(0) | Bookmarklet |  | Bookmarks Toolbar",
            "https://other.example/page#part | Other & more |  | Other Bookmarks"};
        // The order of the finds shows folders being closed as well as opened: after Rye the next
        // bookmark is under Breads again, and the one after that under Recipes & Food. Outside
        // every folder the heading is empty.
        const QByteArray firefox = fixture("firefox_export.html");
        QTest::newRow("Firefox export") << firefox << ImportKind::Html << firefoxFinds;
        // A bookmark file is read by its tags: written without line breaks it keeps every
        // folder, and with other ones it reads the same.
        QTest::newRow("Firefox export on one line")
            << QByteArray(firefox).replace('\n', "") << ImportKind::Html << firefoxFinds;
        // The breaks fall between DT and A, inside the H3 tag and around a folder's name. The name
        // must still come out as "Breads", without the break or the blanks.
        QTest::newRow("Firefox export with a break inside every tag")
            << QByteArray(firefox)
                   .replace("<DT><A", "<DT>\r\n<A")
                   .replace("<DT><H3", "<DT><H3\n")
                   .replace("\">Breads</H3>", "\">\n  Breads\n</H3>")
            << ImportKind::Html << firefoxFinds;
        // Folders without attributes or with a bare one, a folder written on one line, named
        // references and a title over two lines, by hand; and what the browser made of it when
        // it imported and exported that file: every folder, the same finds.
        const QStringList shapes{"https://plain.example/ | Café Köln » Dom … |  | Plain",
                                 "https://two-lines.example/ | Title on two lines |  | Plain",
                                 "https://folded.example/ | Folded & kept Été ≂̸ |  | Folded",
                                 "https://one.example/a | A |  | One line",
                                 "https://one.example/b | B |  | Inner",
                                 "https://one.example/c | C |  | One line",
                                 "https://top.example/ | Top |  | "};
        QTest::newRow("bookmark shapes by hand")
            << fixture("bookmark_shapes.html") << ImportKind::Html << shapes;
        QTest::newRow("bookmark shapes as Firefox exports them")
            << fixture("firefox_shapes_export.html") << ImportKind::Html << shapes;
        // The other browser family's layout: addresses written unescaped.
        QTest::newRow("Chromium export")
            << fixture("chromium_export.html") << ImportKind::Html
            << QStringList{"https://news.example/?lang=de&ref=toolbar | Nachrichten & Wetter |  | "
                           "Bookmarks bar",
                           "https://intranet.example/a?x=1&y=2 | Tom's \"wiki\" <draft> |  | Work",
                           "https://git.example/corvalle | Repository — main |  | Projects",
                           "https://mail.example/ | Mail |  | Work",
                           "https://café.example/menü | Café Ünter den Linden |  | Bookmarks bar",
                           "https://other.example/ | Other |  | Other bookmarks"};
        QTest::newRow("UTF-16 bookmark file")
            << fixture("utf16.html") << ImportKind::Html
            << QStringList{"https://ja.example/ | 日本語 & 한국어 |  | Sprachen",
                           "https://top.example/ | Top |  | "};
        // One file in two encodings, so the choice has to be made line by line: the line that is
        // valid UTF-8 is read as such and its neighbours as Windows-1252.
        QTest::newRow("Windows-1252 text with a UTF-8 line")
            << fixture("windows_1252.txt") << ImportKind::Text
            << QStringList{"http://cafe.example/ | Café “Noir” | Café “Noir” | ",
                           "http://utf8.example/ | naïve – fine | naïve – fine | ",
                           "ftp://files.example/pub | … more | … more | "};
        // The CR LF inside the quotes arrives as a single line feed. The rating, 3, does not show
        // because a find's line leaves it out.
        QTest::newRow("comma-delimited with a quoted line break")
            << QByteArray("\"Tools\",\"http://t.example/\",\"Tool site\",\"line one\r\nline "
                          "two\",3\r\nNews,http://n.example/,,,\r\n")
            << ImportKind::CommaDelimited
            << QStringList{"http://t.example/ | Tool site | line one\nline two | Tools",
                           "http://n.example/ |  |  | News"};
    }
    void readsFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ImportKind, kind);
        QFETCH(QStringList, finds);
        const ScanResult result = scanBytes(bytes, kind);
        QCOMPARE(result.finds, finds);
        // Counts bytes of the file, not characters of the decoded text; in the UTF-16 file the two
        // differ.
        QCOMPARE(result.bytesRead, bytes.size());
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ImportKind>("kind");
        QTest::addColumn<QStringList>("finds");
        // When true, the row also expects that nothing after the binary data is found.
        QTest::addColumn<bool>("binary"); // the scan stops there

        const QByteArray anchor("<a href=\"http://a.example/\">A</a>\n");
        // The fixed seed gives the same junk on every run, so a failure can be repeated.
        std::mt19937 random(42);
        // The bytes may start out uninitialized because the loop below sets every one of them.
        QByteArray junk(3 * 1024 * 1024, Qt::Uninitialized);
        for (char& c : junk)
            c = char(random());
        // The same anchor stands before and after the junk but is expected once: the scan stops in
        // between and keeps what it had already found.
        QTest::newRow("binary junk after text")
            << anchor + junk + "\n" + anchor << ImportKind::Html
            << QStringList{"http://a.example/ | A |  | "} << true;
        // One control character does not make a line binary, and it stays in the description.
        QTest::newRow("a stray control character in a text line")
            << QByteArray("<a href=\"http://a.example/\">Alpha \x01"
                          "beta</a>\n")
            << ImportKind::Html << QStringList{"http://a.example/ | Alpha \u0001beta |  | "}
            << false;
        QTest::newRow("binary junk as text") << junk << ImportKind::Text << QStringList{} << true;
        QTest::newRow("binary junk as comma-delimited")
            << junk << ImportKind::CommaDelimited << QStringList{} << true;
        // The length is passed on because a constructor given only the pointer would stop at the
        // first NUL. One less than sizeof leaves out the terminator. With the NULs dropped, the
        // tag reads as href again and the title as Nul.
        static const char withNul[] = "<a hr\0ef=\"http://n.example/\">N\0ul</a>\n";
        QTest::newRow("NUL bytes") << QByteArray(withNul, sizeof withNul - 1) << ImportKind::Html
                                   << QStringList{"http://n.example/ | Nul |  | "} << false;
        // The blanks push the line far past what is read in one piece. The anchor at its start and
        // the one on the next line must both survive.
        QTest::newRow("10 MB line")
            << QByteArray("<a href=\"http://first.example/\">First</a>") +
                   QByteArray(10 * 1024 * 1024, ' ') + "x\n" + anchor
            << ImportKind::Html
            << QStringList{"http://first.example/ | First |  | ", "http://a.example/ | A |  | "}
            << false;
        const QByteArray firefox = fixture("firefox_export.html");
        // A cut-off last anchor, and one that never closes, are no bookmarks.
        QTest::newRow("file cut inside the ICON line")
            << firefox.left(firefox.indexOf("base64,") + 100) << ImportKind::Html
            << QStringList{"https://top.example/start | Start page |  | "} << false;
        // The second address has neither a closing quote nor a closing tag, so the part that is
        // there must not be reported.
        QTest::newRow("file cut inside an address")
            << QByteArray("<a href=\"http://a.example/\">A</a>\n<a href=\"http://b.exa")
            << ImportKind::Html << QStringList{"http://a.example/ | A |  | "} << false;
        // The anchor for open.example is given up when the next one starts, and the one for
        // cut.example when the file ends. Only the closed anchor between them counts.
        QTest::newRow("bookmark anchor that does not close")
            << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                          "<DT><A HREF=\"http://open.example/\">Open\n"
                          "<DT><A HREF=\"http://next.example/\">Next</A>\n"
                          "<DT><A HREF=\"http://cut.example/\">Cut")
            << ImportKind::Html << QStringList{"http://next.example/ | Next |  | "} << false;
        // Tags left open over many megabytes of short lines: read once, memory bounded.
        QTest::newRow("bookmark tags open over 10 MB of lines")
            << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                          "<DT><A HREF=\"http://a.example/\">A</A>\n<DD") +
                   QByteArray("x x x x\n").repeated(600000) +
                   "<DT><A HREF=\"http://b.example/\">B</A>\n"
                   "<DT><A HREF=\"http://c.example/\" ICON=\"" +
                   QByteArray("y\n").repeated(2500000) + "<DT><A HREF=\"http://d.example/\">D</A>"
            << ImportKind::Html
            << QStringList{"http://a.example/ | A |  | ", "http://b.example/ | B |  | ",
                           "http://d.example/ | D |  | "}
            << false;
        QTest::newRow("bookmark file cut inside an address")
            << firefox.left(firefox.indexOf("https://rye.example/") + 12) << ImportKind::Html
            << QStringList{"https://top.example/start | Start page |  | ",
                           "https://food.example/search?q=pie&lang=en | Apple pie <best> — «Oma's» "
                           "Küche |  | Recipes & Food",
                           "https://bread.example/sourdough | Sourdough \"starter\" |  | Breads"}
            << false;
        // No bytes at all: no finds, no binary data, and a count of 0 bytes read.
        QTest::newRow("empty HTML file")
            << QByteArray() << ImportKind::Html << QStringList{} << false;
        QTest::newRow("empty comma-delimited file")
            << QByteArray() << ImportKind::CommaDelimited << QStringList{} << false;
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ImportKind, kind);
        QFETCH(QStringList, finds);
        const ScanResult result = scanBytes(bytes, kind);
        QFETCH(bool, binary);
        QCOMPARE(result.finds, finds);
        QCOMPARE(result.binary, binary);
        // A scan stopped by binary data ends before the end of the file, so only the others must
        // have read every byte.
        if (!binary)
            QCOMPARE(result.bytesRead, bytes.size());
    }

    // A bookmark file cut into two pieces anywhere (inside a tag, a value, a reference, a
    // text) reads as it does whole: each element a piece leaves open is finished by the next.
    void bookmarkFileCutAnywhereReadsTheSame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("hand-made shapes") << fixture("bookmark_shapes.html");
        QTest::newRow("Firefox export") << fixture("firefox_export.html");
    }
    void bookmarkFileCutAnywhereReadsTheSame()
    {
        QFETCH(QByteArray, bytes);
        // Decoded first, so that the cuts fall between characters and never inside a UTF-8
        // sequence.
        const QString text = QString::fromUtf8(bytes);
        // The first line is taken off and given to each scanner whole, since it is what marks the
        // file as a bookmark file; only the rest is cut.
        const qsizetype firstLineEnd = text.indexOf(u'\n');
        const QString doctype = text.first(firstLineEnd);
        const QString rest = text.sliced(firstLineEnd + 1);
        // Reads the pieces with a new scanner each time, because a scanner keeps open tags and
        // folders between calls and would carry them into the next cut.
        auto read = [&](const QStringList& pieces) {
            QStringList finds, descriptions;
            const ScanHandlers handlers{collectInto(finds), [&](const QString& description) {
                                            descriptions << description;
                                        }};
            HtmlLineScanner scanner;
            scanner.scanHtmlLine(doctype, handlers);
            for (const QString& piece : pieces)
                scanner.scanHtmlLine(piece, handlers, false);
            // Gives the scanner the chance to deal with what the last piece left open.
            scanner.finish(handlers);
            // The descriptions are added to the finds so that one comparison also notices a
            // description lost or split at the cut.
            return finds + descriptions;
        };
        const QStringList whole = read({rest});
        // Guards the test itself: if the uncut text gave next to nothing, every cut would agree
        // with it and prove little.
        QVERIFY(whole.size() > 5);
        // From 1 to the length less one, so that neither piece is ever empty.
        for (qsizetype cut = 1; cut < rest.size(); ++cut) {
            const QStringList got = read({rest.first(cut), rest.sliced(cut)});
            // Compared by hand so that the message can tell the position, the text around the cut
            // and what was found instead. The first bad cut ends the test.
            if (got != whole)
                QFAIL(qPrintable(QStringLiteral("cut at %1 (%2): %3")
                                     .arg(cut)
                                     .arg(rest.mid(cut - 10, 20), got.join(u'\n'))));
        }
    }

    // A line longer than the reader's piece is cut where no address and no tag is: every
    // address of a one-line file of 9 MB comes whole, once.
    void overlongLinesKeepEveryAddress_data()
    {
        QTest::addColumn<ImportKind>("kind");
        QTest::addColumn<QByteArray>("item"); // %1 stands for the number
        // Every %1 in an item is replaced by the same number, so host, path and title of one
        // bookmark can be matched to each other.
        QTest::newRow("text") << ImportKind::Text << QByteArray("see http://host%1.example/p%1 ");
        QTest::newRow("HTML") << ImportKind::Html
                              << QByteArray("<a href=\"http://host%1.example/p%1\">Site %1</a>");
        QTest::newRow("bookmark file")
            << ImportKind::Html
            << QByteArray("<DT><A HREF=\"http://host%1.example/p%1\" ADD_DATE=\"1\">Site %1</A>");
    }
    void overlongLinesKeepEveryAddress()
    {
        QFETCH(ImportKind, kind);
        QFETCH(QByteArray, item);
        // Only the bookmark row gets the doctype, without a line break after it, so that this file
        // too is one single line.
        QByteArray bytes = kind == ImportKind::Html && item.startsWith("<DT>")
                               ? QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><p>")
                               : QByteArray();
        int count = 0;
        // Stops with the first item that reaches 9 MB; count is then the number of items written,
        // numbered from 0.
        while (bytes.size() < 9 * 1024 * 1024)
            bytes += QString::fromLatin1(item).arg(count++).toLatin1();
        const ScanResult result = scanBytes(bytes, kind);
        // Catches an address lost at a cut as well as one reported twice.
        QCOMPARE(result.finds.size(), count);
        // Looks at every 997th find, enough to show that the order holds. The bar at the end of
        // the pattern makes a shortened or lengthened address fail.
        for (int i = 0; i < count; i += 997)
            QVERIFY2(
                result.finds[i].startsWith(QStringLiteral("http://host%1.example/p%1 |").arg(i)),
                qPrintable(result.finds[i].left(80)));
        // The step of 997 would usually miss the last item, so it is checked by itself.
        QVERIFY(result.finds.last().startsWith(
            QStringLiteral("http://host%1.example/p%1 |").arg(count - 1)));
    }

    void aReadErrorEndsTheScanWithWhatWasRead()
    {
        // The second anchor breaks off where the read error comes, so the test shows both that the
        // finished one is kept and that the unfinished one is not reported.
        FailingDevice device(QByteArray("<a href=\"http://a.example/\">A</a>\n<a href=\"http://b"));
        FileScan scan(device, ImportKind::Html);
        QStringList finds;
        while (scan.scanNextLine({collectInto(finds), {}})) {
        }
        QCOMPARE(finds, QStringList({"http://a.example/ | A |  | "}));
        // The loop above ends in the same way at a normal end of file; only this call tells the
        // two apart.
        QVERIFY(scan.readFailed());
        // The device's own message has to come through unchanged.
        QCOMPARE(scan.errorString(), QStringLiteral("disk gone"));
    }

    void binaryLinesAreCounted()
    {
        QBuffer buffer;
        // Four control characters make the first line binary, where the single one in the earlier
        // test did not. A short line like this is skipped, and the scan goes on to the next.
        buffer.setData("\x01\x02\x03\x04 junk\nhttp://a.example/ text\n");
        buffer.open(QIODevice::ReadOnly);
        FileScan scan(buffer, ImportKind::Text);
        QStringList finds;
        while (scan.scanNextLine({collectInto(finds), {}})) {
        }
        QCOMPARE(finds, QStringList{"http://a.example/ | text | text | "});
        // Only the skipped line is counted, not the good one after it.
        QCOMPARE(scan.binaryLinesSkipped(), 1);
    }
};

// The test class is defined in this source file, so the generated moc code has to be included at
// the end, after the class.
QTEST_GUILESS_MAIN(TestFileScan)
#include "test_file_scan.moc"
