#pragma once

#include <QString>
#include <QStringView>

#include "import/bookmark_file_reader.h"
#include "import/scan_find.h"

namespace corvalle {

// Reads an HTML document line by line (ScanHtmlLine with the HTML rules of a file import):
// a document type holding "-BOOKMARK" marks a bookmark file, which from that line on is read
// by its tags whatever its line breaks (BookmarkFileReader). In other HTML an "<h...>" tag
// before the first "href" of a line sets the heading, and every anchor is reported with the
// heading current at that moment; a line that begins with a separator "<HR>" is read from
// its "<DT>".
class HtmlLineScanner {
public:
    // `lineEnds` is false for a piece of a line cut for its length: a bookmark file's text
    // goes on with the next piece without a break.
    void scanHtmlLine(QStringView line, const ScanHandlers& handlers, bool lineEnds = true);
    // The end of the file: what a bookmark file's last piece left open is settled.
    void finish(const ScanHandlers& handlers);

    bool bookmarkFile() const { return bookmarkFile_; }

private:
    void readOtherHeading(QStringView& work);
    void scanAnchors(QStringView work, const FindHandler& found);

    bool bookmarkFile_ = false;
    QString heading_;
    BookmarkFileReader bookmarks_;
};

} // namespace corvalle
