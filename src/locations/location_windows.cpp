#include "locations/location_windows.h"

#include "app/command_table.h"
#include "locations/browse_corval.h"

namespace corvalle {

void registerLocationWindows()
{
    registerChildWindow(
        QLatin1String(BrowseCORVAL::procedure), [] { return new BrowseCORVAL; }, true);
}

} // namespace corvalle
