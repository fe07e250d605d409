/*
 * Turns the entries of a Favorites listing into finds and stores them through a FindsImport.
 * FavoritesImport walks the listing by position_, one batch for each step(), while
 * importFavorites() covers it in a single step. Entries without an address are never stored but
 * still move the position, so the position counts entries and the total given to the import counts
 * addresses.
 */
#include "favorites/favorites_import.h"

#include <algorithm>

#include "categories/folder_category.h"
#include "data/fixed_text.h"

namespace corvalle {
namespace {

const QChar separator = QLatin1Char('/');

bool hasAddress(const ShortcutEntry& entry)
{
    return !entry.address.trimmed().isEmpty();
}

// The request is taken by value, so the caller's own keeps its file name.
ImportRequest fromFolder(ImportRequest request, const QString& folder)
{
    request.fileName = folder;
    return request;
}

} // namespace

ScanFind favoritesFind(const QString& folder, const ShortcutEntry& entry)
{
    ScanFind find;
    find.address = cutToWidth(entry.address, findAddressWidth);
    find.siteInfo =
        cutToWidth(QStringLiteral("HTML:  Original link - ") + entry.path, findSiteInfoWidth);
    // A root folder "/" already ends in the separator: "/" and "a.url" give "/a.url", not
    // "//a.url".
    find.originalFilename =
        folder.endsWith(separator) ? folder + entry.path : folder + separator + entry.path;

    // Once the last part is taken off, only folders remain: "Links/Tools/a.url" leaves Links and
    // Tools, and a file directly in the Favorites folder leaves an empty list.
    QStringList folders = entry.path.split(separator);
    QString description = folders.takeLast();
    const QString desktopExtension = QStringLiteral(".desktop");
    // ".desktop" counts only at the end of the name, ".url" anywhere in it: "News.URL.bak" becomes
    // "News". A name with neither stays whole.
    if (!entry.name.isEmpty())
        description = entry.name; // a desktop link names itself
    else if (description.endsWith(desktopExtension, Qt::CaseInsensitive))
        description.chop(desktopExtension.size());
    else if (const qsizetype cut =
                 description.indexOf(QLatin1String(".url"), 0, Qt::CaseInsensitive);
             cut >= 0)
        description.truncate(cut);
    find.heading = categoryForFolders(folders, QString::fromLatin1(favoritesRootCategory));
    find.description = cutToWidth(description, findDescriptionWidth);
    return find;
}

// The initialisers of import_ read listing_, not the parameter, which has been moved from by then.
// This needs listing_ to be declared before import_ in the class.
FavoritesImport::FavoritesImport(ShortcutListing listing, const ImportRequest& request,
                                 const ImportHooks& hooks)
    : listing_(std::move(listing))
    , import_(fromFolder(request, listing_.folder), hooks,
              std::count_if(listing_.entries.begin(), listing_.entries.end(), hasAddress))
{
}

bool FavoritesImport::step(std::size_t count)
{
    std::vector<ScanFind> finds;
    const std::size_t end = std::min(listing_.entries.size(), position_ + count);
    for (; position_ < end; ++position_)
        if (const ShortcutEntry& entry = listing_.entries[position_]; hasAddress(entry))
            finds.push_back(favoritesFind(listing_.folder, entry));
    // store() comes first so that the last batch is stored too, although the position has reached
    // the end by then. With 45 entries and a count of 20 the positions are 20, 40 and 45, and the
    // third call returns false.
    return import_.store(finds) && position_ < listing_.entries.size();
}

FavoritesImportOutcome FavoritesImport::outcome() const
{
    return {import_.outcome(), listing_.unreadable, listing_.linkedFolders,
            listing_.unreadableFolders, listing_.tooLarge};
}

FavoritesImportOutcome importFavorites(const QString& folder, const ImportRequest& request,
                                       const ImportHooks& hooks)
{
    FavoritesImport import(listFavorites(folder), request, hooks);
    import.step(import.listing().entries.size());
    return import.outcome();
}

QString favoritesCompletionMessage(const FavoritesImportOutcome& outcome)
{
    QString text =
        QString::number(outcome.import.stored) + QStringLiteral(" bookmark(s) imported.");
    // The description and the paths go in with one arg() call, so a "%3" within a path is not
    // taken for a placeholder. Two unreadable files add " 2 shortcut file(s) could not be read:
    // a.url, b.url."; an empty list adds nothing.
    const auto name = [&text](const QStringList& paths, const char* what) {
        if (!paths.isEmpty())
            text += QStringLiteral(" %1 %2: %3.")
                        .arg(paths.size())
                        .arg(QLatin1String(what), paths.join(QStringLiteral(", ")));
    };
    name(outcome.unreadable, "shortcut file(s) could not be read");
    name(outcome.unreadableFolders, "folder(s) could not be read");
    name(outcome.linkedFolders, "linked folder(s) were not followed");
    name(outcome.tooLarge, "file(s) larger than 1 MB are not shortcuts");
    return text;
}

} // namespace corvalle
