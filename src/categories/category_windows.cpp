/*
 * Registers the category browse under its procedure name, with a function that creates the window.
 */
#include "categories/category_windows.h"

#include "app/command_table.h"
#include "categories/browse_categories.h"

namespace corvalle {

void registerCategoryWindows()
{
    registerChildWindow(
        QLatin1String(BrowseCategories::procedure), [] { return new BrowseCategories; }, true);
}

} // namespace corvalle
