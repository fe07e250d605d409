#include "capture/capture_windows.h"

#include "capture/wizard_new_url.h"
#include "widgets/command_table.h"

namespace corvalle {

void registerCaptureWindows()
{
    // Each start opens a wizard of its own.
    registerChildWindow(
        QLatin1String(WizardNewURL::procedure), [] { return WizardNewURL::open(nullptr); }, false);
}

} // namespace corvalle
