#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "import/xbel.h"

// The three-way merge of a synchronisation: the state both sides had after the last sync
// (the base), the server's file as it is now, and the store's locations as they are now.
// Each side's additions, deletions, title changes and moves reach the other; where both
// changed one field, this machine's change wins and the conflict is named; an item deleted
// on one side and changed on the other is kept. Without a base (the first sync) both sides
// are merged by address, nothing replaced.
namespace corvalle {

// A location as the server sees it: its address, title and category.
struct LocalBookmark {
    QString address;
    QString title;
    QString category;
};

// One bookmark of the base: as it was on the server, linked to the location of its address.
using SyncedBookmark = XbelBookmark;

// What the store is to do.
struct LocalAdd {
    QString address;
    QString title;
    QString category;
};
struct LocalChange {
    QString address; // as stored
    QString newAddress;
    QString title;
    QString category;
};

struct MergeResult {
    XbelDocument server;              // the file to write
    bool serverChanged = false;       // whether it differs from the file read
    std::vector<SyncedBookmark> base; // the state after this sync
    std::vector<LocalAdd> adds;
    std::vector<QString> removes; // addresses
    std::vector<LocalChange> changes;
    QStringList conflicts; // "TITLE (ADDRESS): title kept from this machine"
    int added = 0;         // on either side
    int removed = 0;
    int changed = 0;
};

// The category a bookmark filed in `folders` gets: the folder names joined as the Favorites
// import joins them, "New" for a bookmark in no folder.
QString categoryOfFolders(const QStringList& folders);

MergeResult mergeSync(const std::vector<SyncedBookmark>& base, const XbelDocument& server,
                      const std::vector<LocalBookmark>& local);

} // namespace corvalle
