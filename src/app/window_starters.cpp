/*
 * Runs the window registration of six subsystems, in the order written, so that a caller depends
 * on this one function and not on each subsystem's header.
 */
#include "app/window_starters.h"

#include "categories/category_windows.h"
#include "export/export_windows.h"
#include "import/import_windows.h"
#include "linkcheck/validate_windows.h"
#include "locations/location_windows.h"
#include "reports/report_windows.h"

namespace corvalle {

void registerWindowStarters()
{
    // One line a subsystem: its register...Windows() function.
    registerCategoryWindows();
    registerExportWindows();
    registerImportWindows();
    registerLinkCheckWindows();
    registerLocationWindows();
    registerReportWindows();
}

} // namespace corvalle
