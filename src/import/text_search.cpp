/*
 * Finds ASCII markers in UTF-16 text without making a folded copy, so that positions and views
 * refer to the text itself. The one-off search and the remembering forward search both look for
 * the marker's first letter in either case, take the nearer candidate and compare the whole marker
 * there. Markers must be given in lower case for letter case to be ignored.
 */
#include "import/text_search.h"

namespace corvalle {

namespace {

constexpr char16_t upperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

bool matchesAt(const char16_t* at, QLatin1StringView needle)
{
    // The caller makes sure that the text holds needle.size() characters from `at`; nothing is
    // checked here. The cast through unsigned char keeps a byte above 127 from turning into a
    // negative value.
    for (qsizetype k = 0; k < needle.size(); ++k) {
        const auto wanted = static_cast<char16_t>(static_cast<unsigned char>(needle[k].toLatin1()));
        if (at[k] != wanted && at[k] != upperAscii(wanted))
            return false;
    }
    return true;
}

} // namespace

qsizetype indexOfAscii(QStringView text, QLatin1StringView needle, qsizetype from)
{
    if (from < 0)
        from = 0;
    // The last index where the needle still fits: 6 for 4 characters in 10. It is negative when
    // the needle is longer than the text, which then ends in -1.
    const qsizetype last = text.size() - needle.size();
    if (needle.isEmpty() || from > last)
        return needle.isEmpty() && from <= text.size() ? from : -1;
    const auto* data = reinterpret_cast<const char16_t*>(text.utf16());
    const auto first = static_cast<char16_t>(static_cast<unsigned char>(needle[0].toLatin1()));
    const char16_t firstUpper = upperAscii(first);
    if (first == firstUpper) {
        // No letter to fold: let the vectorised character search find the candidates.
        for (qsizetype at = text.indexOf(QChar(first), from); at >= 0 && at <= last;
             at = text.indexOf(QChar(first), at + 1))
            if (matchesAt(data + at, needle))
                return at;
        return -1;
    }
    // The next candidate of each letter case, each found by the vectorised search.
    qsizetype lower = text.indexOf(QChar(first), from);
    qsizetype upper = text.indexOf(QChar(firstUpper), from);
    // Only the candidate that failed moves on. For "href" in "Hi href" the candidates are 3 and 0;
    // 0 fails and no other "H" follows, so 3 is tried and matches.
    while (true) {
        const qsizetype at = lower < 0 ? upper : (upper < 0 ? lower : qMin(lower, upper));
        if (at < 0 || at > last)
            return -1;
        if (matchesAt(data + at, needle))
            return at;
        if (at == lower)
            lower = text.indexOf(QChar(first), at + 1);
        else
            upper = text.indexOf(QChar(firstUpper), at + 1);
    }
}

bool startsWithAscii(QStringView text, QLatin1StringView needle)
{
    return text.size() >= needle.size() &&
           matchesAt(reinterpret_cast<const char16_t*>(text.utf16()), needle);
}

QStringView leftTrimmed(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && isBlankChar(text[start]))
        ++start;
    return text.sliced(start);
}

QStringView firstLine(QStringView text)
{
    qsizetype end = text.indexOf(u'\n');
    if (end < 0)
        end = text.size();
    // A carriage return before the line feed ends the line too, so "a\r\nb" gives "a", as does a
    // text broken by carriage returns alone.
    const qsizetype carriageReturn = text.first(end).indexOf(u'\r');
    return text.first(carriageReturn < 0 ? end : carriageReturn);
}

ForwardSearch::ForwardSearch(QStringView text, QLatin1StringView marker, Case letterCase)
    : text_(text)
    , marker_(marker)
    , case_(letterCase)
{
}

qsizetype ForwardSearch::nextOf(qsizetype& place, char16_t letter, qsizetype from) const
{
    // A place of -2 lies below any valid `from`, so the first call searches; -1 is final, and an
    // absent letter case costs one search only.
    if (place != -1 && place < from)
        place = text_.indexOf(QChar(letter), from);
    return place;
}

qsizetype ForwardSearch::from(qsizetype from)
{
    // A marker found at 50 answers every call from up to 50 without a new search. This holds only
    // while `from` does not go down.
    if (found_ == -1 || found_ >= from)
        return found_;
    // An empty marker goes this way too, since it has no first letter for the code below.
    if (case_ == ExactCase || marker_.isEmpty()) {
        found_ = text_.indexOf(marker_, from, Qt::CaseSensitive);
        return found_;
    }
    const auto first = static_cast<char16_t>(static_cast<unsigned char>(marker_[0].toLatin1()));
    const char16_t firstUpper = upperAscii(first);
    // A first character such as "<" has no second case; marking the upper search as absent avoids
    // searching twice for the same character.
    if (first == firstUpper)
        upper_ = -1;
    const qsizetype last = text_.size() - marker_.size();
    const auto* data = reinterpret_cast<const char16_t*>(text_.utf16());
    for (qsizetype start = from;;) {
        const qsizetype lower = nextOf(lower_, first, start);
        const qsizetype upper = nextOf(upper_, firstUpper, start);
        const qsizetype at = lower < 0 ? upper : (upper < 0 ? lower : qMin(lower, upper));
        if (at < 0 || at > last) {
            found_ = -1;
            return found_;
        }
        if (matchesAt(data + at, marker_)) {
            found_ = at;
            return found_;
        }
        start = at + 1;
    }
}

} // namespace corvalle
