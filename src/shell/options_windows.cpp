#include "shell/options_windows.h"

#include "shell/setup.h"
#include "widgets/command_table.h"

namespace corvalle {

void registerOptionsWindows()
{
    registerModalWindow(QLatin1String(Setup::procedure), Setup::run);
}

} // namespace corvalle
