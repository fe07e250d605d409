#include "import/import_windows.h"

#include "app/command_table.h"
#include "import/import_main.h"

namespace corvalle {

void registerImportWindows()
{
    registerChildWindow(
        QLatin1String(ImportMain::procedure), [] { return new ImportMain; }, true);
}

} // namespace corvalle
