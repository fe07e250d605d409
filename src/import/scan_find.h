#pragma once

#include <functional>

#include <QString>

#include "data/records.h"

// What the scanners report for every address they pick out of a text. Each text is already
// cut to the width of the field it goes into.
namespace corvalle {

inline constexpr int findAddressWidth = addressWidth; // URL:Location
inline constexpr int findDescriptionWidth = 255;      // URL:Description
inline constexpr int findSiteInfoWidth = 1000;        // URL:SiteInfo
inline constexpr int findHeadingWidth = 50;           // a category
inline constexpr int findCommentsWidth = 1024;        // URL:Comments

struct ScanFind {
    QString address;
    QString description;
    QString siteInfo;
    // The category text the find came with: the folder or heading of an HTML line, the
    // category column of a comma-delimited row, the category of a clipboard find; blank
    // when none applies.
    QString heading;
    // Bookmark attributes, when the anchor carries them: TAGS as written (comma-separated),
    // SHORTCUTURL (the browser's keyword) and ADD_DATE (seconds since 1970, 0 when absent).
    QString tags;
    QString shortcut;
    qint64 addDate = 0;
    qint64 lastVisit = 0;          // the browser's last visit, seconds since 1970; 0 when unknown
    Rating rating = 0;             // the rating column of a comma-delimited row
    bool ratingOutOfRange = false; // that column holds a number outside 0 to 10
    // The file the find was read from, when not the import's own file (a shortcut file).
    QString originalFilename;
};

using FindHandler = std::function<void(const ScanFind&)>;

// What a file's lines give: finds, and, from a bookmark file's "<DD>", the description of
// the bookmark just before it (cut to the width of URL:Comments).
struct ScanHandlers {
    FindHandler found;
    std::function<void(const QString& description)> describesPrevious;
};

} // namespace corvalle
