#include "app/window_starters.h"

namespace corvalle {

void registerWindowStarters()
{
    // One line a subsystem: its register...Windows() function.
}

} // namespace corvalle
