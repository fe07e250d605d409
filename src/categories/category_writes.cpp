/*
 * Carries out the category form's inserts, changes and deletes. Both public functions first open
 * the three tables a category reaches into: categories, locations and HTML pieces. A change goes
 * through its own checks and then the table's rename(), even when the name is the same. Open
 * windows are told to read again only after a write has succeeded.
 */
#include "categories/category_writes.h"

#include "data/browse_registry.h"
#include "data/category_name.h"
#include "data/messages.h"
#include "data/prompter.h"
#include "data/store.h"

namespace corvalle {
namespace {

QString categoryKey()
{
    return categoriesLayout().keys[CategoriesTable::K_Category].description;
}

bool openTables()
{
    DataStore& store = DataStore::current();
    // Stops at the first table that fails to open, so the ones after it are not tried.
    return store.categories.open() == NoError && store.locations.open() == NoError &&
           store.catHtml.open() == NoError;
}

// Whether a category other than `category` has its name.
bool nameTaken(const CategoryRecord& category)
{
    const std::optional<CategoryRecord> found =
        DataStore::current().categories.find(CategoriesTable::K_Category, category);
    // The id comparison lets a category find itself: saving category 7 with a new description
    // meets its own name and is not a duplicate, while the same name under id 9 is.
    return found && found->id != category.id;
}

ErrorCode change(const CategoryRecord& asTyped)
{
    CategoriesTable& table = DataStore::current().categories;
    if (!CategoriesTable::acceptsName(asTyped.category))
        return FieldContentsError;
    CategoryRecord category = asTyped;
    category.category = trimmedCategoryName(asTyped.category);
    // Tested before rename() so that a duplicate error from there can be told apart: with the name
    // known to be free, the clash must lie in the HTML pieces.
    if (nameTaken(category)) {
        reportDuplicateKey(categoryKey());
        return DuplicateKeyError;
    }
    const ErrorCode code = table.rename(category);
    if (code == DuplicateKeyError)
        // The name is free, so it is the pieces that clash: ones left under the new name.
        Prompter::current().show(
            QStringLiteral("HTML of the same type is already stored for the name \"%1\". "
                           "Remove it first; the category keeps its name.")
                .arg(category.category.clippedText()),
            QStringLiteral("Duplicate Key Error"), PromptIcon::Warning);
    else if (code != NoError)
        reportChangeFailure(table.layout().displayName, table.lastErrorText());
    return code;
}

} // namespace

ErrorCode saveCategory(Request request, CategoryRecord& category)
{
    if (!openTables())
        return FileNotOpenError;
    // Written into the caller's record, which therefore holds the trimmed name even when the write
    // then fails.
    category.category = trimmedCategoryName(category.category); // as it is stored
    const ErrorCode code = request == InsertRecord
                               ? DataStore::current().categories.insert(category)
                               : change(category);
    if (code == NoError)
        RefreshThreads::current().notifyAll();
    return code;
}

bool deleteCategory(const CategoryRecord& category)
{
    // A table that does not open and an erase() that returns false both give false, and no refresh
    // notice is posted.
    if (!openTables() || !DataStore::current().categories.erase(category))
        return false;
    RefreshThreads::current().notifyAll();
    return true;
}

} // namespace corvalle
