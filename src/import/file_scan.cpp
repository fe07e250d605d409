#include "import/file_scan.h"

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
    const auto* data = reinterpret_cast<const char16_t*>(line.utf16());
    qsizetype controls = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t u = data[i];
        controls += u < 0x20 ? (~textControls >> u) & 1 : u == 0x7F;
    }
    return controls * 32 > line.size();
}

FileScan::FileScan(QIODevice& device, ImportKind kind)
    : kind_(kind)
    , reader_(device)
{
}

bool FileScan::scanNextLine(const HtmlLineHandlers& handlers)
{
    if (stoppedAtBinary_)
        return false;
    if (!reader_.readLine(line_)) {
        if (kind_ == ImportKind::CommaDelimited)
            commaDelimited_.finish(handlers.found);
        return false;
    }
    if (isBinaryLine(line_)) {
        stoppedAtBinary_ = ++binaryLines_ >= minBinaryLines && binaryLines_ > textLines_;
        return !stoppedAtBinary_;
    }
    ++textLines_;
    switch (kind_) {
    case ImportKind::Html:
        html_.scanHtmlLine(line_, handlers);
        break;
    case ImportKind::CommaDelimited:
        commaDelimited_.scanLine(line_, handlers.found);
        break;
    case ImportKind::Text:
        scanTextLine(line_, handlers.found);
        break;
    }
    return true;
}

} // namespace corvalle
