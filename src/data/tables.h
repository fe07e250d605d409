#pragma once

#include "data/table_manager.h"

// The tables of the data folder and their managers.
namespace corvalle {

const TableLayout& locationsLayout();
const TableLayout& categoriesLayout();
const TableLayout& catHtmlLayout();
const TableLayout& historyLayout();
const TableLayout& configurationLayout();
const TableLayout& importLayout();

class CategoriesTable;

// Locations: the key numbers are the order of the keys in the layout.
class LocationsTable : public TableManager<LocationRecord> {
public:
    enum Key { K_Location, K_Description, K_Category, K_CategoryLocation, K_Rating, K_Keyword };
    enum Field { Location, Description, Category };

    LocationsTable(Database& db, CategoriesTable& categories);

    // URL:Category must name an existing category; the field-contents message otherwise.
    bool validate(const LocationRecord& r) override;

private:
    CategoriesTable& categories_;
};

// Categories: renaming or deleting one carries through to its HTML pieces and locations,
// each in one transaction.
class CategoriesTable : public TableManager<CategoryRecord> {
public:
    enum Key { K_Category };
    enum Field { Category };

    explicit CategoriesTable(Database& db);
    void setChildren(LocationsTable* locations, TableManager<CatHtmlRecord>* catHtml);

    // Whether a category of this name exists (the buffer is left as it was).
    bool exists(const QString& name);

    // Silent rename and delete with their cascades; the standard change and erase use them.
    ErrorCode rename(const CategoryRecord& changed);
    ErrorCode removeWithChildren(const CategoryRecord& r);

protected:
    ErrorCode changeStored(const CategoryRecord& r) override;
    bool eraseStored(const CategoryRecord& r) override;

private:
    template <class Work> ErrorCode inBatch(Work&& work);
    std::vector<TableManagerBase*> children() const;
    int childLinkField(const TableManagerBase* child) const;

    LocationsTable* locations_ = nullptr;
    TableManager<CatHtmlRecord>* catHtml_ = nullptr;
};

class CatHtmlTable : public TableManager<CatHtmlRecord> {
public:
    enum Key { KeyCategoryHTML };
    enum Field { Category, TypeOfHTML };
    explicit CatHtmlTable(Database& db);
};

class HistoryTable : public TableManager<HistoryRecord> {
public:
    enum Key { KeyType };
    explicit HistoryTable(Database& db);
};

class ConfigurationTable : public TableManager<ConfigurationRecord> {
public:
    enum Key { KeyDataType };
    explicit ConfigurationTable(Database& db);
};

// The locations table of a previous program version, in a file named at run time.
class ImportTable : public TableManager<ImportRecord> {
public:
    enum Key { K_Location, K_Description, K_Category, K_CategoryLocation, K_Rating, K_Keyword };
    explicit ImportTable(Database& db);

    // Closes the table and points it at `fileName` (opened by the next open()).
    void setFileName(const QString& fileName);
    void close() override;
};

} // namespace corvalle
