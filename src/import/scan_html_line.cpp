/*
 * Picks addresses, descriptions and headings out of HTML one line at a time. The scanner carries
 * state from line to line: whether a bookmark file was recognized, the current heading and the
 * stack of open folder lists. Lines must therefore come in file order. In a bookmark file the list
 * tags are applied step by step as the line is read, so each find gets the heading in force at its
 * own position; other HTML just uses the last heading read.
 */
#include "import/scan_html_line.h"

#include "import/anchor_tag.h"
#include "import/html_text.h"
#include "import/text_search.h"

namespace corvalle {

namespace {

// Bounds the heading stack on deeply nested input; lists beyond it are only counted, so that their
// closing tags still match up.
constexpr std::size_t maxFolderDepth = 256;

const QLatin1StringView hrefMarker("href");

// Index of the first of `endings` in `text`, or text.size().
qsizetype cutBefore(QStringView text, std::initializer_list<char16_t> endings)
{
    qsizetype end = text.size();
    // Each search covers only the text before the earliest ending so far. For "a>b<c" with '>' and
    // '<', end goes from 5 to 1 and the '<' is no longer looked for.
    for (const char16_t c : endings)
        if (const qsizetype at = text.first(end).indexOf(QChar(c)); at >= 0)
            end = at;
    return end;
}

// Lets "<dl>" and "<dl compact>" count as list tags but not a longer name such as "<dlx>".
bool isTagNameEnd(QStringView text, qsizetype at)
{
    return at >= text.size() || !text[at].isLetterOrNumber();
}

} // namespace

// The "<DL" and "</DL" tags of a bookmark line, applied in the order of the line: those
// before a find or a heading change before it, the others at the end of the line.
struct HtmlLineScanner::FolderMarks {
    HtmlLineScanner& scanner;
    QStringView text;
    ForwardSearch opens{text, QLatin1StringView("<dl"), ForwardSearch::AnyCase};
    ForwardSearch closes{text, QLatin1StringView("</dl"), ForwardSearch::AnyCase};
    // Tags before this position have been applied already and must not be applied twice.
    qsizetype done = 0;

