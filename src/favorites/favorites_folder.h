#pragma once

#include <QString>

namespace corvalle {

// The browser's Favorites folder: the "Favorites" value of the current user's Shell
// Folders key in the registry, or ~/Favorites when there is none.
QString favoritesFolder();

// What the user is told when the Favorites folder (normalised) is no folder.
QString missingFavoritesFolderMessage(const QString& folder);

} // namespace corvalle
