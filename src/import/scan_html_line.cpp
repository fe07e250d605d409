/*
 * Turns the lines of an HTML document into finds, one per accepted anchor. The scanner keeps state
 * from line to line: the current heading, and whether the document has shown itself to be a
 * bookmark file. Until then each line first updates the heading and is then searched for anchors;
 * afterwards lines go straight to the bookmark reader, which needs finish() at the end of the
 * file.
 */
#include "import/scan_html_line.h"

#include "import/anchor_tag.h"
#include "import/html_text.h"
#include "import/text_search.h"

namespace corvalle {

namespace {

const QLatin1StringView hrefMarker("href");

// Index of the first of `endings` in `text`, or text.size().
qsizetype cutBefore(QStringView text, std::initializer_list<char16_t> endings)
{
    // Each hit shortens `end`, so a later character is looked for only before the earlier one and
    // the smallest index wins.
    qsizetype end = text.size();
    for (const char16_t c : endings)
        if (const qsizetype at = text.first(end).indexOf(QChar(c)); at >= 0)
            end = at;
    return end;
}

} // namespace

void HtmlLineScanner::scanHtmlLine(QStringView line, const ScanHandlers& handlers, bool lineEnds)
{
    // Both words must stand on the same line. The switch is made once and not undone; the heading
    // read so far is handed over, and this same line is the first the bookmark reader gets.
    if (!bookmarkFile_ && indexOfAscii(line, QLatin1StringView("<!doctype")) >= 0 &&
        indexOfAscii(line, QLatin1StringView("-bookmark")) >= 0) {
        bookmarkFile_ = true;
        bookmarks_.setHeading(heading_);
    }
    if (bookmarkFile_) {
        bookmarks_.read(line, lineEnds, handlers);
        return;
    }
    QStringView work = line;
    // A separator is written with the next item on its line: that item is read from its <DT>.
    const QStringView trimmed = leftTrimmed(line);
    if (startsWithAscii(trimmed, QLatin1StringView("<hr>")))
        if (const qsizetype dt = indexOfAscii(trimmed, QLatin1StringView("<dt>")); dt >= 0)
            work = trimmed.sliced(dt);
    readOtherHeading(work);
    scanAnchors(work, handlers.found);
}

void HtmlLineScanner::finish(const ScanHandlers& handlers)
{
    if (bookmarkFile_)
        bookmarks_.finish(handlers);
}

void HtmlLineScanner::readOtherHeading(QStringView& work)
{
    const qsizetype h = indexOfAscii(work, QLatin1StringView("<h"));
    const qsizetype r = indexOfAscii(work, hrefMarker);
    // A heading tag behind the first href is left alone, as it would otherwise name the anchors
    // before it.
    if (h < 0 || (r >= 0 && r < h))
        return;
    const qsizetype gt = work.indexOf(u'>', h);
    if (gt < 0)
        return;
    // `work` is the caller's view: moving it past the tag makes scanAnchors() search only what
    // follows. For "<h3>News</h3>" the heading becomes "News", and it stays for later lines until
    // another "<h" tag replaces it.
    work = work.sliced(gt + 1);
    heading_ = htmlFieldText(work.first(cutBefore(work, {u'<'})), findHeadingWidth);
}

void HtmlLineScanner::scanAnchors(QStringView work, const FindHandler& found)
{
    ForwardSearch hrefs(work, hrefMarker, ForwardSearch::AnyCase);
    ForwardSearch anchorEnds(work, QLatin1StringView("</a>"), ForwardSearch::AnyCase);
    qsizetype at = 0;
    for (qsizetype r; (r = hrefs.from(at)) >= 0;) {
        const HrefValue href = readHrefValue(work, r + hrefMarker.size());
        if (!href.isAttribute) {
            at = r + hrefMarker.size();
            continue;
        }
        ScanFind find;
        find.address = htmlFieldText(href.value, findAddressWidth);
        // A quote that is not closed leaves a cut-off address (a file that ends there).
        if (!href.closed || !acceptableHtmlAddress(find.address)) {
            at = href.afterValue;
            continue;
        }
        const qsizetype tagEnd = readTagRest(work, href.afterValue, find);
        const qsizetype end = anchorEnds.from(tagEnd);
        if (end >= 0) {
            find.description =
                htmlFieldText(work.sliced(tagEnd, end - tagEnd), findDescriptionWidth);
            const QStringView after = leftTrimmed(work.sliced(end + 4));
            if (!after.startsWith(u'<'))
                find.siteInfo = htmlFieldText(after, findSiteInfoWidth);
            // The scan goes on right after the "</a>", so anchors inside the text taken as site
            // information are still reported themselves.
            at = end + 4;
        } else {
            find.description = htmlFieldText(work.sliced(tagEnd), findDescriptionWidth);
            // Without an "</a>" the rest of the line is the description, yet only the tag is
            // stepped over, so a further href on the line is still found.
            at = tagEnd;
        }
        find.heading = heading_;
        if (found)
            found(find);
    }
}

} // namespace corvalle