    // Applies the tags that start before `end`, taking whichever of the next opening and closing
    // tag comes first. Later calls go on from `done`, so `end` should not move backwards within a
    // line.
    void applyBefore(qsizetype end)
    {
        while (true) {
            qsizetype open = opens.from(done);
            while (open >= 0 && !isTagNameEnd(text, open + 3))
                open = opens.from(open + 1);
            qsizetype close = closes.from(done);
            while (close >= 0 && !isTagNameEnd(text, close + 4))
                close = closes.from(close + 1);
            const bool openFirst = open >= 0 && (close < 0 || open < close);
            const qsizetype next = openFirst ? open : close;
            if (next < 0 || next >= end)
                return;
            if (openFirst)
                scanner.openFolderList();
            else
                scanner.closeFolderList();
            // Three characters are enough to keep either tag from matching again.
            done = next + 3;
        }
    }
};

void HtmlLineScanner::scanHtmlLine(QStringView line, const ScanHandlers& handlers)
{
    // Once set, this stays set for the lines that follow. Both markers must stand on the same
    // line.
    if (!bookmarkFile_ && indexOfAscii(line, QLatin1StringView("<!doctype")) >= 0 &&
        indexOfAscii(line, QLatin1StringView("-bookmark")) >= 0)
        bookmarkFile_ = true;

    QStringView work = line;
    const QStringView trimmed = leftTrimmed(line);
    if (bookmarkFile_ && startsWithAscii(trimmed, QLatin1StringView("<dd>"))) {
        const QStringView text = trimmed.sliced(4);
        const qsizetype br = text.indexOf(QLatin1StringView("<BR>"));
        if (handlers.describesPrevious)
            handlers.describesPrevious(
                htmlFieldText(br < 0 ? text : text.first(br), findSiteInfoWidth));
        // A description line ends here: anchors and list tags on it are not read.
        return;
    }
    // A separator is written with the next item on its line: that item is read from its <DT>.
    if (startsWithAscii(trimmed, QLatin1StringView("<hr>")))
        if (const qsizetype dt = indexOfAscii(trimmed, QLatin1StringView("<dt>")); dt >= 0)
            work = trimmed.sliced(dt);

    if (bookmarkFile_) {
        FolderMarks marks{*this, work};
        if (!readFolderHeading(work, marks))
            scanAnchors(work, &marks, handlers.found);
        // Takes the tags left after the last find or heading, so the next line starts at the right
        // depth.
        marks.applyBefore(work.size());
    } else {
        readOtherHeading(work);
        scanAnchors(work, nullptr, handlers.found);
    }
}

// Returns true when the line gave a folder heading, and its anchors are then not scanned. On false
// nothing has changed and the caller looks for anchors instead.
bool HtmlLineScanner::readFolderHeading(QStringView work, FolderMarks& marks)
{
    if (!startsWithAscii(leftTrimmed(work), QLatin1StringView("<dt>")) ||
        indexOfAscii(work, QLatin1StringView("<h3")) < 0)
        return false;
    // Looks for the end of a tag whose last attribute is quoted: <DT><H3 ADD_DATE="1">News</H3>
    // gives "News". A plain <H3> has no such pair.
    const qsizetype pair = work.indexOf(QLatin1StringView("\">"));
    if (pair < 0)
        return false;
    // Must come before heading_ is set, because closing a list overwrites heading_.
    marks.applyBefore(pair);
    const QStringView text = work.sliced(pair + 2);
    heading_ = htmlFieldText(text.first(cutBefore(text, {u'>', u'<'})), findHeadingWidth);
    return true;
}

void HtmlLineScanner::readOtherHeading(QStringView& work)
{
    // Matches any tag whose name begins with h, not only h1 to h6. The tag counts only when it
    // stands before the first "href".
    const qsizetype h = indexOfAscii(work, QLatin1StringView("<h"));
    const qsizetype r = indexOfAscii(work, hrefMarker);
    if (h < 0 || (r >= 0 && r < h))
        return;
    const qsizetype gt = work.indexOf(u'>', h);
    if (gt < 0)
        return;
    // The caller's view moves past the tag, so the anchor scan starts at the heading text.
    work = work.sliced(gt + 1);
    heading_ = htmlFieldText(work.first(cutBefore(work, {u'<'})), findHeadingWidth);
}

void HtmlLineScanner::scanAnchors(QStringView work, FolderMarks* marks, const FindHandler& found)
{
    ForwardSearch hrefs(work, hrefMarker, ForwardSearch::AnyCase);
    ForwardSearch anchorEnds(work, QLatin1StringView("</a>"), ForwardSearch::AnyCase);
    qsizetype at = 0;
    for (qsizetype r; (r = hrefs.from(at)) >= 0;) {
        const HrefValue href = readHrefValue(work, r + hrefMarker.size());
        // The word "href" can also occur in ordinary text; the search then resumes just behind it.
        if (!href.isAttribute) {
            at = r + hrefMarker.size();
            continue;
        }
        ScanFind find;
        find.address = htmlFieldText(href.value, findAddressWidth);
        if (!acceptableHtmlAddress(find.address)) {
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
            at = end + 4;
        } else {
            find.description = htmlFieldText(work.sliced(tagEnd), findDescriptionWidth);
            at = tagEnd;
        }
        // Brings heading_ up to the folder this anchor stands in, so it has to run before heading_
        // is copied.
        if (marks)
            marks->applyBefore(r);
        find.heading = heading_;
        if (found)
            found(find);
    }
}

// The heading read just before a list names that list, so it is saved as the list's own.
void HtmlLineScanner::openFolderList()
{
    if (openLists_.size() < maxFolderDepth)
        openLists_.push_back(heading_);
    else
        ++uncountedLists_;
}

// Returns to the heading of the enclosing list. With "Web" and "News" open, one closing tag gives
// "Web" and the next gives a blank heading; a surplus one leaves it blank.
void HtmlLineScanner::closeFolderList()
{
    // The uncounted lists are the innermost, so they close first and the stack stays as it is.
    if (uncountedLists_ > 0) {
        --uncountedLists_;
        return;
    }
    if (!openLists_.empty())
        openLists_.pop_back();
    heading_ = openLists_.empty() ? QString() : openLists_.back();
}

} // namespace corvalle
