#include "import/html_text.h"

#include <algorithm>

#include <cstring>

#include "data/fixed_text.h"
#include "import/text_search.h"

namespace corvalle {

namespace {

struct Reference {
    char32_t code = 0;
    char32_t second = 0;  // a few references stand for two characters
    qsizetype length = 0; // 0 when `text` does not begin with a reference
};

struct NamedReference {
    const char* name;
    char32_t code;
    char32_t second;
};

constexpr NamedReference namedReferences[] = {
#include "import/html_entities.inc"
};

// The longest name of a named reference, without "&" and ";".
constexpr qsizetype longestReferenceName = 32;

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

Reference numericReference(QStringView text)
{
    // text begins with "&#"
    qsizetype at = 2;
    int base = 10;
    if (at < text.size() && (text[at] == u'x' || text[at] == u'X')) {
        base = 16;
        ++at;
    }
    const qsizetype digitsStart = at;
    char32_t code = 0;
    for (int digit; at < text.size() && (digit = digitValue(text[at], base)) >= 0; ++at) {
        code = code * base + digit;
        if (code > 0x10FFFF)
            return {};
    }
    const bool valid = at > digitsStart && at < text.size() && text[at] == u';' && code != 0 &&
                       !(code >= 0xD800 && code <= 0xDFFF);
    return valid ? Reference{code, 0, at + 1} : Reference{};
}

Reference namedReference(QStringView text)
{
    // text begins with "&"; the name runs to ";" over letters and digits.
    qsizetype end = 1;
    while (end < text.size() && end <= longestReferenceName && text[end].unicode() < 0x80 &&
           QChar::isLetterOrNumber(text[end].unicode()))
        ++end;
    if (end == 1 || end >= text.size() || text[end] != u';')
        return {};
    char key[longestReferenceName + 1] = {};
    for (qsizetype i = 1; i < end; ++i)
        key[i - 1] = char(text[i].unicode());
    const auto* found = std::lower_bound(
        std::begin(namedReferences), std::end(namedReferences), key,
        [](const NamedReference& r, const char* k) { return std::strcmp(r.name, k) < 0; });
    if (found == std::end(namedReferences) || std::strcmp(found->name, key) != 0)
        return {};
    // A no-break space is a blank here, as in every field.
    const char32_t code = found->code == 0xA0 ? U' ' : found->code;
    return {code, found->second, end + 1};
}

Reference referenceAt(QStringView text)
{
    if (text.size() > 1 && text[1] == u'#')
        return numericReference(text);
    return namedReference(text);
}

void appendCode(QString& out, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        out.append(QChar(QChar::highSurrogate(code)));
        out.append(QChar(QChar::lowSurrogate(code)));
    } else {
        out.append(QChar(char16_t(code)));
    }
}

} // namespace

QString htmlFieldText(QStringView raw, int width)
{
    // Decoded only as far as the field holds: `wanted` code units hold `width` characters
    // however many of them are pairs, and each reference gives at least one code unit, so
    // the text read is bounded by the field's width, not by the length of what follows.
    const qsizetype wanted = 2 * qsizetype(width);
    QString out;
    out.reserve(qMin(raw.size(), wanted));
    qsizetype at = 0;
    while (at < raw.size() && out.size() < wanted) {
        if (out.isEmpty()) // leading blanks, also those a reference (&nbsp;) stands for
            at += raw.size() - at - leftTrimmed(raw.sliced(at)).size();
        const QStringView window = raw.sliced(at, qMin(raw.size() - at, wanted - out.size()));
        const qsizetype amp = window.indexOf(u'&');
        if (amp < 0) {
            out.append(window);
            at += window.size();
            continue;
        }
        out.append(window.first(amp));
        at += amp;
        const Reference ref = referenceAt(raw.sliced(at));
        if (ref.length == 0) {
            out.append(u'&');
            ++at;
            continue;
        }
        at += ref.length;
        if (out.isEmpty() && ref.second == 0 && ref.code < 0x80 &&
            isBlankChar(QChar(char16_t(ref.code))))
            continue;
        appendCode(out, ref.code);
        if (ref.second)
            appendCode(out, ref.second);
    }
    return cutToWidth(out, width);
}

QString plainFieldText(QStringView raw, int width)
{
    // Two code units per character at most: enough to cut at `width` characters.
    const QStringView trimmed = leftTrimmed(raw);
    return cutToWidth(
        trimmed.first(qMin<qsizetype>(trimmed.size(), 2 * qsizetype(width))).toString(), width);
}

bool acceptableHtmlAddress(const QString& address)
{
    return address.startsWith(u'#') || address.contains(u':') ||
           address.contains(QLatin1StringView("www")) ||
           address.contains(QLatin1StringView(".com"));
}

} // namespace corvalle
