#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include "import/scan_find.h"

// XBEL 1.0, the bookmark file that browsers' bookmark sync keeps on a WebDAV folder: nested
// folders of bookmarks, each item with an integer id unique in the file, and a comment that
// carries the highest id given so far.
namespace corvalle {

struct XbelBookmark {
    qint64 id = 0;
    QString href;
    QString title;
    QStringList folders; // the titles of the folders it is in, outermost first

    friend bool operator==(const XbelBookmark&, const XbelBookmark&) = default;
};

struct XbelFolder {
    qint64 id = 0;
    QStringList path; // its own title last

    friend bool operator==(const XbelFolder&, const XbelFolder&) = default;
};

// An item of another client's that the collection has no place for, kept in the file as it
// came: a separator, or a bookmark without an address. It stands after the bookmark `afterId`
// of its folder (0: at the folder's start), or at the folder's end once that one is gone.
struct XbelKeptItem {
    bool separator = false;
    qint64 id = 0; // a bookmark's; a separator has none
    QString title;
    QStringList folders;
    qint64 afterId = 0;

    friend bool operator==(const XbelKeptItem&, const XbelKeptItem&) = default;
};

struct XbelDocument {
    std::vector<XbelFolder> folders;     // in file order, each before what it holds
    std::vector<XbelBookmark> bookmarks; // in file order
    std::vector<XbelKeptItem> kept;      // in file order
    qint64 highestId = 0;                // at least every id in the file

    // An id above every one given so far, which is then taken.
    qint64 takeId() { return ++highestId; }
};

// Reads `xml`; blank bookmarks are dropped, missing or repeated ids are given new ones above
// the highest. On failure `problem` says what is wrong and where.
std::optional<XbelDocument> readXbel(const QByteArray& xml, QString* problem);

// The file as the sync extension writes it: declaration, DOCTYPE, the highestId comment, then
// the folders and bookmarks nested, two blanks an indent.
QByteArray writeXbel(const XbelDocument& document);

// The bookmarks of an XBEL file as an import's finds, each under its folders joined as the
// Favorites import joins them (blank for a bookmark in no folder). None, with the reason,
// for a file that is no XBEL file or is larger than an XBEL file gets.
std::optional<std::vector<ScanFind>> readXbelFinds(QIODevice& file, QString* problem);

} // namespace corvalle
