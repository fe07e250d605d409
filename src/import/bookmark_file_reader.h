#pragma once

#include <vector>

#include <QString>
#include <QStringView>

#include "import/scan_find.h"

namespace corvalle {

// Reads a bookmark file by its tags, whatever its line breaks: the text is handed over a
// piece at a time and an element that a piece cuts off is finished with the next.
//   <H3 ...>Name     a folder (with or without attributes): the heading of what follows
//   <DL> </DL>       a folder's list: "</DL>" gives back the enclosing folder's heading
//   <A ...>Text</A>  a bookmark, reported with the heading current at its start; an anchor
//                    that does not close (the file ends, or another item starts, first) and
//                    an address whose quote does not close are no bookmark
//   <DD>Text         the description of the bookmark just before it (describesPrevious)
// Line breaks inside a text become blanks; comments are passed over.
class BookmarkFileReader {
public:
    // The next piece of the file; `lineEnds` says a line break follows it.
    void read(QStringView piece, bool lineEnds, const ScanHandlers& handlers);
    // The end of the file: a description still open is given; a cut-off anchor is dropped.
    void finish(const ScanHandlers& handlers);

    // The heading in force, and the one to start with.
    const QString& heading() const { return heading_; }
    void setHeading(const QString& heading) { heading_ = heading; }

private:
    enum class State {
        Outside,
        AnchorTag,
        AnchorText,
        AnchorAfter,
        HeadingTag,
        Heading,
        DescriptionTag,
        Description,
        Comment
    };

    void scan(bool atEnd, const ScanHandlers& handlers);
    // Reads the tag at `lt` (Outside); false when the piece ends inside its name.
    bool startElement(qsizetype lt, bool atEnd);
    bool anchorTagEnd(); // AnchorTag: true once the start tag's ">" is found
    void reportAnchor(qsizetype siteInfoEnd, const ScanHandlers& handlers);
    void openFolderList();
    void closeFolderList();
    QString fieldText(qsizetype from, qsizetype to, int width) const;

    QString text_;        // the text not yet read through
    qsizetype at_ = 0;    // where reading goes on in text_
    qsizetype start_ = 0; // the start of the element being read
    qsizetype textStart_ = 0;
    qsizetype textEnd_ = 0;
    State state_ = State::Outside;
    char16_t openQuote_ = 0;   // the quote an attribute value of the start tag is open in
    bool afterAnchor_ = false; // nothing but text since the last bookmark
    QString heading_;
    // The heading of each open "<DL>" level, outermost first; levels beyond the cap (only
    // junk nests that deep) are counted without their headings.
    std::vector<QString> openLists_;
    int uncountedLists_ = 0;
};

} // namespace corvalle
