/*
 * Registers Setup's run function as a modal window under its procedure name.
 */
#include "app/options_windows.h"

#include "app/command_table.h"
#include "app/setup.h"

namespace corvalle {

void registerOptionsWindows()
{
    registerModalWindow(QLatin1String(Setup::procedure), Setup::run);
}

} // namespace corvalle
