/*
 * Owns the database and its tables and gives the program one installed store to work on. The
 * installed pointer does not own its store: whoever creates a store keeps it alive while it is
 * installed.
 */
#include "data/store.h"

#include <QDir>

#include "data/settings.h"

namespace corvalle {
namespace {
DataStore* installed = nullptr;
}

DataStore::DataStore(const QString& folder, const QString& ownerPassword_)
    : database_(folder, ownerPassword_.isEmpty() ? ownerPassword() : ownerPassword_)
    , locations(database_, categories)
    , categories(database_)
    , catHtml(database_, categories)
    , history(database_)
    , configuration(database_)
    , syncState(database_)
    , import(database_)
{
    // Linked afterwards because both tables take `categories` in their own construction.
    categories.setChildren(&locations, &catHtml);
}

DataStore::~DataStore()
{
    closeAll();
    // Another store may be installed by now, as after acceptSetup()'s temporary copy, and must
    // stay so.
    if (installed == this)
        installed = nullptr;
}

// Stops at the first failure and leaves the tables opened so far open. `syncState` and `import`
// are not opened here.
bool DataStore::openAll()
{
    for (TableManagerBase* table : std::initializer_list<TableManagerBase*>{
             &locations, &configuration, &categories, &catHtml, &history})
        if (table->open() != NoError)
            return false;
    return true;
}

void DataStore::closeAll()
{
    // The tables are closed before the database they work on.
    for (TableManagerBase* table : std::initializer_list<TableManagerBase*>{
             &syncState, &import, &history, &catHtml, &categories, &configuration, &locations})
        table->close();
    database_.close();
}

DataStore& DataStore::current()
{
    // Where no store may be installed, use installedStore(), which can return null.
    Q_ASSERT_X(installed, "DataStore::current", "no data store installed");
    return *installed;
}

DataStore* DataStore::installedStore()
{
    return installed;
}

QString DataStore::dataFolderFile(const QString& name)
{
    return installed ? installed->database_.pathOf(name) : QDir::current().absoluteFilePath(name);
}

void DataStore::install(DataStore* store)
{
    installed = store;
}

} // namespace corvalle
