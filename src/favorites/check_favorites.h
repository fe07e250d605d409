#pragma once

#include <atomic>
#include <vector>

#include "favorites/list_shortcuts.h"
#include "linkcheck/batch_check.h"

// The link check of the Favorites tree from the command line: every shortcut's address
// fetched by the batch check, nothing written to the store or to the shortcut files.
namespace corvalle {

struct InvalidShortcut {
    ShortcutEntry entry;
    QString reason;
};

struct FavoritesCheck {
    ShortcutListing listing;
    BatchSummary summary;
    // In path order: the shortcuts whose address failed, and the files with no address.
    std::vector<InvalidShortcut> invalid;
};

// Lists the tree and checks its addresses in a scratch store of their own by the rule of the
// Validating URLs window: every address its link test fetches is fetched, a final HTTP
// status of 400 or more fails, and an address of another scheme fails untried.
FavoritesCheck checkFavorites(const QString& folder, const BatchOptions& options,
                              const std::atomic<bool>& stop, const BatchProgress& progress = {});

} // namespace corvalle
