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
const TableLayout& syncStateLayout();

class CategoriesTable;

// Locations: the key numbers are the order of the keys in the layout.
class LocationsTable : public TableManager<LocationRecord> {
public:
    enum Key { K_Location, K_Description, K_Category, K_CategoryLocation, K_Rating, K_Keyword };
    enum Field { Location, Description, Category };

    LocationsTable(Database& db, CategoriesTable& categories);

    // URL:Category must name an existing category; the field-contents message otherwise.
    bool validate(const LocationRecord& r) override;

protected:
    // A location is filed under its category's own spelling of the name, whatever case it
    // came with, so that one category never shows as several.
    void prepareForWrite(Row& row) override;
    // The categories open with the locations, so that what the categories mend in the
    // locations (see below) is mended whichever table a run opens first.
    void opened() override;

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
    // The stored spelling of the category `name` names in any case; empty when none does.
    QString storedName(const QString& name);

    // Whether `name` may name a category; the refusal has been shown when not.
    static bool acceptsName(const QString& name);
    // A new category's name must be acceptable.
    bool validate(const CategoryRecord& r) override;

    // Silent rename and delete with their cascades; the standard change and erase use them.
    ErrorCode rename(const CategoryRecord& changed);
    ErrorCode removeWithChildren(const CategoryRecord& r);

protected:
    ErrorCode changeStored(const CategoryRecord& r) override;
    bool eraseStored(const CategoryRecord& r) override;
    void prepareForWrite(Row& row) override;
    // Mends, once a run, what older versions left: locations under another spelling of their
    // category's name, and HTML pieces whose category is gone.
    void opened() override;

private:
    bool mendChildren();

    template <class Work> ErrorCode inBatch(Work&& work);
    std::vector<TableManagerBase*> children() const;
    int childLinkField(const TableManagerBase* child) const;

    LocationsTable* locations_ = nullptr;
    TableManager<CatHtmlRecord>* catHtml_ = nullptr;
    bool mended_ = false;
};

class CatHtmlTable : public TableManager<CatHtmlRecord> {
public:
    enum Key { KeyCategoryHTML };
    enum Field { Category, TypeOfHTML };
    CatHtmlTable(Database& db, CategoriesTable& categories);

    // HTM:Category must name an existing category, as a location's must: a piece without
    // one would block that name for good. The field-contents message otherwise.
    bool validate(const CatHtmlRecord& r) override;

private:
    CategoriesTable& categories_;
};

class HistoryTable : public TableManager<HistoryRecord> {
public:
    enum Key { KeyType };
    explicit HistoryTable(Database& db);
};

// The state of the last synchronisation, replaced whole by the next one.
class SyncStateTable : public TableManager<SyncStateRecord> {
public:
    enum Key { K_BookmarkId };
    explicit SyncStateTable(Database& db);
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
