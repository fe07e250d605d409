#include "cli/cli_output.h"

#include <algorithm>

namespace corvalle {
namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

QString hexEscape(char16_t c, const char* prefix, int digits)
{
    // Only the digits are put in upper case, not the prefix: 0x1b with two digits becomes \x1B.
    return QLatin1String(prefix) +
           QStringLiteral("%1").arg(int(c), digits, 16, QLatin1Char('0')).toUpper();
}

// JSON escapes the characters below the blank itself; DEL and the C1 controls it keeps.
QString withoutControls(const QByteArray& json)
{
    const QString text = QString::fromUtf8(json);
    const auto needsEscape = [](QChar c) { return isControl(c.unicode()) && c != u'\n'; };
    // Most documents hold none: they are passed on without a copy.
    const auto first = std::find_if(text.begin(), text.end(), needsEscape);
    if (first == text.end())
        return text;
    QString safe;
    safe.reserve(text.size() + 16);
    safe.append(text.constData(), first - text.begin());
    for (auto c = first; c != text.end(); ++c) {
        if (needsEscape(*c))
            safe += hexEscape(c->unicode(), "\\u", 4);
        else
            safe += *c;
    }
    return safe;
}

} // namespace

QString terminalText(const QString& text)
{
    // Most texts need no escape: they are passed on as they are, without a copy.
    const auto needsEscape = [](QChar c) { return c == u'\\' || isControl(c.unicode()); };
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            if (isControl(c.unicode()))
                out += hexEscape(c.unicode(), "\\x", 2);
            else
                out += c;
        }
    }
    return out;
}

QString terminalLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line = terminalText(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString tsvLine(const QStringList& fields)
{
    QStringList escaped;
    escaped.reserve(fields.size());
    // A tab inside a field becomes \t, so the tabs in the joined line are separators only.
    for (const QString& f : fields)
        escaped << terminalText(f);
    return escaped.join(QLatin1Char('\t'));
}

void writeJson(QTextStream& out, const QJsonDocument& document)
{
    out << withoutControls(document.toJson(QJsonDocument::Indented));
}

JsonListWriter::JsonListWriter(QTextStream& out)
    : out_(out)
{
    out_ << "[\n";
}

void JsonListWriter::append(const QJsonObject& element)
{
    // Indented as an element of the list: every line of the object four blanks further in.
    const QByteArray json = QJsonDocument(element).toJson(QJsonDocument::Indented);
    QByteArray indented;
    indented.reserve(json.size() * 5 / 4 + 8);
    const QByteArrayView rest(json.constData(), json.size() - 1); // without its own line end
    for (qsizetype line = 0; line < rest.size();) {
        const qsizetype end = rest.indexOf('\n', line);
        const qsizetype next = end < 0 ? rest.size() : end + 1;
        indented.append("    ").append(rest.sliced(line, next - line));
        line = next;
    }
    if (!empty_)
        out_ << ",\n";
    out_ << withoutControls(indented);
    empty_ = false;
}

void JsonListWriter::finish()
{
    out_ << (empty_ ? "]\n" : "\n]\n");
}

} // namespace corvalle
