/*
 * Registers the export window under its procedure name, with a function that creates it.
 */
#include "export/export_windows.h"

#include "app/command_table.h"
#include "export/export_main.h"

namespace corvalle {

void registerExportWindows()
{
    registerChildWindow(
        QLatin1String(ExportMain::procedure), [] { return new ExportMain; }, false);
}

} // namespace corvalle
