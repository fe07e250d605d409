/*
 * Replaces the characters that have a meaning in markup by entities. One pass over the source text
 * builds the result, so the "&" of an entity just written is not escaped again. Both public
 * functions share that pass and differ only in the double quote.
 */
#include "export/html_escape.h"

#include <algorithm>

namespace corvalle {
namespace {

// Must cover the characters the switch in escaped() replaces: one missing here would pass
// unescaped in a text with no other.
bool needsEscape(QChar c, bool quotes)
{
    return c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
           (quotes && c == QLatin1Char('"'));
}

QString escaped(const QString& text, bool quotes)
{
    // Most texts hold nothing to escape and are passed on without a copy.
    if (std::none_of(text.begin(), text.end(), [&](QChar c) { return needsEscape(c, quotes); }))
        return text;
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
            // Reached with `quotes` false when the text also holds, say, a "<"; the quote then
            // stays as it is.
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
