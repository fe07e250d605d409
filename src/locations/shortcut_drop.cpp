#include "locations/shortcut_drop.h"

#include "data/store.h"
#include "favorites/favorites_folder.h"
#include "favorites/internet_shortcut.h"

namespace corvalle {
namespace {

constexpr int droppedNameWidth = 1096;
const QChar separator = QLatin1Char('/');

// The folder with one separator after it.
QString folderPrefix(const QString& folder)
{
    return folder.endsWith(separator) ? folder : folder + separator;
}

} // namespace

bool addDroppedShortcut(const QString& fileName)
{
    const QString name = cutToWidth(fileName, droppedNameWidth);
    if (!name.toUpper().contains(QStringLiteral(".URL")))
        return false;

    DataStore& store = DataStore::current();
    LocationRecord& location = store.locations.record;
    location = {};
    location.location = shortcutAddress(name);
    if (location.location.isBlank())
        return false;

    // Inside the Favorites tree the first folder names the category. A file elsewhere is
    // taken by its path from the root, whose separator names no folder: the first folder with
    // a name does, so that no location is filed under a blank category.
    const QString prefix = folderPrefix(favoritesFolder());
    QStringList parts = (name.startsWith(prefix) ? name.mid(prefix.size()) : name).split(separator);
    while (parts.size() > 1 && clipped(parts.front()).isEmpty())
        parts.removeFirst();
    location.category = QStringLiteral("Internet Explorer");
    if (parts.size() > 1)
        location.category = parts.takeFirst();
    location.description = parts.join(separator);

    if (!store.categories.exists(location.category)) {
        CategoryRecord category;
        category.category = location.category;
        store.categories.add(category);
    }
    return store.locations.add(location) == NoError;
}

} // namespace corvalle
