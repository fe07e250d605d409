#pragma once

#include <QString>

namespace corvalle {

// The address an Internet shortcut file holds (the "URL" entry of its [InternetShortcut]
// section); blank when the file has none or cannot be read.
QString shortcutAddress(const QString& fileName);

} // namespace corvalle
