/*
 * Checks how ImportLineReader turns raw bytes into decoded lines. readAll wraps the bytes in an
 * in-memory device, drains a reader over it and returns the lines, so that tests can compare whole
 * lists; utf16 produces the two-byte inputs. A table of small inputs covers line ends, encodings
 * and files cut short. The other tests pass a limit of 16 bytes, or an input longer than one read
 * block, to reach the places where a line is split.
 */
#include <QBuffer>
#include <QTest>

#include "import/import_line_reader.h"

using namespace corvalle;

namespace {

QStringList readAll(const QByteArray& bytes, qsizetype limit = ImportLineReader::maxLineBytes,
                    qint64* bytesRead = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ImportLineReader reader(buffer, limit);
    QStringList lines;
    // An empty line still counts as a line here: the loop ends on the false result, not on an
    // empty string.
    for (QString line; reader.readLine(line);)
        lines << line;
    if (bytesRead)
        *bytesRead = reader.bytesRead();
    return lines;
}

// The byte order mark comes first, so cases without a mark take this result and drop two bytes
// with sliced(2).
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        // Each byte is appended by pointer and length because one of them is often zero: "a" in
        // little endian is 61 00.
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                              : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

} // namespace

class TestImportLineReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("line feeds") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("carriage returns and line feeds")
            << QByteArray("a\r\nb\r\n\r\nc") << QStringList{"a", "b", "", "c"};
        QTest::newRow("carriage returns alone")
            << QByteArray("a\rb\rc") << QStringList{"a", "b", "c"};
        QTest::newRow("mixed ends")
            << QByteArray("a\nb\r\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("long first line")
            << QByteArray(3000, 'x') + "\r\nb" << QStringList{QString(3000, u'x'), "b"};
        QTest::newRow("UTF-8 byte order mark skipped")
            << QByteArray("\xEF\xBB\xBFK\xC3\xBC\n") << QStringList{"Kü"};
        // The literals are split because a hex escape swallows every hex digit after it, so the
        // "e" and "c" that follow would join the escape. Only the middle line is invalid as UTF-8.
        QTest::newRow("Windows-1252 line among UTF-8 lines")
            << QByteArray("Gr\xC3\xBC\xC3\x9F"
                          "e\nCaf\xE9 \x93x\x94 \x80\nK\xC3\xBC"
                          "che")
            << QStringList{"Grüße", "Café “x” €", "Küche"};
        QTest::newRow("UTF-16 little endian")
            << utf16(QStringLiteral("日本\r\nb\rc\n"), true) << QStringList{"日本", "b", "c"};
        QTest::newRow("UTF-16 big endian")
            << utf16(QStringLiteral("x\ny"), false) << QStringList{"x", "y"};
        // Without a byte order mark UTF-16 shows by the NULs of its high bytes.
        QTest::newRow("UTF-16 little endian without a mark")
            << utf16(QStringLiteral("<DT><A HREF=\"http://a.example/\">Grüße 日本</A>\r\nb"), true)
                   .sliced(2)
            << QStringList{"<DT><A HREF=\"http://a.example/\">Grüße 日本</A>", "b"};
        QTest::newRow("UTF-16 big endian without a mark")
            << utf16(QStringLiteral("http://a.example/\nx"), false).sliced(2)
            << QStringList{"http://a.example/", "x"};
        QTest::newRow("one UTF-16 character without a mark")
            << utf16(QStringLiteral("a"), true).sliced(2) << QStringList{"a"};
        // The length is given because a literal taken without one would end at its first NUL.
        QTest::newRow("NULs at random places are no UTF-16")
            << QByteArray("ab\0cd\0\0efg\nh", 12) << QStringList{"abcdefg", "h"};
        QTest::newRow("NUL bytes dropped")
            << QByteArray("a\0b\n\0\0c", 7) << QStringList{"ab", "c"};
        QTest::newRow("a character cut off by the end of the file")
            << QByteArray("ok\nend \xC3") << QStringList{"ok", "end Ã"};
        QTest::newRow("UTF-16 cut off inside a character")
            << utf16(QStringLiteral("ok\n"), true) + "x" << QStringList{"ok", "\uFFFD"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("only line ends") << QByteArray("\r\n") << QStringList{""};
    }
    void readsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        qint64 bytesRead = 0;
        QCOMPARE(readAll(bytes, ImportLineReader::maxLineBytes, &bytesRead), lines);
        // The count is of raw bytes, so marks, line ends and dropped NULs are included.
        QCOMPARE(bytesRead, bytes.size());
    }

    // With a limit of 16, "ab" and four euro signs take 2 + 4 * 3 = 14 bytes and a fifth would
    // make 17. In the UTF-16 case "abcdefg" takes 14 bytes, and the four of the surrogate pair no
    // longer fit.
    void overlongLinesComeInPieces()
    {
        // Pieces of at most the limit, never cut inside a character.
        const QByteArray bytes = QByteArray("ab") + QByteArray("\xE2\x82\xAC").repeated(6) + "\nz";
        qint64 bytesRead = 0;
        QCOMPARE(readAll(bytes, 16, &bytesRead), QStringList({"ab€€€€", "€€", "z"}));
        QCOMPARE(bytesRead, bytes.size());
        // In UTF-16 the limit counts bytes too, and a surrogate pair stays whole.
        QCOMPARE(readAll(utf16(QStringLiteral("abcdefg\U0001F600hij"), true), 16),
                 QStringList({"abcdefg", "\U0001F600hij"}));
    }

    void overlongLinesAreCutBetweenAddresses()
    {
        // A piece ends before a "<" or after a blank near its end, in either encoding.
        QCOMPARE(readAll("ab http://x.example/<b>c", 16),
                 QStringList({"ab ", "http://x.example", "/<b>c"}));
        QCOMPARE(readAll("one two three four", 16), QStringList({"one two three ", "four"}));
        // The first 16 bytes hold a "<" at offset 12 and a blank at 14; the cut goes before the
        // "<" although the blank is later.
        QCOMPARE(readAll("<a href=x>yy<a href=z>", 16),
                 QStringList({"<a href=x>yy", "<a href=z>"}));
        QCOMPARE(readAll(utf16(QStringLiteral("ab cdefghijk"), true), 16),
                 QStringList({"ab ", "cdefghij", "k"}));
    }

    void lineEndsAcrossReadBlocks()
    {
        // A CR LF pair split between two blocks of the reader is one line end.
        const qsizetype block = 256 * 1024;
        // The CR is the last byte of the first block and the LF opens the second. Taken as two
        // line ends they would give an extra empty line, and three lines in all.
        const QByteArray bytes = QByteArray(block - 1, 'a') + "\r\n" + "b\r\n";
        const QStringList lines = readAll(bytes);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.last(), QStringLiteral("b"));
    }
};

QTEST_GUILESS_MAIN(TestImportLineReader)
#include "test_import_line_reader.moc"
