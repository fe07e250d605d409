#pragma once

#include <vector>

#include <QString>
#include <QStringList>

namespace corvalle {

// One file of the Favorites tree.
struct ShortcutEntry {
    QString path;    // relative to the Favorites folder once the listing is done
    QString address; // blank for a file that is no shortcut
    QString name;    // a desktop link's own name, blank for any other file
};

// What a listing passed over, as relative paths (the Favorites folder itself by its path).
struct ShortcutListing {
    QString folder; // the Favorites folder as listed
    std::vector<ShortcutEntry> entries;
    QStringList unreadable;        // shortcut files that could not be read
    QStringList linkedFolders;     // links to folders, not followed
    QStringList unreadableFolders; // folders that could not be listed
    QStringList tooLarge;          // files too large to be shortcuts
};

// The folder setting as a path: "~" is the home folder, and the trailing separator and
// doubled ones go (the root stays "/").
QString normalisedFolder(const QString& folder);

// Appends an entry for every file in the tree under `folder`, with its full path. Hidden
// files and folders (a name beginning with ".") and desktop.ini are left out, and folder
// links are not followed, so that a link to an ancestor cannot recurse without end; those
// links and the folders that cannot be listed are named in the listing.
void listShortcuts(const QString& folder, ShortcutListing& listing);

// The whole tree of `folder` (normalised first), the paths relative to it, sorted by path.
ShortcutListing listFavorites(const QString& folder);

} // namespace corvalle
