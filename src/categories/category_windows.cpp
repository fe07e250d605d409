/*
 * Registers Browse Categories under its procedure name, with a function that makes a new window at
 * each call.
 */
#include "categories/category_windows.h"

#include "categories/browse_categories.h"
#include "widgets/command_table.h"

namespace corvalle {

void registerCategoryWindows()
{
    registerChildWindow(
        QLatin1String(BrowseCategories::procedure), [] { return new BrowseCategories; }, true);
}

} // namespace corvalle
