#include "export/html_escape.h"

namespace corvalle {
namespace {

QString escaped(const QString& text, bool quotes)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += quotes ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString escapeHtmlText(const QString& text)
{
    return escaped(text, false);
}

QString escapeHtmlAttribute(const QString& text)
{
    return escaped(text, true);
}

} // namespace corvalle
