/*
 * Finds the Favorites folder through the registry, with a folder below the home directory as the
 * fallback, and words the message for a missing one. Whether the folder exists is left to the
 * caller to find out.
 */
#include "favorites/favorites_folder.h"

#include <QDir>

#include "data/registry.h"

namespace corvalle {

QString favoritesFolder()
{
    RegistryAccessor registry;
    return registry.get(QString::fromLatin1(RegistryAccessor::currentUser),
                        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                                       "Shell Folders"),
                        QStringLiteral("Favorites"),
                        QDir::homePath() + QStringLiteral("/Favorites"));
}

QString missingFavoritesFolderMessage(const QString& folder)
{
    return QStringLiteral("The Favorites folder %1 does not exist.").arg(folder);
}

} // namespace corvalle
