/*
 * Reads the categories table in name order, opening it first if needed, and drops the page HTML
 * records, so an empty result can also mean that nothing else was stored.
 */
#include "categories/assignable_categories.h"

#include "data/store.h"
#include "locations/location_form_rules.h"

namespace corvalle {

std::vector<CategoryRecord> assignableCategories()
{
    std::vector<CategoryRecord> list;
    CategoriesTable& categories = DataStore::current().categories;
    if (!categories.isOpen() && categories.open() != NoError)
        return list;
    auto cursor = categories.read(CategoriesTable::K_Category);
    CategoryRecord c;
    while (cursor.next(c))
        if (!isPageHtmlCategory(c.category))
            list.push_back(c);
    return list;
}

} // namespace corvalle
