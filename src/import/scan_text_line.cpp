/*
 * Finds the addresses in one line of plain text, taking whichever marker comes next in the line.
 * An "a href" marker has its value read as HTML; the others run up to a blank, comma or "<" and
 * then lose closing punctuation. Each find is reported with the rest of the line as its texts, and
 * the search goes on in that rest.
 */
#include "import/scan_text_line.h"

#include <array>

#include "import/anchor_tag.h"
#include "import/html_text.h"
#include "import/text_search.h"

namespace corvalle {

namespace {

const QLatin1StringView anchorMarker("a href");

bool endsAddress(QChar c)
{
    return isBlankChar(c) || c == u',' || c == u'<';
}

// "(see http://a.example/page)." ends its address before ")." but keeps a ")" that closes
// a "(" of the address itself.
qsizetype withoutClosingPunctuation(QStringView address, qsizetype minimum)
{
    // The brackets are counted once: only a ")" taken off changes the counts.
    qsizetype opens = address.count(u'(');
    qsizetype closes = address.count(u')');
    qsizetype end = address.size();
    while (end > minimum) {
        const QChar c = address[end - 1];
        const bool closing = QStringView(u".;:!?'\"").contains(c) || (c == u')' && closes > opens);
        if (!closing)
            break;
        closes -= c == u')';
        --end;
    }
    return end;
}

} // namespace

void scanTextLine(QStringView line, const FindHandler& found)
{
    std::array<ForwardSearch, 7> markers{
        ForwardSearch(line, anchorMarker, ForwardSearch::AnyCase),
        ForwardSearch(line, QLatin1StringView("http://"), ForwardSearch::ExactCase),
        ForwardSearch(line, QLatin1StringView("https://"), ForwardSearch::ExactCase),
        ForwardSearch(line, QLatin1StringView("ftp://"), ForwardSearch::ExactCase),
        ForwardSearch(line, QLatin1StringView("telnet://"), ForwardSearch::ExactCase),
        ForwardSearch(line, QLatin1StringView("news://"), ForwardSearch::ExactCase),
        ForwardSearch(line, QLatin1StringView("gopher://"), ForwardSearch::ExactCase)};
    // The lengths of the markers in the same order; a marker added above needs its length here.
    static constexpr std::array<qsizetype, 7> markerSizes{6, 7, 8, 6, 9, 7, 9};

    qsizetype at = 0;
    while (true) {
        qsizetype start = -1;
        std::size_t which = 0;
        // The marker nearest to `at` wins, whatever its place in the array, so finds come in the
        // order of the line.
        for (std::size_t m = 0; m < markers.size(); ++m)
            if (const qsizetype p = markers[m].from(at); p >= 0 && (start < 0 || p < start)) {
                start = p;
                which = m;
            }
        if (start < 0)
            return;

        ScanFind find;
        qsizetype rest = 0;
        if (which == 0) {
            const HrefValue href = readHrefValue(line, start + anchorMarker.size());
            if (href.isAttribute)
                find.address = htmlFieldText(href.value, findAddressWidth);
            if (!href.isAttribute || !acceptableHtmlAddress(find.address)) {
                // A rejected value is stepped over whole; a marker that is no attribute only by
                // its own length, so an address right behind it is still found.
                at = href.isAttribute ? href.afterValue : start + anchorMarker.size();
                continue;
            }
            rest = readTagRest(line, href.afterValue, find);
        } else {
            qsizetype end = start;
            while (end < line.size() && !endsAddress(line[end]))
                ++end;
            const QStringView address = line.sliced(start, end - start);
            const qsizetype kept = withoutClosingPunctuation(address, markerSizes[which]);
            // Steps over the character that ended the address. Losing the "<" of a tag does no
            // harm, as the anchor marker starts at the "a".
            rest = qMin(end + 1, line.size());
            if (kept <= markerSizes[which]) { // the marker alone is no address
                at = rest;
                continue;
            }
            find.address = plainFieldText(address.first(kept), findAddressWidth);
        }
        const QStringView after = line.sliced(rest);
        find.description = plainFieldText(after, findDescriptionWidth);
        find.siteInfo = plainFieldText(after, findSiteInfoWidth);
        if (found)
            found(find);
        at = rest;
    }
}

} // namespace corvalle
