#pragma once

#include <QString>

// Where the file dialogs open: in the folder last used for that kind of file, else the
// user's home folder, never the data or config folder. Kept in CORVAL.INI [Folders], one
// entry per kind ("Export", "Import", "OldDatabase", "Report", "List", "Backup").
namespace corvalle {

// The folder a dialog for `kind` opens in.
QString userFolder(const QString& kind);

// Remembers the folder of `chosen` (a file, or a folder for a backup) for `kind`.
void rememberUserFolder(const QString& kind, const QString& chosen, bool chosenIsFolder = false);

// `typed` as a path: "~" and "~/..." in the home folder, a relative name in `folder`, an
// absolute one as it is.
QString resolveInFolder(const QString& typed, const QString& folder);

} // namespace corvalle
