#include "sync/sync_merge.h"

#include <map>
#include <optional>

#include <QHash>
#include <QSet>

#include "categories/folder_category.h"
#include "data/fixed_text.h"
#include "data/records.h"

namespace corvalle {
namespace {

// The server's texts as the store keeps them, cut to its fields' widths: a title longer than
// the field is no change made here.
QString storedTitle(const QString& title)
{
    return clipped(cutToWidth(title, decltype(LocationRecord::description)::width));
}

QString storedAddress(const QString& address)
{
    return clipped(cutToWidth(address, decltype(LocationRecord::location)::width));
}

bool sameCategory(const QStringList& folders, const QString& category)
{
    return sameText(categoryOfFolders(folders), category, Qt::CaseInsensitive);
}

struct Merge {
    MergeResult r;
    QHash<QString, const LocalBookmark*> localByAddress;
    QSet<QString> linked; // addresses of locations that have their bookmark
    QSet<QString> toAdd;  // addresses the store is to add

    void conflict(const LocalBookmark& local, const char* what)
    {
        r.conflicts << QStringLiteral("%1 (%2): the %3 of this machine was kept")
                           .arg(local.title, local.address, QLatin1String(what));
    }

    // The store's side of `merged`, which the location `local` is linked to.
    void reconcileStore(const XbelBookmark& merged, const LocalBookmark& local, bool counted)
    {
        const QString address = storedAddress(merged.href);
        const QString title = storedTitle(merged.title);
        const bool differs = address != local.address || title != local.title ||
                             !sameCategory(merged.folders, local.category);
        if (differs)
            r.changes.push_back({local.address, address, title, categoryOfFolders(merged.folders)});
        if (differs && !counted)
            ++r.changed;
    }

    void addToStore(const XbelBookmark& bookmark)
    {
        const QString address = storedAddress(bookmark.href);
        if (toAdd.contains(address))
            return;
        toAdd.insert(address);
        r.adds.push_back(
            {address, storedTitle(bookmark.title), categoryOfFolders(bookmark.folders)});
        ++r.added;
    }

    void keep(const XbelBookmark& bookmark)
    {
        r.server.bookmarks.push_back(bookmark);
        r.base.push_back(bookmark);
    }

    // A location without its bookmark: a new one on the server, in the folder of its category.
    void addToServer(const LocalBookmark& local, const QStringList& folders)
    {
        keep({r.server.takeId(), local.address, local.title, folders});
        r.serverChanged = true;
        ++r.added;
    }

    // What becomes of a bookmark of the base: null when it goes from the server.
    std::optional<XbelBookmark> fromBase(const XbelBookmark& base, const XbelBookmark* server)
    {
        const LocalBookmark* local = localByAddress.value(storedAddress(base.href));
        if (local)
            linked.insert(local->address);
        const bool titledHere = local && local->title != storedTitle(base.title);
        const bool movedHere = local && !sameCategory(base.folders, local->category);
        const bool titledThere = server && server->title != base.title;
        const bool movedThere = server && server->folders != base.folders;
        const bool readdressedThere = server && server->href != base.href;

        if (!server && !local)
            return std::nullopt;
        if (!server) {
            if (!titledHere && !movedHere) {
                r.removes.push_back(local->address);
                ++r.removed;
            } else { // deleted there, changed here: kept
                pendingLocal.push_back(
                    {local, movedHere ? QStringList{local->category} : base.folders});
            }
            return std::nullopt;
        }
        if (!local) {
            if (!titledThere && !movedThere && !readdressedThere) {
                r.serverChanged = true;
                ++r.removed;
                return std::nullopt;
            }
            addToStore(*server); // deleted here, changed there: kept
            return *server;
        }
        XbelBookmark merged = *server;
        if (titledHere) {
            if (titledThere && storedTitle(server->title) != local->title)
                conflict(*local, "title");
            merged.title = local->title;
        }
        if (movedHere) {
            if (movedThere && !sameCategory(server->folders, local->category))
                conflict(*local, "category");
            merged.folders = {local->category};
        }
        const bool serverDiffers = !(merged == *server);
        if (serverDiffers) {
            r.serverChanged = true;
            ++r.changed;
        }
        reconcileStore(merged, *local, serverDiffers);
        return merged;
    }

    // A bookmark new on the server: linked to the location of its address, whose title and
    // category win, or added to the store.
    XbelBookmark fromServer(const XbelBookmark& server)
    {
        const LocalBookmark* local = localByAddress.value(storedAddress(server.href));
        if (!local) {
            addToStore(server);
            return server;
        }
        linked.insert(local->address);
        XbelBookmark merged = server;
        if (local->title != storedTitle(server.title))
            merged.title = local->title;
        if (!sameCategory(server.folders, local->category))
            merged.folders = {local->category};
        if (!(merged == server)) {
            r.serverChanged = true;
            ++r.changed;
        }
        return merged;
    }

    std::vector<std::pair<const LocalBookmark*, QStringList>> pendingLocal;
};

} // namespace

QString categoryOfFolders(const QStringList& folders)
{
    return categoryForFolders(folders, QStringLiteral("New"));
}

MergeResult mergeSync(const std::vector<SyncedBookmark>& base, const XbelDocument& server,
                      const std::vector<LocalBookmark>& local)
{
    Merge m;
    m.r.server.folders = server.folders;
    m.r.server.kept = server.kept; // other clients' items, as they came
    m.r.server.highestId = server.highestId;
    for (const LocalBookmark& l : local)
        m.localByAddress.insert(l.address, &l);
    std::map<qint64, const XbelBookmark*> serverById;
    for (const XbelBookmark& s : server.bookmarks)
        serverById.emplace(s.id, &s);

    // The base's bookmarks, decided first so that their locations are linked before the
    // server's new bookmarks look for theirs.
    std::map<qint64, std::optional<XbelBookmark>> decided;
    for (const XbelBookmark& b : base) {
        const auto s = serverById.find(b.id);
        decided[b.id] = m.fromBase(b, s == serverById.end() ? nullptr : s->second);
    }
    // The server's file in its order, each bookmark as decided or new.
    for (const XbelBookmark& s : server.bookmarks) {
        const auto d = decided.find(s.id);
        if (d == decided.end())
            m.keep(m.fromServer(s));
        else if (d->second)
            m.keep(*d->second);
    }
    for (const auto& [l, folders] : m.pendingLocal)
        m.addToServer(*l, folders);
    for (const LocalBookmark& l : local)
        if (!m.linked.contains(l.address) && !m.toAdd.contains(l.address))
            m.addToServer(l, {l.category});
    return std::move(m.r);
}

} // namespace corvalle
