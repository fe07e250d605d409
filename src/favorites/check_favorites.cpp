#include "favorites/check_favorites.h"

#include <QHash>
#include <QTemporaryDir>

#include "data/address_key.h"
#include "data/store.h"

namespace corvalle {

FavoritesCheck checkFavorites(const QString& folder, const BatchOptions& options,
                              const std::atomic<bool>& stop, const BatchProgress& progress)
{
    FavoritesCheck check;
    check.listing = listFavorites(folder);

    // The batch check works on a locations table: a scratch one holds the addresses, each
    // once, so that the real store is left alone.
    QTemporaryDir scratchFolder;
    DataStore scratch(scratchFolder.path());
    if (!scratchFolder.isValid() || !scratch.openAll()) {
        check.summary.unwritable = true;
        check.summary.saveError = QStringLiteral("no scratch store could be made");
        return check;
    }
    CategoryRecord category;
    category.category = QStringLiteral("Favorites");
    scratch.categories.add(category);
    scratch.locations.stream();
    for (const ShortcutEntry& entry : check.listing.entries) {
        if (!isLinkTestAddress(entry.address))
            continue;
        LocationRecord location;
        location.location = entry.address;
        location.category = category.category;
        scratch.locations.add(location); // a second shortcut to one address is refused
    }
    scratch.locations.flush();

    // The rule of the Validating URLs window: what its link test fetches is fetched, and a
    // final error status fails.
    BatchOptions favoritesOptions = options;
    favoritesOptions.everyFetchable = true;
    favoritesOptions.failErrorStatus = true;
    check.summary = runBatchCheck(scratch.locations, favoritesOptions, stop, progress);
    QHash<QString, QString> failed;
    for (const BatchFailure& failure : check.summary.failures)
        failed.insert(addressKey(failure.address), failure.reason);
    for (const ShortcutEntry& entry : check.listing.entries) {
        if (entry.address.trimmed().isEmpty())
            check.invalid.push_back({entry, QStringLiteral("no address")});
        else if (!isLinkTestAddress(entry.address))
            check.invalid.push_back({entry, QStringLiteral("unsupported protocol")});
        else if (const auto found =
                     failed.constFind(addressKey(cutToWidth(entry.address, addressWidth)));
                 found != failed.cend())
            check.invalid.push_back({entry, *found});
    }
    return check;
}

} // namespace corvalle
