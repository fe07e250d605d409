/*
 * Calls the registration function of one subsystem after another. A subsystem that gains its first
 * window needs its header and its call added here: the calls are explicit, so registration does
 * not hang on the order in which static objects are initialised.
 */
#include "shell/window_starters.h"

#include "capture/capture_windows.h"
#include "categories/category_windows.h"
#include "export/export_windows.h"
#include "favorites/favorites_windows.h"
#include "import/import_windows.h"
#include "linkcheck/validate_windows.h"
#include "locations/location_windows.h"
#include "reports/report_windows.h"
#include "shell/about.h"
#include "shell/options_windows.h"
#include "sync/sync_windows.h"

namespace corvalle {

void registerWindowStarters()
{
    // One line a subsystem: its register...Windows() function.
    registerAboutWindow();
    registerCaptureWindows();
    registerCategoryWindows();
    registerExportWindows();
    registerFavoritesWindows();
    registerImportWindows();
    registerLinkCheckWindows();
    registerLocationWindows();
    registerOptionsWindows();
    registerReportWindows();
    registerSyncWindows();
}

} // namespace corvalle
