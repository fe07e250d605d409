/*
 * Registers two child windows and one modal window under their procedure names, each with a
 * function that creates it when called; the modal one lives on the stack until exec() returns.
 */
#include "import/import_windows.h"

#include "import/import_corval.h"
#include "import/import_main.h"
#include "import/monitor_clipboard.h"
#include "widgets/command_table.h"

namespace corvalle {

void registerImportWindows()
{
    registerChildWindow(
        QLatin1String(ImportMain::procedure), [] { return new ImportMain; }, true);
    registerChildWindow(
        QLatin1String(MonitorClipboard::procedure), [] { return new MonitorClipboard; }, true);
    registerModalWindow(QLatin1String(ImportCORVAL::procedure), [](QWidget* parent) {
        ImportCORVAL window(parent);
        window.exec();
    });
}

} // namespace corvalle
