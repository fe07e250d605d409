/*
 * Describes the tables of the data folder and keeps categories, locations and HTML pieces
 * consistent with one another. A layout function builds its table's description on the first call
 * and hands out that same object afterwards; the manager's constructor passes it to TableManager.
 * Locations and HTML pieces check their category against CategoriesTable, which in turn updates
 * both when a category is renamed, deleted or mended. That circle is closed by setChildren(), and
 * until it has been given both tables no mending takes place. Cascades go through inBatch(), so
 * they are kept whole or rolled back whole.
 */
#include "data/tables.h"

#include <sqlite3.h>

#include "data/category_name.h"
#include "data/messages.h"
#include "data/prompter.h"
#include "data/sql_filter.h"

namespace corvalle {
namespace {

// Splits the label at its first colon: "URL:Location" is kept whole as the first name and gives
// "Location" as the second. A label without a colon would leave the second name empty.
FieldLayout text(const char* label, int width)
{
    const QString name = QString::fromLatin1(label);
    return {name, name.section(QLatin1Char(':'), 1), FieldType::Text, width};
}

// An address: its scheme and host compare in any case, the rest exactly.
FieldLayout address(const char* label)
{
    FieldLayout field = text(label, addressWidth);
    // CVADDRESS is not among SQLite's built-in collations, so a connection must register it before
    // it can run SQL that names it.
    field.collation = QStringLiteral("CVADDRESS");
    return field;
}

FieldLayout number(const char* label)
{
    const QString name = QString::fromLatin1(label);
    return {name, name.section(QLatin1Char(':'), 1), FieldType::Integer, 0};
}

// Components refer to fields by their position in the layout's field list, counted from 0, so
// reordering the fields means renumbering the keys.
KeyLayout key(const char* label, const char* description, std::vector<KeyComponent> components,
              bool unique)
{
    return {QString::fromLatin1(label), QString::fromLatin1(description), std::move(components),
            unique};
}

// Locations and the previous version's table share their key shapes.
std::vector<KeyLayout> locationKeys(const char* prefix, int location, int description, int category,
                                    int rating, int keyword)
{
    auto name = [prefix](const char* k) {
        return QString::fromLatin1(prefix) + QLatin1Char(':') + QString::fromLatin1(k);
    };
    auto make = [&](const char* k, const char* description_, std::vector<KeyComponent> c,
                    bool unique) {
        return KeyLayout{name(k), QString::fromLatin1(description_), std::move(c), unique};
    };
    // This order must match the Key enums of LocationsTable and ImportTable, whose values are
    // positions in this list. With the arguments 0 to 4, K_Category becomes {2}, {1}: category
    // first, then description within it. Only K_Location is unique.
    return {
        make("K_Location", "Site Location", {{location}}, true),
        make("K_Description", "Site Description", {{description}}, false),
        make("K_Category", "Category", {{category}, {description}}, false),
        make("K_CategoryLocation", "Category then Location", {{category}, {location}}, false),
        make("K_Rating", "Rating", {{rating, true}, {description}, {location}}, false),
        make("K_Keyword", "Keyword", {{keyword}, {description}, {location}}, false),
    };
}

// The file name here is just the initial one; ImportTable::setFileName() puts another in its
// place.
const DataFile importFile{QStringLiteral("imp"), QStringLiteral("URL_L.TPS"), false};

} // namespace

const TableLayout& locationsLayout()
{
    // The first five fields must stay in place: locationKeys() is given the positions 0 to 4, and
    // LocationsTable::Field counts Location, Description and Category from the same start. New
    // fields can follow Keyword without disturbing either.
    static const TableLayout layout{
        QStringLiteral("Locations"),
        QStringLiteral("URL"),
        QStringLiteral("Locations"),
        urlDataFile,
        8,
        QStringLiteral("URLDATA.TPS"),
        {address("URL:Location"), text("URL:Description", 255), text("URL:Category", 50),
         number("URL:Rating"), text("URL:Keyword", 20), number("URL:LastVisit"),
         number("URL:LastValidated"), number("URL:Validated"), text("URL:MovedTo", addressWidth),
         text("URL:Comments", 1024), text("URL:UserName", 40), text("URL:Password", 20),
         text("URL:Custom1", 60), text("URL:Custom2", 60), text("URL:Custom3", 60),
         text("URL:OriginalFilename", 255), text("URL:SiteInfo", 1000)},
        locationKeys("URL", 0, 1, 2, 3, 4),
    };
    return layout;
}

const TableLayout& categoriesLayout()
{
    static const TableLayout layout{
        QStringLiteral("Categories"),
        QStringLiteral("CAT"),
        QStringLiteral("Categories"),
        categoriesFile,
        2,
        QStringLiteral("URL_C.TPS"),
        {text("CAT:Category", 50), number("CAT:Flag"), text("CAT:Description", 1000)},
        {key("CAT:K_Category", "Category", {{0}}, true)},
    };
    return layout;
}

const TableLayout& catHtmlLayout()
{
    static const TableLayout layout{
        QStringLiteral("CatHTML"),
        QStringLiteral("HTM"),
        QStringLiteral("CatHTML"),
        catHtmlFile,
        2,
        QStringLiteral("URL_H.TPS"),
        {text("HTM:Category", 50), text("HTM:TypeOfHTML", 30), text("HTM:HTMLtoAdd", 1000)},
        {key("HTM:KeyCategoryHTML", "Category - Add HTML", {{0}, {1}}, true)},
    };
    return layout;
}

const TableLayout& historyLayout()
{
    // The key runs through type, date, time and then contents. As it is unique over all four, the
    // same contents can appear twice under one type only with a different date or time.
    static const TableLayout layout{
        QStringLiteral("History"),
        QStringLiteral("HIS"),
        QStringLiteral("History"),
        historyFile,
        0,
        QStringLiteral("URL_Y.TPS"),
        {text("HIS:Type", 10), text("HIS:FieldContents", 255), number("HIS:Date"),
         number("HIS:Time")},
        {key("HIS:KeyType", "HIS:KeyType", {{0}, {2, true}, {3, true}, {1}}, true)},
    };
    return layout;
}

const TableLayout& configurationLayout()
{
    // Shares urlDataFile with Locations and SyncState, so one data file holds all three tables.
    static const TableLayout layout{
        QStringLiteral("Configuration"),
        QStringLiteral("CF"),
        QStringLiteral("Configuration"),
        urlDataFile,
        2,
        QStringLiteral("Configuration [Configuration]"),
        {text("CF:DataType", 40), text("CF:DataValue", 255)},
        {key("CF:KeyDataType", "Data Type", {{0}}, true)},
    };
    return layout;
}

const TableLayout& syncStateLayout()
{
    // The location's width is taken from the record's own type, so the layout follows when the
    // record changes.
    static const TableLayout layout{
        QStringLiteral("SyncState"),
        QStringLiteral("SYN"),
        QStringLiteral("SyncState"),
        urlDataFile,
        1,
        QStringLiteral("SyncState [SyncState]"),
        {number("SYN:BookmarkId"), text("SYN:Location", decltype(SyncStateRecord::location)::width),
         text("SYN:Title", 1000), text("SYN:Folders", 1000)},
        {key("SYN:K_BookmarkId", "Bookmark Id", {{0}}, true)},
    };
    return layout;
}

const TableLayout& importLayout()
{
    // Several texts are narrower than in Locations, but the first five fields have the same
    // positions, which is why the same key numbers serve both tables.
    static const TableLayout layout{
        QStringLiteral("Import"),
        QStringLiteral("ILoc"),
        QStringLiteral("Import"),
        importFile,
        0,
        importFile.fileName,
        {text("ILoc:Location", 255), text("ILoc:Description", 100), text("ILoc:Category", 30),
         number("ILoc:Rating"), text("ILoc:Keyword", 10), text("ILoc:SiteInfo", 1000)},
        locationKeys("ILoc", 0, 1, 2, 3, 4),
    };
    return layout;
}

// Keeps a reference to the categories, which must therefore outlive this table.
LocationsTable::LocationsTable(Database& db, CategoriesTable& categories)
    : TableManager(db, locationsLayout())
    , categories_(categories)
{
}

// Since exists() also answers false when the categories cannot be opened or read, the message can
// appear for those failures too.
bool LocationsTable::validate(const LocationRecord& r)
{
    if (categories_.exists(r.category))
        return true;
    reportCategoryNotInFile();
    return false;
}

void LocationsTable::opened()
{
    // This can lead back here: the categories' own opened() runs mendChildren(), which asks for
    // the locations to be open.
    categories_.openQuietly(); // a failure shows when the categories are needed
}

void LocationsTable::prepareForWrite(Row& row)
{
    // Changes the row in place just before it is written. With "News" stored, a location given
    // "NEWS" is filed under "News"; if no stored name is found, the given one is kept, trimmed.
    QString& category = std::get<QString>(row.values[Category]);
    const QString stored = categories_.storedName(category);
    category = stored.isEmpty() ? trimmedCategoryName(category) : stored;
}

CategoriesTable::CategoriesTable(Database& db)
    : TableManager(db, categoriesLayout())
{
}

// The children take the categories by reference when constructed, so the links back can only be
// set afterwards. The pointers are not owned, and a null one is skipped by the cascades.
void CategoriesTable::setChildren(LocationsTable* locations, TableManager<CatHtmlRecord>* catHtml)
{
    locations_ = locations;
    catHtml_ = catHtml;
}

bool CategoriesTable::exists(const QString& name)
{
    // Uses open() where storedName() uses openQuietly(): here the user is waiting for an answer,
    // there a write is merely being prepared.
    if (!isOpen() && open() != NoError)
        return false;
    CategoryRecord probe;
    probe.category = trimmedCategoryName(name);
    CategoryRecord found;
    return get(K_Category, probe, found) == NoError;
}

QString CategoriesTable::storedName(const QString& name)
{
    const QString trimmed = trimmedCategoryName(name);
    // An empty name is never looked up. No match, a failed opening and a failed read all give the
    // same empty result, which prepareForWrite() takes as "keep what was given".
    if (trimmed.isEmpty() || (!isOpen() && openQuietly() != NoError))
        return {};
    CategoryRecord probe;
    probe.category = trimmed;
    CategoryRecord found;
    return get(K_Category, probe, found) == NoError ? found.category.clippedText() : QString();
}

bool CategoriesTable::acceptsName(const QString& name)
{
    if (!holdsControlCharacter(name))
        return true;
    Prompter::current().show(controlCharacterRefusal(), QStringLiteral("Field contents error"),
                             PromptIcon::Warning);
    return false;
}

bool CategoriesTable::validate(const CategoryRecord& r)
{
    return acceptsName(r.category);
}

void CategoriesTable::prepareForWrite(Row& row)
{
    QString& name = std::get<QString>(row.values[Category]);
    name = trimmedCategoryName(name);
}

void CategoriesTable::opened()
{
    // The flag is set only by a successful mending, so one that failed or lacked its child tables
    // is tried again at the next opening.
    if (!mended_)
        mended_ = mendChildren();
}

bool CategoriesTable::mendChildren()
{
    if (!locations_ || !catHtml_ || locations_->openQuietly() != NoError ||
        catHtml_->openQuietly() != NoError)
        return false;
    Database& db = database();
    // The tables lie in different data files, so each name is qualified by the alias of its file.
    const QString categories = categoriesFile.alias + QStringLiteral(".\"Categories\"");
    const QString locations = urlDataFile.alias + QStringLiteral(".\"Locations\"");
    const QString pieces = catHtmlFile.alias + QStringLiteral(".\"CatHTML\"");
    // Read first: a sound store is not written to (nor locked) at all.
    QStringList misspelt;
    {
        // The first comparison uses the column's collation, the second is forced to compare byte
        // by byte. A category is listed when a location matches it by the first but not the
        // second, as "NEWS" does "News" where case is ignored.
        auto s = db.statement(
            QStringLiteral("SELECT c.\"Category\" FROM %1 c WHERE EXISTS (SELECT 1 FROM %2 l "
                           "WHERE l.\"Category\" = c.\"Category\" AND l.\"Category\" <> "
                           "c.\"Category\" COLLATE BINARY)")
                .arg(categories, locations));
        while (s->step() == SQLITE_ROW)
            misspelt << s->text(0);
    }
    // Begins at FROM so that the same condition serves both the check below and the DELETE, which
    // cannot then disagree on what an orphan is.
    const QString orphans =
        QStringLiteral("FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 c WHERE c.\"Category\" = "
                       "%1.\"Category\")")
            .arg(pieces, categories);
    bool anyOrphan = false;
    {
        auto s = db.statement(QStringLiteral("SELECT EXISTS (SELECT 1 %1)").arg(orphans));
        anyOrphan = s->step() == SQLITE_ROW && s->integer(0) != 0;
    }
    if (misspelt.isEmpty() && !anyOrphan)
        return true;
    return inBatch([&]() -> ErrorCode {
               // Old and new text are the same name on purpose: the locations filed under another
               // spelling of it are to take this one. A negative result means failure.
               for (const QString& name : misspelt)
                   if (locations_->replaceText(LocationsTable::Category, name, name) < 0)
                       return locations_->lastError();
               if (anyOrphan && !db.execute(QStringLiteral("DELETE ") + orphans))
                   return FileSystemError;
               return NoError;
           }) == NoError;
}

// Runs `work` in a transaction: stream() begins it, flush() completes it, and anything else ends
// in a rollback. `work` must report failure through its ErrorCode, since that alone decides
// between the two.
template <class Work> ErrorCode CategoriesTable::inBatch(Work&& work)
{
    // The children are opened before the transaction starts, so a failure here returns with
    // nothing to roll back.
    for (TableManagerBase* child : children())
        if (!child->isOpen() && child->open() != NoError)
            return child->lastError();
    if (!stream())
        return FileSystemError;
    const ErrorCode code = work();
    if (code == NoError && flush())
        return NoError;
    database().rollback();
    // An error from `work` is passed on as it is, such as DuplicateKeyError; if `work` succeeded
    // and flush() failed, the result is FileSystemError.
    return code == NoError ? FileSystemError : code;
}

std::vector<TableManagerBase*> CategoriesTable::children() const
{
    std::vector<TableManagerBase*> list;
    if (locations_)
        list.push_back(locations_);
    if (catHtml_)
        list.push_back(catHtml_);
    return list;
}

// The category is field 2 of a location but field 0 of an HTML piece. Any table other than the
// locations is taken for the pieces, so a further child needs its own case here.
int CategoriesTable::childLinkField(const TableManagerBase* child) const
{
    return child == locations_ ? int(LocationsTable::Category) : int(CatHtmlTable::Category);
}

ErrorCode CategoriesTable::rename(const CategoryRecord& asGiven)
{
    CategoryRecord changed = asGiven;
    changed.category = trimmedCategoryName(asGiven.category);
    return inBatch([&]() -> ErrorCode {
        CategoryRecord old;
        // The old name must be read before put() overwrites it, as the children are found by it.
        // Putting the category first also lets a duplicate name fail before any child is touched.
        ErrorCode code = getById(changed.id, old);
        if (code == NoError)
            code = put(changed);
        if (code != NoError || sameText(old.category, changed.category))
            return code;
        for (TableManagerBase* child : children())
            if (child->replaceText(childLinkField(child), old.category, changed.category) < 0)
                return child->lastError();
        return NoError;
    });
}

ErrorCode CategoriesTable::removeWithChildren(const CategoryRecord& r)
{
    return inBatch([&]() -> ErrorCode {
        CategoryRecord stored;
        // Children are matched by the stored name, not the one in `r`, which the caller may have
        // edited.
        ErrorCode code = getById(r.id, stored);
        if (code != NoError)
            return code;
        for (TableManagerBase* child : children())
            if (child->removeMatching(childLinkField(child), stored.category) < 0)
                return child->lastError();
        return remove(stored);
    });
}

ErrorCode CategoriesTable::changeStored(const CategoryRecord& r)
{
    // acceptsName() has already shown its refusal, so this returns without a second message.
    // rename() is silent, and its errors are reported here.
    if (!acceptsName(r.category))
        return FieldContentsError;
    const ErrorCode code = rename(r);
    if (code == DuplicateKeyError)
        reportDuplicateKey(layout().keys[K_Category].description);
    else if (code != NoError)
        reportChangeFailure(layout().displayName, lastErrorText());
    return code;
}

bool CategoriesTable::eraseStored(const CategoryRecord& r)
{
    // The question says what goes with the category.
    qint64 held = 0;
    if (locations_ && (locations_->isOpen() || locations_->open() == NoError)) {
        const SqlFilter inCategory = locations_->valueEquals(LocationsTable::Category, r.category);
        // A failed count is negative and becomes 0, which leads to the plain delete question, as
        // does a locations table that cannot be opened. With 12 locations, the question names the
        // category and the 12.
        held = std::max<qint64>(locations_->count(&inCategory), 0);
    }
    if (!(held > 0 ? confirmDeleteCategory(r.category.clippedText(), held) : confirmDelete()))
        return false;
    const ErrorCode code = removeWithChildren(r);
    if (code != NoError)
        reportDeleteFailure(layout().displayName, lastErrorText());
    return code == NoError;
}

CatHtmlTable::CatHtmlTable(Database& db, CategoriesTable& categories)
    : TableManager(db, catHtmlLayout())
    , categories_(categories)
{
}

bool CatHtmlTable::validate(const CatHtmlRecord& r)
{
    if (categories_.exists(r.category))
        return true;
    reportFieldNotInFile(QStringLiteral("Category"), QStringLiteral("Categories"));
    return false;
}

HistoryTable::HistoryTable(Database& db)
    : TableManager(db, historyLayout())
{
}

ConfigurationTable::ConfigurationTable(Database& db)
    : TableManager(db, configurationLayout())
{
}

SyncStateTable::SyncStateTable(Database& db)
    : TableManager(db, syncStateLayout())
{
}

ImportTable::ImportTable(Database& db)
    : TableManager(db, importLayout())
{
}

void ImportTable::setFileName(const QString& fileName)
{
    // Closing comes first so that the old file is detached before the name changes. The alias
    // stays the same, and the next open() can use it for the new file.
    close();
    mutableLayout().file.fileName = fileName;
    mutableLayout().displayName = fileName;
}

void ImportTable::close()
{
    // The table is closed before its file is detached because SQLite refuses to detach a database
    // that is still in use.
    TableManager::close();
    database().detach(layout().file.alias);
}

} // namespace corvalle
