#pragma once

#include <optional>
#include <vector>

#include "favorites/list_shortcuts.h"
#include "linkcheck/link_test.h"

namespace corvalle {

// The link test of a listed Favorites tree, one entry at a time from the last to the first:
// only the entries whose test failed stay. Nothing is written anywhere.
class FavoritesValidation {
public:
    explicit FavoritesValidation(std::vector<ShortcutEntry> entries);

    // The untested entries followed by those that failed, in path order.
    const std::vector<ShortcutEntry>& entries() const { return entries_; }
    // The index in entries() of the entry to test next; none once every one has been tested.
    std::optional<std::size_t> next() const;
    enum class Outcome { Kept, Removed, Ended };
    // The result for entries()[*next()] and what its fetch brought: Failed keeps the entry,
    // and so does a final HTTP status of 400 or more (a dead shortcut, whatever its page
    // says); Passed and Unknown remove it; Cancelled ends the validation with every entry
    // left as it is.
    Outcome take(LinkTestResult result, const HttpFetch& fetched);

private:
    std::vector<ShortcutEntry> entries_;
    std::size_t untested_;
    bool cancelled_ = false;
};

} // namespace corvalle
