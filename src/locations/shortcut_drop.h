#pragma once

#include <QString>

// A file dropped on a location list.
namespace corvalle {

// Adds the location of a dropped Internet shortcut: the category is the sub-folder of the
// Favorites folder the file sits in ("Internet Explorer" when it is not in one), created
// when missing; the description is the rest of the name. Both inserts are silent: a file
// that is not a shortcut, a shortcut without an address or an address already stored adds
// nothing. Returns whether a location was added.
bool addDroppedShortcut(const QString& fileName);

} // namespace corvalle
