#include "cli/cli_output.h"

namespace corvalle {
namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

QString hexEscape(char16_t c, const char* prefix, int digits)
{
    return QLatin1String(prefix) +
           QStringLiteral("%1").arg(int(c), digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString terminalText(const QString& text)
{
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
            out += isControl(c.unicode()) ? hexEscape(c.unicode(), "\\x", 2) : QString(c);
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
    for (const QString& f : fields)
        escaped << terminalText(f);
    return escaped.join(QLatin1Char('\t'));
}

void writeJson(QTextStream& out, const QJsonDocument& document)
{
    // JSON escapes the characters below the blank itself; DEL and the C1 controls it keeps.
    const QString json = QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    QString safe;
    safe.reserve(json.size());
    for (const QChar c : json)
        safe += isControl(c.unicode()) && c != QLatin1Char('\n') ? hexEscape(c.unicode(), "\\u", 4)
                                                                 : QString(c);
    out << safe;
}

} // namespace corvalle
