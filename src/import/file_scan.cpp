#include "import/file_scan.h"

#include <cstring>

#include "import/scan_text_line.h"

namespace corvalle {

std::optional<ImportKind> importKindOf(const QString& type)
{
    switch (type.isEmpty() ? u'\0' : type.at(0).toUpper().unicode()) {
    case u'H':
        return ImportKind::Html;
    case u'C':
        return ImportKind::CommaDelimited;
    case u'A':
        return ImportKind::Text;
    case u'X': // a later kind, named in full so that other X... types stay unknown
        if (type.startsWith(QLatin1String("XBEL"), Qt::CaseInsensitive))
            return ImportKind::Xbel;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

namespace {

constexpr int minBinaryLines = 16;

} // namespace

bool isBinaryLine(QStringView line)
{
    // The control characters that text holds: tab, line ends, vertical tab, form feed, escape.
    constexpr quint32 textControls = 0x08003E00;
    // A set bit in the mask excuses that character: tab (9) gives 0, a null character gives 1. The
    // test for 0x20 keeps the shift below 32.
    auto isControl = [](char16_t u) { return u < 0x20 ? (~textControls >> u) & 1 : u == 0x7F; };
    // Four characters at a time: a group without a character below 0x20 or 0x7F is passed
    // over whole (a zero 16-bit lane in `low` or `del` marks one).
    constexpr quint64 ones = 0x0001000100010001, highs = 0x8000800080008000;
    auto hasZeroLane = [](quint64 x) { return ((x - ones) & ~x & highs) != 0; };
    const auto* data = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype size = line.size();
    qsizetype controls = 0, i = 0;
    for (; i + 4 <= size; i += 4) {
        quint64 group;
        std::memcpy(&group, data + i, sizeof group);
        // Masking with 0xFFE0 leaves zero only for characters below 0x20. A tab also brings its
        // group here, but isControl() then leaves it out.
        if (!hasZeroLane(group & 0xFFE0FFE0FFE0FFE0) && !hasZeroLane(group ^ 0x007F007F007F007F))
            continue;
        for (int k = 0; k < 4; ++k)
            controls += isControl(data[i + k]);
    }
    for (; i < size; ++i)
        controls += isControl(data[i]);
    // One control character in 31 makes the line binary (32 > 31), one in 32 does not; an empty
    // line is text.
    return controls * 32 > size;
}

FileScan::FileScan(QIODevice& device, ImportKind kind)
    : kind_(kind)
    , reader_(device)
{
}

bool FileScan::scanNextLine(const ScanHandlers& handlers)
{
    if (stoppedAtBinary_)
        return false;
    if (!reader_.readLine(line_)) {
        if (kind_ == ImportKind::CommaDelimited)
            commaDelimited_.finish(handlers.found);
        else if (kind_ == ImportKind::Html)
            html_.finish(handlers);
        return false;
    }
    if (isBinaryLine(line_)) {
        stoppedAtBinary_ = ++binaryLines_ >= minBinaryLines && binaryLines_ > textLines_;
        return !stoppedAtBinary_;
    }
    ++textLines_;
    switch (kind_) {
    case ImportKind::Html:
        html_.scanHtmlLine(line_, handlers, reader_.lineEnded());
        break;
    case ImportKind::CommaDelimited:
        commaDelimited_.scanLine(line_, handlers.found);
        break;
    case ImportKind::Text:
        scanTextLine(line_, handlers.found);
        break;
    case ImportKind::Xbel: // read whole, as XML, by importXbelFile()
        break;
    }
    return true;
}

} // namespace corvalle
