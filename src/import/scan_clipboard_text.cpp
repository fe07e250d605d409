/*
 * Picks addresses out of a whole text in passes, reporting one find per successful pass through
 * the handler. A pass takes an address from an href value or from a plain marker, then reads the
 * description and site information behind it, and the next pass starts where that one stopped. The
 * forward searches keep their places between passes, so the scan position must never go back.
 */
#include "import/scan_clipboard_text.h"

#include <array>

#include "import/address_end.h"
#include "import/anchor_tag.h"
#include "import/html_text.h"
#include "import/text_search.h"

namespace corvalle {

namespace {

constexpr qsizetype headingWindow = 255;
const QLatin1StringView hrefMarker("href");

// The next blank character of a text read forward only (see ForwardSearch).
class ForwardBlankSearch {
public:
    explicit ForwardBlankSearch(QStringView text)
        : text_(text)
    {
    }
    qsizetype from(qsizetype from)
    {
        // The starting -2 fails both tests, so the first call searches; -1 means no blank is left
        // and ends all searching. A blank found at 40 answers calls from 12 and from 40, and a
        // call from 41 searches again.
        if (found_ == -1 || found_ >= from)
            return found_;
        found_ = -1;
        for (qsizetype at = from; at < text_.size(); ++at)
            if (isBlankChar(text_[at])) {
                found_ = at;
                break;
            }
        return found_;
    }

private:
    QStringView text_;
    qsizetype found_ = -2;
};

// The heading an "<h" tag at `h` gives: an "<h3>"-like tag (">" three places on) or a
// bookmark folder "<H3 ADD_DATE...": the text after its ">" up to the next "<", both within
// 255 characters. Blank when the tag is neither or holds no text.
QString headingAt(QStringView text, qsizetype h)
{
    const QStringView from = text.sliced(h);
    // In "<h3>" the ">" is at index 3, and in "<H3 ADD_DATE" the part from index 3 begins with "
    // ADD" (upper case only). The qMin keeps the slice in range when the text ends right after the
    // "<h".
    const bool headingTag =
        (from.size() > 3 && from[3] == u'>') ||
        from.sliced(qMin<qsizetype>(3, from.size())).startsWith(QLatin1StringView(" ADD"));
    if (!headingTag)
        return {};
    const QStringView window = from.first(qMin(from.size(), headingWindow));
    const qsizetype gt = window.indexOf(u'>');
    if (gt < 0)
        return {};
    // "<h3>News</h3>" has its ">" at 3, which leaves "News</h3>", cut at the "<" to "News". With
    // no "<" inside the window the heading runs to the window's end.
    QStringView heading = window.sliced(gt + 1);
    if (const qsizetype lt = heading.indexOf(u'<'); lt >= 0)
        heading = heading.first(lt);
    // Blanks go before the line is cut, so a heading that starts on the line after its tag is
    // still read.
    return htmlFieldText(firstLine(leftTrimmed(heading)), findHeadingWidth);
}

// The text of a field of `width` characters: up to the end of its line (looked for no
// further than the field can hold), leading blanks dropped.
QStringView lineOf(QStringView text, int width)
{
    // Here the line is cut before the blanks are dropped, so a text that begins with a line break
    // gives nothing instead of the next line. For a width of 255 at most 2550 characters are
    // looked at.
    return leftTrimmed(firstLine(text.first(qMin(text.size(), 10 * qsizetype(width)))));
}

} // namespace

void scanClipboardText(QStringView text, const FindHandler& found)
{
    ForwardSearch hrefs(text, hrefMarker, ForwardSearch::AnyCase);
    ForwardSearch headings(text, QLatin1StringView("<h"), ForwardSearch::AnyCase);
    ForwardSearch anchorEnds(text, QLatin1StringView("</a>"), ForwardSearch::AnyCase);
    ForwardSearch https(text, QLatin1StringView("https://"), ForwardSearch::AnyCase);
    std::array<ForwardSearch, 5> starts{
        ForwardSearch(text, QLatin1StringView("http://"), ForwardSearch::AnyCase),
        ForwardSearch(text, QLatin1StringView("ftp://"), ForwardSearch::AnyCase),
        ForwardSearch(text, QLatin1StringView("telnet://"), ForwardSearch::AnyCase),
        ForwardSearch(text, QLatin1StringView("mailto:"), ForwardSearch::AnyCase),
        ForwardSearch(text, QLatin1StringView("www."), ForwardSearch::AnyCase)};
    ForwardBlankSearch blanks(text);
    ForwardSearch commas(text, QLatin1StringView(","), ForwardSearch::ExactCase);

    qsizetype at = 0;
    while (at <= text.size()) {
        ScanFind find;
        const qsizetype r = hrefs.from(at);
        const qsizetype h = headings.from(at);
        if (h >= 0 && (r < 0 || h < r))
            find.heading = headingAt(text, h);
        if (find.heading.isEmpty())
            find.heading = clipboardCategory;

        // An href anywhere ahead is taken before plain addresses; those standing before it are
        // passed over, since the scan goes on behind it.
        const bool fromHtml = r >= 0;
        qsizetype next = 0; // where the text goes on after the address
        if (fromHtml) {
            const HrefValue href = readHrefValue(text, r + hrefMarker.size());
            if (!href.isAttribute) {
                at = r + hrefMarker.size();
                continue;
            }
            find.address = htmlFieldText(firstLine(href.value), findAddressWidth);
            // A value without a colon, such as "page.html", is a relative link and gives no find;
            // the scan goes on after it.
            if (find.address.isEmpty() || !find.address.contains(u':')) {
                at = href.afterValue;
                continue;
            }
            next = readTagRest(text, href.afterValue, find);
        } else {
            // "http://" and "https://" are one start: the earlier wins; then the others in turn.
            qsizetype start = starts[0].from(at);
            if (const qsizetype secure = https.from(at);
                secure >= 0 && (start < 0 || secure < start))
                start = secure;
            std::size_t which = 0;
            while (start < 0 && ++which < starts.size())
                start = starts[which].from(at);
            if (start < 0)
                return;
            // A comma ends the address only when no blank follows anywhere in the rest of the
            // text.
            qsizetype end = blanks.from(start);
            if (end < 0)
                end = commas.from(start);
            if (end < 0)
                end = text.size();
            static constexpr std::array<qsizetype, 5> startSizes{7, 6, 9, 7, 4};
            QStringView address = text.sliced(start, end - start);
            const qsizetype marker = which == 0 && address.startsWith(u"https", Qt::CaseInsensitive)
                                         ? 8
                                         : startSizes[which];
            address.truncate(addressEnd(address, marker));
            find.address = which == 4
                               ? plainFieldText(QStringLiteral("http://") + address.toString(),
                                                findAddressWidth)
                               : plainFieldText(address, findAddressWidth);
            // Steps over the blank or comma that ended the address, but not past the text when the
            // address ran to its end.
            next = qMin(end + 1, text.size());
        }

        const qsizetype close = anchorEnds.from(next);
        const QStringView description =
            close >= 0 ? text.sliced(next, close - next) : text.sliced(next);
        auto fieldText = fromHtml ? htmlFieldText : plainFieldText;
        find.description =
            fieldText(lineOf(description, findDescriptionWidth), findDescriptionWidth);
        if (close >= 0) {
            const QStringView after = lineOf(text.sliced(close + 4), findSiteInfoWidth);
            if (!after.startsWith(u'<'))
                find.siteInfo = fieldText(after, findSiteInfoWidth);
            // One past the "<" is enough to keep the same "</a>" from being found again for the
            // next find.
            next = close + 1;
        }
        if (found)
            found(find);
        if (next >= text.size())
            return;
        at = next;
    }
}

} // namespace corvalle
