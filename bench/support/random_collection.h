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

// A data folder in the cache folder holding the import of cachedRandomBookmarkFile(count) into
// an empty store (owner password blank), made when missing; an empty string when it could not
// be made.
QString cachedRandomStore(int count);

// The bytes this process has written to storage so far (the kernel's count, page cache
// write-back included), or -1 where the kernel does not tell.
qint64 bytesWritten();

} // namespace corvalle
