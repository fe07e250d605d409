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
// file name cut before its first ".url" as the description (a desktop link's own name, else
// its file name without ".desktop"), and the full path.
ScanFind favoritesFind(const QString& folder, const ShortcutEntry& entry);

// What was imported, and what the listing passed over (relative paths).
struct FavoritesImportOutcome {
    ImportOutcome import;
    QStringList unreadable;        // shortcut files that could not be read
    QStringList linkedFolders;     // links to folders, not followed
    QStringList unreadableFolders; // folders that could not be listed
    QStringList tooLarge;          // files too large to be shortcuts
};

// The import of a listed tree, a few entries at a time in path order, by the request's
// category method: the shortcuts of each step are stored and committed together, files
// without an address passed over. `request.fileName` is not used.
class FavoritesImport {
public:
    // Refused (isReady() false, its message shown) as a FindsImport is.
    FavoritesImport(ShortcutListing listing, const ImportRequest& request,
                    const ImportHooks& hooks = {});

    bool isReady() const { return import_.isReady(); }
    const ShortcutListing& listing() const { return listing_; }
    // The entries handled so far.
    std::size_t position() const { return position_; }
    // Handles up to `count` more entries; false once the last one is handled or the run has
    // stopped.
    bool step(std::size_t count);
    FavoritesImportOutcome outcome() const;

private:
    const ShortcutListing listing_;
    FindsImport import_;
    std::size_t position_ = 0;
};

// Lists the tree and imports it in one step, committing every `request.batchRows` rows.
FavoritesImportOutcome importFavorites(const QString& folder, const ImportRequest& request,
                                       const ImportHooks& hooks = {});

// "12 bookmark(s) imported.", with the files and folders that could not be read and the
// folder links that were not followed named after it.
QString favoritesCompletionMessage(const FavoritesImportOutcome& outcome);

} // namespace corvalle
