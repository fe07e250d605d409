#pragma once

#include <QString>

#include "data/tables.h"

// The process-wide set of table managers over one connection to the data folder's files.
namespace corvalle {

class DataStore {
    Database database_; // first: every manager below works on it

public:
    // The files are looked for in `folder` (the current folder by default); URLDATA.TPS is
    // opened with `ownerPassword`.
    explicit DataStore(const QString& folder = QStringLiteral("."),
                       const QString& ownerPassword = QString());
    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    Database& database() { return database_; }

    LocationsTable locations;
    CategoriesTable categories;
    CatHtmlTable catHtml;
    HistoryTable history;
    ConfigurationTable configuration;
    SyncStateTable syncState;
    ImportTable import;

    // Opens every table of the data folder (creating missing ones); false when one failed,
    // its message shown.
    bool openAll();
    void closeAll();

    // The store installed by the program (or a test).
    static DataStore& current();
    // The installed store, null when there is none.
    static DataStore* installedStore();
    // The full path of `name` in the installed store's data folder (in the current folder
    // when none is installed): the program never relies on the working folder for it.
    static QString dataFolderFile(const QString& name);
    static void install(DataStore* store);
};

} // namespace corvalle
