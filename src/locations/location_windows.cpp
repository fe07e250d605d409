#include "locations/location_windows.h"

#include "app/command_table.h"
#include "data/store.h"
#include "locations/browse_corval.h"

namespace corvalle {

void registerLocationWindows()
{
    registerChildWindow(
        QLatin1String(BrowseCORVAL::procedure),
        []() -> QWidget* {
            DataStore& store = DataStore::current();
            if (store.locations.open() != NoError || store.categories.open() != NoError)
                return nullptr; // the table has said why; the frame goes on
            return new BrowseCORVAL;
        },
        true);
}

} // namespace corvalle
