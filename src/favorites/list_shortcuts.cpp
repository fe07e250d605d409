/*
 * Walks a folder tree and reads the address out of each file found. listFavorites() normalises the
 * folder, has listShortcuts() collect full paths into one listing shared by the whole recursion,
 * and only then makes the paths relative and sorts them. What cannot be read does not stop the
 * walk but is named in the listing.
 */
#include "favorites/list_shortcuts.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <dirent.h>

#include "favorites/internet_shortcut.h"

namespace corvalle {

// "~/Favorites/" becomes the home folder followed by "/Favorites". A "~" followed by anything but
// a slash is left as it stands.
QString normalisedFolder(const QString& folder)
{
    QString path = folder.trimmed();
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(path);
}

namespace {

// Asked by both ways of listing a folder, so that a hidden name is not reported as unreachable
// either.
bool leftOut(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) ||
           name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0;
}

// The entries of `folder` whose names are not UTF-8, which Qt's listing leaves out and no
// QString path can reach: named (their odd bytes shown as replacement characters) so that
// they are reported rather than lost.
QStringList unreachableNames(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        // A new decoder for each name, since it carries its state and error mark onward. The error
        // can be asked for only after the conversion to QString, which does the decoding.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString name = utf8(QByteArrayView(entry->d_name));
        if (utf8.hasError() && !leftOut(name))
            names << name;
    }
    ::closedir(dir);
    return names;
}

} // namespace

void listShortcuts(const QString& folder, ShortcutListing& listing)
{
    // Qt lists a folder it cannot open as an empty one: ask first.
    const QFileInfo self(folder);
    // Reading a folder gives its names, but reaching the files takes the execute permission as
    // well. A folder that does not exist ends here too.
    if (!self.isReadable() || !self.isExecutable()) {
        listing.unreadableFolders.append(folder);
        return;
    }
    // Left unsorted, because listFavorites() sorts the finished listing as a whole.
    const QFileInfoList found = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::System, QDir::NoSort);
    for (const QFileInfo& info : found) {
        const QString name = info.fileName();
        if (leftOut(name))
            continue;
        // isDir() follows links, so a link to a folder arrives here and has to be told apart from
        // a real one before descending.
        if (info.isDir()) {
            if (info.isSymLink())
                listing.linkedFolders.append(info.filePath());
            else
                listShortcuts(info.filePath(), listing);
            continue;
        }
        if (!info.isFile())
            continue; // a device, a socket or a dangling link
        const ShortcutFile file = readShortcutFile(info.filePath());
        if (!file.readable)
            listing.unreadable.append(info.filePath());
        if (file.tooLarge)
            listing.tooLarge.append(info.filePath());
        // A file that was unreadable or too large gets an entry as well, with a blank address: it
        // shows in the list and the import passes it over.
        listing.entries.push_back({info.filePath(), file.address, file.name});
    }
    for (const QString& name : unreachableNames(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        listing.unreadable.append(path);
        listing.entries.push_back({path, {}, {}});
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
        // If the Favorites folder itself could not be read, its path lacks the prefix's final
        // separator and stays whole: "/home/a/Favorites" does not begin with "/home/a/Favorites/".
        if (path.startsWith(prefix))
            path.remove(0, prefix.size());
    };
    for (ShortcutEntry& entry : listing.entries)
        relative(entry.path);
    for (QStringList* paths : {&listing.unreadable, &listing.linkedFolders,
                               &listing.unreadableFolders, &listing.tooLarge}) {
        for (QString& path : *paths)
            relative(path);
        paths->sort();
    }
    // The comparison goes by character code, so "Z.url" comes before "a.url".
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const ShortcutEntry& a, const ShortcutEntry& b) { return a.path < b.path; });
    return listing;
}

} // namespace corvalle
