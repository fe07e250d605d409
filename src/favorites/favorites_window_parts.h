#pragma once

#include <vector>

#include <QList>

#include "favorites/list_shortcuts.h"

class QLabel;
class QTreeWidget;
class QWidget;

// What both Favorites windows show, from top to bottom: the shortcuts (relative path and
// address), a text line, the window's own lines, the Favorites folder and an exit button
// that closes the window.
namespace corvalle {

struct FavoritesWindowParts {
    QTreeWidget* list;
    QLabel* textLine; // "Loading locations from:"
    QLabel* folder;
};

// Lays the parts out in `window`, with `ownLines` between the text line and the folder.
FavoritesWindowParts addFavoritesWindowParts(QWidget* window, const QList<QWidget*>& ownLines);

void showShortcuts(QTreeWidget* list, const std::vector<ShortcutEntry>& entries);
// The folder's first 129 characters, the whole path in the tip.
void showFavoritesFolder(QLabel* label, const QString& folder);

} // namespace corvalle
