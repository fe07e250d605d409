#pragma once

#include <QString>

namespace corvalle {

// Why the user's file `path` cannot be read as one: blank when it is a regular file (or a
// link to one). A named pipe or a device would hold a reader in open() or read() for as long
// as nobody writes to it, so such a path is refused before it is opened.
QString notARegularFile(const QString& path);

} // namespace corvalle
