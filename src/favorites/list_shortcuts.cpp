#include "favorites/list_shortcuts.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "favorites/internet_shortcut.h"

namespace corvalle {

QString normalisedFolder(const QString& folder)
{
    QString path = folder.trimmed();
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(path);
}

void listShortcuts(const QString& folder, ShortcutListing& listing)
{
    const QFileInfoList found = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    for (const QFileInfo& info : found) {
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')) ||
            name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0)
            continue;
        if (info.isDir()) {
            if (!info.isSymLink())
                listShortcuts(info.filePath(), listing);
            continue;
        }
        if (!info.isFile())
            continue; // a device, a socket or a dangling link
        const ShortcutFile file = readShortcutFile(info.filePath());
        if (!file.readable)
            listing.unreadable.append(info.filePath());
        listing.entries.push_back({info.filePath(), file.address});
    }
}

ShortcutListing listFavorites(const QString& folder)
{
    ShortcutListing listing;
    listing.folder = normalisedFolder(folder);
    listShortcuts(listing.folder, listing);

    const QString prefix = listing.folder.endsWith(QLatin1Char('/'))
                               ? listing.folder
                               : listing.folder + QLatin1Char('/');
    const auto relative = [&prefix](QString& path) {
        if (path.startsWith(prefix))
            path.remove(0, prefix.size());
    };
    for (ShortcutEntry& entry : listing.entries)
        relative(entry.path);
    for (QString& path : listing.unreadable)
        relative(path);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const ShortcutEntry& a, const ShortcutEntry& b) { return a.path < b.path; });
    listing.unreadable.sort();
    return listing;
}

} // namespace corvalle
