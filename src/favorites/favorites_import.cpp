#include "favorites/favorites_import.h"

#include "data/fixed_text.h"

namespace corvalle {
namespace {

const QChar separator = QLatin1Char('/');

// A category this long takes no further folder after ": ".
constexpr int joinedCategoryLimit = 15;

} // namespace

ScanFind favoritesFind(const QString& folder, const ShortcutEntry& entry)
{
    ScanFind find;
    find.address = cutToWidth(entry.address, findAddressWidth);
    find.siteInfo =
        cutToWidth(QStringLiteral("HTML:  Original link - ") + entry.path, findSiteInfoWidth);
    find.originalFilename =
        folder.endsWith(separator) ? folder + entry.path : folder + separator + entry.path;

    const QString root = QString::fromLatin1(favoritesRootCategory);
    QString category = root;
    QString description = entry.path;
    for (qsizetype at = description.indexOf(separator); at >= 0;
         at = description.indexOf(separator)) {
        const QString part = description.left(at);
        if (category == root)
            category = part;
        else if (clipped(category).size() < joinedCategoryLimit)
            category += QStringLiteral(": ") + part;
        category = cutToWidth(category, findHeadingWidth);
        description.remove(0, at + 1);
    }
    if (const qsizetype cut = description.indexOf(QLatin1String(".url"), 0, Qt::CaseInsensitive);
        cut >= 0)
        description.truncate(cut);
    find.heading = category;
    find.description = cutToWidth(description, findDescriptionWidth);
    return find;
}

FavoritesImportOutcome importFavorites(const QString& folder, ImportRequest request,
                                       const ImportHooks& hooks)
{
    const ShortcutListing listing = listFavorites(folder);
    std::vector<ScanFind> finds;
    for (const ShortcutEntry& entry : listing.entries)
        if (!entry.address.trimmed().isEmpty())
            finds.push_back(favoritesFind(listing.folder, entry));
    request.fileName = listing.folder;
    return {importFinds(request, finds, hooks), listing.unreadable};
}

QString favoritesCompletionMessage(const FavoritesImportOutcome& outcome)
{
    QString text =
        QString::number(outcome.import.stored) + QStringLiteral(" bookmark(s) imported.");
    if (!outcome.unreadable.isEmpty())
        text += QStringLiteral(" %1 shortcut file(s) could not be read: %2.")
                    .arg(outcome.unreadable.size())
                    .arg(outcome.unreadable.join(QStringLiteral(", ")));
    return text;
}

} // namespace corvalle
