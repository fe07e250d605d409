#include "favorites/internet_shortcut.h"

#include "data/ini_file.h"

namespace corvalle {

QString shortcutAddress(const QString& fileName)
{
    return IniFile(fileName).value(QStringLiteral("InternetShortcut"), QStringLiteral("URL"));
}

} // namespace corvalle
