#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>

namespace corvalle {

// Reads an import file line by line, streaming: a line feed, a carriage return or both end
// a line; a UTF-8 byte order mark is skipped; a file that begins with a UTF-16 byte order
// mark, or whose first bytes have NULs in alternate places, is read as UTF-16; otherwise each line
// is read as UTF-8 when it is valid UTF-8, else as Windows-1252, so one stray byte changes only its
// own line. NUL characters are dropped.
//
// Memory stays bounded whatever the file holds: a line longer than maxLineBytes (binary
// junk, a page on one line) is delivered in pieces of at most that size, without overlap.
// A piece ends before a "<" or after a blank character where one is near its end, so that
// an address (which holds neither) and a tag are not cut; only text without either for
// cutWindow characters is cut where the size says, at a character boundary.
class ImportLineReader {
public:
    static constexpr qsizetype maxLineBytes = 4 * 1024 * 1024;
    static constexpr qsizetype cutWindow = 64 * 1024;

    // `device` is open for reading; it is read from its current position.
    explicit ImportLineReader(QIODevice& device, qsizetype lineLimit = maxLineBytes);

    // The next line, without its line end; false at the end of the file, or when the file
    // could not be read further (see failed()).
    bool readLine(QString& line);

    // Bytes of the file taken up by the lines delivered so far (with their line ends).
    qint64 bytesRead() const { return bytesRead_; }
    bool failed() const { return failed_; }
    // Whether the line delivered last ended with a line end, rather than being a piece of an
    // overlong line or the file's end.
    bool lineEnded() const { return lineEnded_; }
    QString errorString() const { return device_.errorString(); }

private:
    enum class Encoding { Undecided, Bytes, Utf16LE, Utf16BE };

    void decideEncoding();
    static Encoding unmarkedUtf16(QByteArrayView head);
    void keepOddUtf16Byte();
    bool fill();
    bool readByteLine(QString& line);
    bool readUtf16Line(QString& line);
    QString decodeLine(QByteArrayView bytes);

    QIODevice& device_;
    qsizetype limit_;
    Encoding encoding_ = Encoding::Undecided;
    QByteArray buffer_;
    qsizetype start_ = 0;   // the first byte not yet delivered
    qsizetype scanned_ = 0; // bytes from start_ known to hold no line end
    bool atEnd_ = false;
    bool failed_ = false;
    bool skipLineFeed_ = false; // the last line ended with a carriage return
    bool lineEnded_ = false;
    qint64 bytesRead_ = 0;
    QStringDecoder utf8_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder utf16_;
    QString text_;              // decoded UTF-16 text not yet delivered
    bool oddUtf16Byte_ = false; // the decoder holds the first byte of a character
};

} // namespace corvalle
