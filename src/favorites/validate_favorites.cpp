#include "favorites/validate_favorites.h"

namespace corvalle {

FavoritesValidation::FavoritesValidation(std::vector<ShortcutEntry> entries)
    : entries_(std::move(entries))
    , untested_(entries_.size())
{
}

std::optional<std::size_t> FavoritesValidation::next() const
{
    if (cancelled_ || untested_ == 0)
        return std::nullopt;
    return untested_ - 1;
}

FavoritesValidation::Outcome FavoritesValidation::take(LinkTestResult result,
                                                       const HttpFetch& fetched)
{
    result = failingErrorStatus(result, fetched);
    if (!next() || result == LinkCancelled) {
        cancelled_ = true;
        return Outcome::Ended;
    }
    --untested_;
    if (result == LinkFailed)
        return Outcome::Kept;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(untested_));
    return Outcome::Removed;
}

} // namespace corvalle
