/*
 * Reads a device block by block and hands out its text a line at a time, in the encoding the first
 * readLine() settles. Byte text waits in buffer_ and is decoded line by line; UTF-16 is decoded as
 * it arrives and waits in text_. In either store start_ marks the first undelivered position and
 * scanned_ how far past it no line end was found, so a search resumes after a refill. bytesRead_
 * grows on delivery, not on reading. A line over the limit comes in pieces, with lineEnded_ false.
 */
#include "import/import_line_reader.h"

#include <cstring>

#include "data/windows_1252.h"

namespace corvalle {

namespace {

constexpr qsizetype chunkSize = 256 * 1024;

bool isLineEnd(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// UTF-8 continuation bytes have the form 10xxxxxx: in "é" (C3 A9), A9 gives 0x80 and passes, C3
// gives 0xC0 and does not.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where a piece of an overlong line that may run to `limit` ends: before the last "<", else
// after the last blank character, among the last cutWindow characters; `limit` when there
// is neither.
template <typename Char> qsizetype pieceEnd(const Char* data, qsizetype limit)
{
    // At least 1: a piece cut before "<" leaves the next one starting with it, and finding that
    // one again would give an empty piece.
    const qsizetype floor = qMax<qsizetype>(1, limit - ImportLineReader::cutWindow);
    for (qsizetype at = limit - 1; at >= floor; --at)
        if (data[at] == '<')
            return at;
    // `at` is one past the blank, so the blank stays in this piece, whereas a "<" opens the next.
    for (qsizetype at = limit; at > floor; --at)
        if (const Char c = data[at - 1]; c == ' ' || (c >= '\t' && c <= '\r'))
            return at;
    return limit;
}

} // namespace

// The device stays the caller's and must outlive the reader. The least limit of 16 bytes leaves 8
// characters for UTF-16, which works with half of it.
ImportLineReader::ImportLineReader(QIODevice& device, qsizetype lineLimit)
    : device_(device)
    , limit_(qMax<qsizetype>(lineLimit, 16))
{
}

// False at the end of the input and after a read error alike, with `line` left as it was. A final
// line end adds no empty line: "a\n" gives "a", then false.
bool ImportLineReader::readLine(QString& line)
{
    if (encoding_ == Encoding::Undecided)
        decideEncoding();
    return encoding_ == Encoding::Bytes ? readByteLine(line) : readUtf16Line(line);
}

// UTF-16 written without a byte order mark: in text of Latin letters every other byte is
// NUL, which no single-byte or UTF-8 text shows. The high byte of most code units is NUL at
// odd offsets (little-endian) or even ones (big-endian), and no code unit is NUL.
ImportLineReader::Encoding ImportLineReader::unmarkedUtf16(QByteArrayView head)
{
    constexpr qsizetype sample = 4096;
    const qsizetype pairs = qMin(head.size(), sample) / 2;
    qsizetype nulFirst = 0, nulSecond = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        nulFirst += head[2 * i] == 0;
        nulSecond += head[2 * i + 1] == 0;
    }
    // Both tests must hold, so data with NULs in both places stays Bytes. "hi" as 68 00 69 00 has
    // 2 pairs, 2 NULs second and none first: little-endian.
    const auto most = [pairs](qsizetype n) { return pairs > 0 && 2 * n >= pairs; };
    const auto few = [pairs](qsizetype n) { return 10 * n <= pairs; };
    if (most(nulSecond) && few(nulFirst))
        return Encoding::Utf16LE;
    if (most(nulFirst) && few(nulSecond))
        return Encoding::Utf16BE;
    return Encoding::Bytes;
}

void ImportLineReader::decideEncoding()
{
    // The sample for unmarked UTF-16 wants more than a BOM's three bytes.
    while (buffer_.size() < 4096 && fill()) {
    }
    const QByteArrayView head(buffer_);
    qsizetype mark = 0;
    encoding_ = Encoding::Bytes;
    if (head.startsWith("\xEF\xBB\xBF")) {
        start_ = 3;
    } else if (head.startsWith("\xFF\xFE")) {
        encoding_ = Encoding::Utf16LE;
        mark = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        encoding_ = Encoding::Utf16BE;
        mark = 2;
    } else {
        encoding_ = unmarkedUtf16(head);
    }
    if (encoding_ == Encoding::Bytes) {
        bytesRead_ = start_;
        return;
    }
    utf16_ = QStringDecoder(encoding_ == Encoding::Utf16LE ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
    bytesRead_ = mark;
    text_ = utf16_.decode(QByteArrayView(buffer_).sliced(mark));
    // The decoder itself holds back half a code unit; this notes only that there is one. The
    // mark's two bytes do not change the parity.
    oddUtf16Byte_ = buffer_.size() & 1;
    buffer_.clear();
    // With the whole file read already, readUtf16Line() reads no further block and would not add
    // the odd byte.
    if (atEnd_)
        keepOddUtf16Byte();
}

// A file cut inside a character: its byte is kept, as a replacement character.
void ImportLineReader::keepOddUtf16Byte()
{
    if (!oddUtf16Byte_)
        return;
    text_ += QChar::ReplacementCharacter;
    // Delivery counts two bytes for each character, but this one stood for a single byte. FF FE 61
    // 00 62: 2 for the mark, less 1, plus 4 for two characters, makes the file's 5.
    --bytesRead_;
    oddUtf16Byte_ = false;
}

// Appends the next block of the file to the buffer, dropping what was delivered.
bool ImportLineReader::fill()
{
    if (atEnd_)
        return false;
    // scanned_ counts from start_ and so survives the shift; pointers into the buffer do not.
    if (start_ > 0) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
    const qsizetype had = buffer_.size();
    buffer_.resize(had + chunkSize);
    const qint64 got = device_.read(buffer_.data() + had, chunkSize);
    buffer_.resize(had + qMax<qint64>(got, 0));
    // Undelivered bytes stay in the buffer, so even after an error what was read still comes out
    // as lines.
    if (got <= 0) {
        atEnd_ = true;
        failed_ = got < 0;
        return false;
    }
    return true;
}

bool ImportLineReader::readByteLine(QString& line)
{
    // The "\n" of a "\r\n" is dropped on the next call, so a "\r" at the end of a block delivers
    // its line without waiting for more input.
    if (skipLineFeed_) {
        if (start_ == buffer_.size())
            fill();
        if (start_ < buffer_.size() && buffer_.at(start_) == '\n') {
            ++start_;
            ++bytesRead_;
        }
        skipLineFeed_ = false;
    }
    while (true) {
        const char* data = buffer_.constData();
        const qsizetype size = buffer_.size();
        // One byte past the limit, so that with a limit of 16 a line of 16 bytes is still found
        // whole, its line end at offset 16.
        const qsizetype searchEnd = qMin(size, start_ + limit_ + 1);
        qsizetype end = searchEnd;
        if (const qsizetype from = start_ + scanned_; from < searchEnd) {
            const void* lineFeed = std::memchr(data + from, '\n', searchEnd - from);
            const qsizetype lf = lineFeed ? static_cast<const char*>(lineFeed) - data : searchEnd;
            // Searched only up to the line feed: whichever comes first ends the line.
            const void* carriageReturn = std::memchr(data + from, '\r', lf - from);
            end = carriageReturn ? static_cast<const char*>(carriageReturn) - data : lf;
        }
        if (end < searchEnd) {
            lineEnded_ = true;
            line = decodeLine(QByteArrayView(data + start_, end - start_));
            skipLineFeed_ = data[end] == '\r';
            bytesRead_ += end + 1 - start_;
            start_ = end + 1;
            scanned_ = 0;
            return true;
        }
        scanned_ = end - start_;
        if (scanned_ > limit_) {
            // A piece of an overlong line, cut before a character's continuation bytes.
            lineEnded_ = false;
            qsizetype cut = start_ + pieceEnd(data + start_, limit_);
            // With C3 at offset 15 and A9 at 16, a cut at 16 moves back to 15. Split, the "é"
            // would make decodeLine() take the whole piece for Windows-1252. More than three
            // continuation bytes in a row are not UTF-8, and the cut returns to the limit.
            for (int back = 0; back < 3 && isContinuationByte(data[cut]); ++back)
                --cut;
            if (isContinuationByte(data[cut]))
                cut = start_ + limit_;
            line = decodeLine(QByteArrayView(data + start_, cut - start_));
            bytesRead_ += cut - start_;
            start_ = cut;
            scanned_ = 0;
            return true;
        }
        if (!fill()) {
            if (start_ >= buffer_.size())
                return false;
            lineEnded_ = false;
            line = decodeLine(QByteArrayView(buffer_).sliced(start_));
            bytesRead_ += buffer_.size() - start_;
            start_ = buffer_.size();
            scanned_ = 0;
            return true;
        }
    }
}

// One invalid UTF-8 sequence turns the whole line, but no other, to Windows-1252, so a file may
// mix both. The decoder is reset first, or an earlier line's error would count here.
QString ImportLineReader::decodeLine(QByteArrayView bytes)
{
    QByteArray withoutNul;
    if (std::memchr(bytes.data(), 0, bytes.size())) {
        withoutNul = bytes.toByteArray();
        withoutNul.removeIf([](char c) { return c == 0; });
        bytes = withoutNul;
    }
    utf8_.resetState();
    QString text = utf8_.decode(bytes);
    return utf8_.hasError() ? fromWindows1252(bytes) : text;
}

bool ImportLineReader::readUtf16Line(QString& line)
{
    while (true) {
        if (skipLineFeed_ && start_ < text_.size()) {
            if (text_.at(start_) == u'\n') {
                ++start_;
                bytesRead_ += 2;
            }
            skipLineFeed_ = false;
        }
        const qsizetype searchEnd = qMin(text_.size(), start_ + limit_ / 2 + 1);
        qsizetype end = start_ + scanned_;
        while (end < searchEnd && !isLineEnd(text_.at(end).unicode()))
            ++end;
        qsizetype next = end + 1;
        if (end >= searchEnd) {
            scanned_ = end - start_;
            // Once the input has ended, what remains is delivered even without a line end.
            const bool more = scanned_ <= limit_ / 2 && !atEnd_;
            if (more) {
                text_.remove(0, start_);
                start_ = 0;
                QByteArray block(chunkSize, Qt::Uninitialized);
                const qint64 got = device_.read(block.data(), chunkSize);
                if (got <= 0) {
                    atEnd_ = true;
                    failed_ = got < 0;
                    keepOddUtf16Byte();
                } else {
                    text_ += utf16_.decode(QByteArrayView(block).first(got));
                    // Parity over all blocks: odd after odd completes the code unit, and the flag
                    // clears.
                    oddUtf16Byte_ ^= got & 1;
                }
                continue;
            }
            if (start_ >= text_.size())
                return false;
            // The end of the file, or a piece of an overlong line (never inside a pair).
            end = qMin(text_.size(), start_ + limit_ / 2);
            if (end < text_.size())
                end = start_ + pieceEnd(reinterpret_cast<const char16_t*>(text_.utf16()) + start_,
                                        end - start_);
            // A high surrogate at the end of the piece moves to the next one, together with its
            // low half.
            if (end < text_.size() && text_.at(end - 1).isHighSurrogate())
                --end;
            next = end;
            lineEnded_ = false;
        } else {
            skipLineFeed_ = text_.at(end) == u'\r';
            lineEnded_ = true;
        }
        line = text_.sliced(start_, end - start_);
        line.removeIf([](QChar c) { return c.isNull(); });
        // Taken from positions, not from the line's length, so removed NULs and the line end count
        // too.
        bytesRead_ += 2 * (next - start_);
        start_ = next;
        scanned_ = 0;
        return true;
    }
}

} // namespace corvalle
