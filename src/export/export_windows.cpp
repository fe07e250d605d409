/*
 * Registers, under ExportMain's procedure name, a factory that makes a new window per call.
 */
#include "export/export_windows.h"

#include "export/export_main.h"
#include "widgets/command_table.h"

namespace corvalle {

void registerExportWindows()
{
    registerChildWindow(
        QLatin1String(ExportMain::procedure), [] { return new ExportMain; }, false);
}

} // namespace corvalle
