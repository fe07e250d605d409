/*
 * Links the synchronisation window's procedure name to the function that creates it.
 */
#include "sync/sync_windows.h"

#include "sync/synchronize_window.h"
#include "widgets/command_table.h"

namespace corvalle {

void registerSyncWindows()
{
    registerChildWindow(QLatin1String(Synchronize::procedure), &Synchronize::start, true);
}

} // namespace corvalle
