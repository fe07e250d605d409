#pragma once

#include <QString>

namespace corvalle {

// What a file of the Favorites tree holds.
struct ShortcutFile {
    bool readable = true;
    QString address; // blank for a file that is no shortcut or names no address
    QString name;    // a desktop link's own name (its "Name" entry), blank when it has none
    // Larger than any shortcut (IniFile::sizeLimit): not read, and so no shortcut.
    bool tooLarge = false;
};

// An Internet shortcut (a name holding ".url", with the "URL" entry of its [InternetShortcut]
// section) or a desktop link file (a ".desktop" file whose [Desktop Entry] has Type=Link and
// a "URL" entry). The text is read as UTF-8 or else Windows-1252, whatever its line ends.
ShortcutFile readShortcutFile(const QString& fileName);

// The address an Internet shortcut file holds; blank when the file has none or cannot be read.
QString shortcutAddress(const QString& fileName);

} // namespace corvalle
