#include "favorites/internet_shortcut.h"

#include <QFile>
#include <QFileInfo>

#include "data/ini_file.h"
#include "data/regular_file.h"

namespace corvalle {

ShortcutFile readShortcutFile(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const bool internetShortcut = name.contains(QLatin1String(".url"), Qt::CaseInsensitive);
    const bool desktopLink = name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
    if (!internetShortcut && !desktopLink)
        return {};
    // The INI reader takes an unreadable file for an empty one: ask first. A named pipe or a
    // device is not opened at all (it would hold the reader).
    if (!notARegularFile(fileName).isEmpty())
        return {false, {}, {}};
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, {}};
    if (file.size() > IniFile::sizeLimit)
        return {true, {}, {}, true};
    file.close();
    if (internetShortcut)
        return {true, shortcutAddress(fileName), {}};
    const IniFile ini(fileName);
    const QString entry = QStringLiteral("Desktop Entry");
    if (ini.value(entry, QStringLiteral("Type")) != QLatin1String("Link"))
        return {};
    return {true, ini.value(entry, QStringLiteral("URL")),
            ini.value(entry, QStringLiteral("Name")).trimmed()};
}

QString shortcutAddress(const QString& fileName)
{
    // A named pipe or a device (a drop, a Favorites folder of the user's) is not opened.
    if (!notARegularFile(fileName).isEmpty())
        return {};
    return IniFile(fileName).value(QStringLiteral("InternetShortcut"), QStringLiteral("URL"));
}

} // namespace corvalle
