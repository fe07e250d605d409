#include "favorites/favorites_windows.h"

#include "favorites/read_ie_urls.h"
#include "favorites/validate_ie_links.h"
#include "widgets/command_table.h"

namespace corvalle {

void registerFavoritesWindows()
{
    // The import has no menu item: the Import window starts it by name.
    registerChildWindow(QLatin1String(Read_IE_URLs::procedure), &Read_IE_URLs::start, false);
    registerChildWindow(QLatin1String(ValidateIELinks::procedure), &ValidateIELinks::start, false);
}

} // namespace corvalle
