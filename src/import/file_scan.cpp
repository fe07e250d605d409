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

FileScan::FileScan(QIODevice& device, ImportKind kind)
    : kind_(kind)
    , reader_(device)
{
}

bool FileScan::scanNextLine(const HtmlLineHandlers& handlers)
{
    if (!reader_.readLine(line_)) {
        if (kind_ == ImportKind::CommaDelimited)
            commaDelimited_.finish(handlers.found);
        return false;
    }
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
