#pragma once

#include <QString>

// The data folder and the backups are the user's alone: folders 0700, files 0600, whatever
// the umask, so that no other local account can copy the data file.
namespace corvalle {

// Makes `folder` with any missing folders above it, each new one private; the folder itself
// is made private when it existed. False when it could not be made.
bool makePrivateFolder(const QString& folder);

// Makes `folder`, every folder inside it and every file in them private.
void makePrivateFiles(const QString& folder);

// Narrows the file at `path` to 0600 when it is open to others.
void makePrivateFile(const QString& path);

} // namespace corvalle
