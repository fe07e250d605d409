#pragma once

#include <QString>

#include "support/kept_store.h"

// Large generated collections whose keys arrive in no order at all, as in real collections:
// random hosts, paths and titles in 10,000 folders. Written once and kept between runs beside
// the other kept collections, since a million bookmarks take a while to generate and import.
namespace corvalle {

inline constexpr int randomFolders = 10'000;

// $CORVALLE_BENCH_DATA, else bench-data under the build folder.
QString benchCacheFolder();

// Writes a browser bookmark export of `count` bookmarks in `folders` folders (two deep): every
// hundredth repeats an address written before it, a quarter have a "<DD>" description, a fifth
// tags. False when the file could not be written.
bool writeRandomBookmarkFile(const QString& fileName, int count, int folders = randomFolders);

// The export of `count` random bookmarks in the cache folder, written when missing.
QString cachedRandomBookmarkFile(int count);

// The path of a folder named `name` in the cache folder, and whether its content is complete
// (marked so by markComplete() after it was made).
QString cachedPath(const QString& name);
bool isComplete(const QString& path);
bool markComplete(const QString& path);

// The bytes this process has written to storage so far (the kernel's count, page cache
// write-back included), or -1 where the kernel does not tell.
qint64 bytesWritten();

} // namespace corvalle
