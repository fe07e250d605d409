#pragma once

#include <QString>

// A browser bookmark export of the sample locations (bench/support), written the way the
// browsers write it: Netscape bookmark format, folders nested three deep, ICON data
// addresses on some anchors, TAGS on others, references in titles.
namespace corvalle {

// Writes `count` bookmarks to `fileName`; false when it could not be written.
bool writeBookmarkFile(const QString& fileName, int count);

// The export of the whole sample, written once per process to a temporary folder.
const QString& bookmarkFile();

// The process's peak resident memory so far, in MB.
double peakMegabytes();

} // namespace corvalle
