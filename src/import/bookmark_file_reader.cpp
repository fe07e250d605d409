#include "import/bookmark_file_reader.h"

#include <optional>

#include "import/anchor_tag.h"
#include "import/html_text.h"
#include "import/text_search.h"

namespace corvalle {

namespace {

constexpr std::size_t maxFolderDepth = 256;
// An element still open after this much text is junk: it is passed over and the text after
// its "<" is read again, once, so the memory held stays bounded.
constexpr qsizetype maxElementChars = 4 * 1024 * 1024;
// Room for the longest tag name looked at ("!--" and "dl" need fewer).
constexpr qsizetype longestName = 3;

enum class Tag {
    Anchor,
    AnchorEnd,
    Folder,
    List,
    ListEnd,
    Item,
    Description,
    Rule,
    Comment,
    Other
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'!' || c == u'-';
}

// The tag whose "<" is at `lt`; none when the text ends inside its name.
std::optional<Tag> tagAt(QStringView text, qsizetype lt, bool atEnd)
{
    qsizetype at = lt + 1;
    const bool end = at < text.size() && text[at] == u'/';
    at += end;
    const qsizetype nameStart = at;
    if (text.sliced(nameStart).startsWith(QLatin1StringView("!--")))
        return Tag::Comment;
    while (at < text.size() && at - nameStart <= longestName && isNameChar(text[at]))
        ++at;
    if (at == text.size() && !atEnd)
        return std::nullopt;
    const QStringView name = text.sliced(nameStart, at - nameStart);
    auto is = [name](QLatin1StringView wanted) {
        return name.size() == wanted.size() && startsWithAscii(name, wanted);
    };
    if (is(QLatin1StringView("a")))
        return end ? Tag::AnchorEnd : Tag::Anchor;
    if (end)
        return is(QLatin1StringView("dl")) ? Tag::ListEnd : Tag::Other;
    if (is(QLatin1StringView("h3")))
        return Tag::Folder;
    if (is(QLatin1StringView("dl")))
        return Tag::List;
    if (is(QLatin1StringView("dt")))
        return Tag::Item;
    if (is(QLatin1StringView("dd")))
        return Tag::Description;
    if (is(QLatin1StringView("hr")))
        return Tag::Rule;
    return Tag::Other;
}

// A tag that starts another item: an anchor open before it does not close.
bool startsItem(Tag tag)
{
    return tag != Tag::Other && tag != Tag::AnchorEnd && tag != Tag::Comment;
}

// Whether the quote at `at` opens an attribute value (it follows "=", blanks aside).
bool opensValue(QStringView text, qsizetype at)
{
    qsizetype before = at - 1;
    while (before >= 0 && isBlankChar(text[before]))
        --before;
    return before >= 0 && text[before] == u'=';
}

} // namespace

void BookmarkFileReader::read(QStringView piece, bool lineEnds, const ScanHandlers& handlers)
{
    text_.append(piece);
    if (lineEnds)
        text_.append(u'\n');
    scan(false, handlers);
}

void BookmarkFileReader::finish(const ScanHandlers& handlers)
{
    scan(true, handlers);
    text_.clear();
    at_ = start_ = 0;
    state_ = State::Outside;
}

void BookmarkFileReader::scan(bool atEnd, const ScanHandlers& handlers)
{
    while (true) {
        // The next "<": every element ends at one, and text outside elements is passed over.
        const bool looksForTag = state_ == State::Outside || state_ == State::AnchorText ||
                                 state_ == State::AnchorAfter || state_ == State::Heading ||
                                 state_ == State::Description;
        const qsizetype lt = looksForTag ? text_.indexOf(u'<', at_) : -1;
        switch (state_) {
        case State::Outside:
            if (lt < 0) {
                at_ = text_.size();
                break;
            }
            if (!startElement(lt, atEnd)) {
                at_ = lt;
                break;
            }
            continue;
        case State::AnchorTag:
            if (anchorTagEnd())
                continue;
            break;
        case State::AnchorText: {
            if (lt < 0) {
                at_ = text_.size();
                break;
            }
            const std::optional<Tag> tag = tagAt(text_, lt, atEnd);
            if (!tag) {
                at_ = lt;
                break;
            }
            if (*tag == Tag::AnchorEnd) {
                textEnd_ = lt;
                const qsizetype gt = text_.indexOf(u'>', lt);
                at_ = gt < 0 ? text_.size() : gt + 1;
                state_ = State::AnchorAfter;
            } else if (startsItem(*tag)) { // an anchor that does not close
                afterAnchor_ = false;
                at_ = lt;
                state_ = State::Outside;
            } else {
                at_ = lt + 1; // markup inside the anchor's text
            }
            continue;
        }
        case State::AnchorAfter:
        case State::Heading:
        case State::Description: {
            // A bookmark's site information ends with its line too; a folder's name and a
            // description run on over line breaks.
            qsizetype end = lt;
            const QStringView upToTag = QStringView(text_).first(lt < 0 ? text_.size() : lt);
            if (const qsizetype lf =
                    state_ != State::AnchorAfter ? -1 : upToTag.indexOf(u'\n', at_);
                lf >= 0)
                end = lf;
            if (end < 0 && !atEnd) {
                at_ = text_.size();
                break;
            }
            {
                if (end < 0)
                    end = text_.size();
                if (state_ == State::AnchorAfter)
                    reportAnchor(end, handlers);
                else if (state_ == State::Heading)
                    heading_ = fieldText(textStart_, end, findHeadingWidth);
                else if (afterAnchor_ && handlers.describesPrevious)
                    handlers.describesPrevious(fieldText(textStart_, end, findCommentsWidth));
                afterAnchor_ = state_ == State::AnchorAfter;
                at_ = end;
                state_ = State::Outside;
            }
            continue;
        }
        case State::HeadingTag:
        case State::DescriptionTag: {
            // The text starts after the start tag's ">".
            const qsizetype gt = text_.indexOf(u'>', at_);
            if (gt < 0) {
                at_ = text_.size();
                break;
            }
            textStart_ = at_ = gt + 1;
            state_ = state_ == State::HeadingTag ? State::Heading : State::Description;
            continue;
        }
        case State::Comment: {
            const qsizetype close = text_.indexOf(QLatin1StringView("-->"), at_);
            if (close < 0) {
                at_ = qMax(at_, text_.size() - 2);
                break;
            }
            at_ = close + 3;
            state_ = State::Outside;
            continue;
        }
        }
        // The piece is read through: an element left open waits for the next one, unless it
        // has grown beyond reason, when its "<" is passed over and the rest read again.
        if (state_ != State::Outside && (atEnd || text_.size() - start_ > maxElementChars)) {
            if (atEnd)
                return;
            at_ = start_ + 1;
            state_ = State::Outside;
            afterAnchor_ = false;
            continue;
        }
        const qsizetype keepFrom = state_ == State::Outside ? at_ : start_;
        text_.remove(0, keepFrom);
        at_ -= keepFrom;
        start_ -= keepFrom;
        textStart_ -= keepFrom;
        textEnd_ -= keepFrom;
        return;
    }
}

bool BookmarkFileReader::startElement(qsizetype lt, bool atEnd)
{
    const std::optional<Tag> tag = tagAt(text_, lt, atEnd);
    if (!tag)
        return false;
    start_ = lt;
    at_ = lt + 1;
    if (startsItem(*tag) && *tag != Tag::Description)
        afterAnchor_ = false;
    switch (*tag) {
    case Tag::Anchor:
        state_ = State::AnchorTag;
        openQuote_ = 0;
        break;
    case Tag::Folder: // its name is the text after the start tag, up to its "</H3>"
        state_ = State::HeadingTag;
        break;
    case Tag::Description:
        state_ = State::DescriptionTag;
        break;
    case Tag::List:
        openFolderList();
        break;
    case Tag::ListEnd:
        closeFolderList();
        break;
    case Tag::Comment:
        at_ = lt + 4;
        state_ = State::Comment;
        break;
    default:
        break;
    }
    return true;
}

// The start tag's ">" outside quoted values, looked for in the text not seen yet.
bool BookmarkFileReader::anchorTagEnd()
{
    while (at_ < text_.size()) {
        if (openQuote_) {
            const qsizetype close = text_.indexOf(QChar(openQuote_), at_);
            if (close < 0) {
                at_ = text_.size();
                return false;
            }
            openQuote_ = 0;
            at_ = close + 1;
            continue;
        }
        qsizetype next = at_;
        while (next < text_.size() && text_[next] != u'>' &&
               !((text_[next] == u'"' || text_[next] == u'\'') && opensValue(text_, next)))
            ++next;
        if (next == text_.size()) {
            at_ = next;
            return false;
        }
        if (text_[next] == u'>') {
            textStart_ = at_ = next + 1;
            state_ = State::AnchorText;
            return true;
        }
        openQuote_ = text_[next].unicode();
        at_ = next + 1;
    }
    return false;
}

void BookmarkFileReader::reportAnchor(qsizetype siteInfoEnd, const ScanHandlers& handlers)
{
    ScanFind find;
    HrefValue href;
    readTagRest(QStringView(text_).sliced(start_, textStart_ - start_), 2, find, &href);
    if (!href.isAttribute || !href.closed)
        return;
    // A line break inside an address is dropped, as browsers drop it.
    QString address = href.value.toString();
    address.removeIf([](QChar c) { return c == u'\n' || c == u'\r'; });
    find.address = htmlFieldText(address, findAddressWidth);
    if (!acceptableHtmlAddress(find.address))
        return;
    find.description = fieldText(textStart_, textEnd_, findDescriptionWidth);
    const qsizetype gt = text_.indexOf(u'>', textEnd_);
    const qsizetype afterEnd = gt < 0 || gt >= siteInfoEnd ? siteInfoEnd : gt + 1;
    const QString after = fieldText(afterEnd, siteInfoEnd, findSiteInfoWidth);
    if (!after.startsWith(u'<'))
        find.siteInfo = after;
    find.heading = heading_;
    if (handlers.found)
        handlers.found(find);
}

QString BookmarkFileReader::fieldText(qsizetype from, qsizetype to, int width) const
{
    // Line breaks inside a text are blanks; enough of it is taken to fill the field.
    const QStringView whole = leftTrimmed(QStringView(text_).sliced(from, to - from));
    QString raw = whole.first(qMin(whole.size(), 10 * qsizetype(width) + 16)).toString();
    raw.replace(u'\r', u' ').replace(u'\n', u' ');
    return htmlFieldText(QStringView(raw).trimmed(), width);
}

void BookmarkFileReader::openFolderList()
{
    if (openLists_.size() < maxFolderDepth)
        openLists_.push_back(heading_);
    else
        ++uncountedLists_;
}

void BookmarkFileReader::closeFolderList()
{
    if (uncountedLists_ > 0) {
        --uncountedLists_;
        return;
    }
    if (!openLists_.empty())
        openLists_.pop_back();
    heading_ = openLists_.empty() ? QString() : openLists_.back();
}

} // namespace corvalle
