#include "import/anchor_tag.h"

#include "import/html_text.h"
#include "import/text_search.h"

namespace corvalle {

namespace {

constexpr int tagsWidth = 1000;

qsizetype skipBlanks(QStringView text, qsizetype at)
{
    while (at < text.size() && isBlankChar(text[at]))
        ++at;
    return at;
}

bool endsBareValue(QChar c)
{
    return isBlankChar(c) || c == u'>';
}

qsizetype bareValueEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && !endsBareValue(text[at]))
        ++at;
    return at;
}

struct Value {
    QStringView text;
    qsizetype after = 0;
    bool closed = true;
};

// The attribute value that starts at `at` (just after "=" and its blanks).
Value valueAt(QStringView text, qsizetype at)
{
    if (at < text.size() && (text[at] == u'"' || text[at] == u'\'')) {
        const qsizetype close = text.indexOf(text[at], at + 1);
        if (close >= 0)
            return {text.sliced(at + 1, close - at - 1), close + 1};
        const qsizetype end = bareValueEnd(text, at + 1);
        return {text.sliced(at + 1, end - at - 1), end, false};
    }
    const qsizetype end = bareValueEnd(text, at);
    return {text.sliced(at, end - at), end};
}

void keepBookmarkAttribute(QStringView name, QStringView value, ScanFind& find)
{
    auto is = [name](QLatin1StringView wanted) {
        return name.size() == wanted.size() && startsWithAscii(name, wanted);
    };
    // The lengths are compared as well, so "tagset" does not pass for "tags". A date that is no
    // number is stored as 0.
    if (is(QLatin1StringView("tags")))
        find.tags = htmlFieldText(value, tagsWidth);
    else if (is(QLatin1StringView("shortcuturl")))
        find.shortcut = htmlFieldText(value, findHeadingWidth);
    else if (is(QLatin1StringView("add_date")))
        find.addDate = value.trimmed().toLongLong();
}

} // namespace

HrefValue readHrefValue(QStringView text, qsizetype afterName)
{
    qsizetype at = skipBlanks(text, afterName);
    if (at >= text.size() || text[at] != u'=')
        return {};
    const Value value = valueAt(text, skipBlanks(text, at + 1));
    return {true, value.text, value.after, value.closed};
}

qsizetype readTagRest(QStringView text, qsizetype from, ScanFind& find, HrefValue* href)
{
    qsizetype at = from;
    while (true) {
        at = skipBlanks(text, at);
        if (at >= text.size())
            return text.size();
        const QChar c = text[at];
        if (c == u'>')
            return at + 1;
        if (c == u'"' || c == u'\'') { // stray quoted text: passed over whole
            at = valueAt(text, at).after;
            continue;
        }
        const qsizetype nameStart = at;
        while (at < text.size() && !endsBareValue(text[at]) && text[at] != u'=')
            ++at;
        const QStringView name = text.sliced(nameStart, at - nameStart);
        if (name.isEmpty()) { // a lone "=": passed over
            ++at;
            continue;
        }
        const qsizetype equals = skipBlanks(text, at);
        if (equals < text.size() && text[equals] == u'=') {
            const Value value = valueAt(text, skipBlanks(text, equals + 1));
            if (href && !href->isAttribute && name.size() == 4 &&
                startsWithAscii(name, QLatin1StringView("href")))
                *href = {true, value.text, value.after, value.closed};
            else
                keepBookmarkAttribute(name, value.text, find);
            at = value.after;
        }
    }
}

} // namespace corvalle
