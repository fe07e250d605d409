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

    // Inside the Favorites tree the first folder names the category; a file elsewhere
    // is taken by its path from the root.
    const QString prefix = folderPrefix(favoritesFolder());
    QString rest = name.startsWith(prefix) ? name.mid(prefix.size()) : name;
    if (rest.startsWith(separator))
        rest.remove(0, 1);
    location.description = rest;
    location.category = QStringLiteral("Internet Explorer");
    if (const qsizetype slash = rest.indexOf(separator); slash >= 0) {
        location.category = rest.left(slash);
        location.description = rest.mid(slash + 1);
    }

    if (!store.categories.exists(location.category)) {
        CategoryRecord category;
        category.category = location.category;
        store.categories.add(category);
    }
    return store.locations.add(location) == NoError;
}

} // namespace corvalle
