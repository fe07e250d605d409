#include "locations/location_windows.h"

#include "data/store.h"
#include "locations/browse_categories_and_url.h"
#include "locations/browse_corval.h"
#include "widgets/command_table.h"

namespace corvalle {
namespace {

// A location list starts once its tables are open; when one cannot be, the table has said
// why and the frame goes on.
template <class Window> void registerLocationList()
{
    registerChildWindow(
        QLatin1String(Window::procedure),
        []() -> QWidget* {
            DataStore& store = DataStore::current();
            if (store.locations.open() != NoError || store.categories.open() != NoError)
                return nullptr;
            return new Window;
        },
        true);
}

} // namespace

void registerLocationWindows()
{
    registerLocationList<BrowseCORVAL>();
    registerLocationList<BrowseCategoriesAndURL>();
}

} // namespace corvalle
