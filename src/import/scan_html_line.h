#pragma once

#include <vector>

#include <QString>
#include <QStringView>

#include "import/scan_find.h"

namespace corvalle {

// Reads an HTML document line by line (ScanHtmlLine with the HTML rules of a file import):
// a document type holding "-BOOKMARK" marks a bookmark file for the rest of the file; in a
// bookmark file "<DT><H3 ...>" lines set the heading (the folder) and "</DL>" returns it to
// the enclosing folder's, blank at the top level; elsewhere an "<h...>" tag before the first
// "href" sets it. Every anchor is reported with the heading current at that moment. A
// bookmark file's "<DD>" line gives its text to describesPrevious instead; a line that
// begins with a separator "<HR>" is read from its "<DT>".
class HtmlLineScanner {
public:
    void scanHtmlLine(QStringView line, const ScanHandlers& handlers);

    bool bookmarkFile() const { return bookmarkFile_; }

private:
    struct FolderMarks;

    bool readFolderHeading(QStringView work, FolderMarks& marks);
    void readOtherHeading(QStringView& work);
    void scanAnchors(QStringView work, FolderMarks* marks, const FindHandler& found);
    void openFolderList();
    void closeFolderList();

    bool bookmarkFile_ = false;
    QString heading_;
    // The heading of each open "<DL>" level, outermost first; levels beyond the cap (only
    // junk nests that deep) are counted without their headings.
    std::vector<QString> openLists_;
    int uncountedLists_ = 0;
};

} // namespace corvalle
