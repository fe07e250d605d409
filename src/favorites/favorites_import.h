#pragma once

#include <QString>

#include "favorites/list_shortcuts.h"
#include "import/import_file.h"
#include "import/scan_find.h"

// The import of the Favorites tree into the locations: each shortcut filed under the
// folders it sits in.
namespace corvalle {

// The category of a shortcut directly in the Favorites folder.
inline constexpr const char* favoritesRootCategory = "Internet Explorer";

// What one entry (a relative path) gives: the category from its folders ("Links/Tools"
// gives "Links: Tools"; a category of 15 characters or more takes no further folder), the
// file name cut before its first ".url" as the description, and the full path.
ScanFind favoritesFind(const QString& folder, const ShortcutEntry& entry);

struct FavoritesImportOutcome {
    ImportOutcome import;
    QStringList unreadable; // relative paths of shortcut files that could not be read
};

// Lists the tree and stores its shortcuts by the request's category method, committing every
// `request.batchRows` rows (a window that shows the entries as they go commits each of its
// steps); files without an address are passed over. `request.fileName` is not used.
FavoritesImportOutcome importFavorites(const QString& folder, ImportRequest request,
                                       const ImportHooks& hooks = {});

// "12 bookmark(s) imported.", with the files that could not be read named after it.
QString favoritesCompletionMessage(const FavoritesImportOutcome& outcome);

} // namespace corvalle
