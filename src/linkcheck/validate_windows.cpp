/*
 * Enters the bulk link test's start function in the frame's table of child windows.
 */
#include "linkcheck/validate_windows.h"

#include "app/command_table.h"
#include "linkcheck/validate_all_links.h"

namespace corvalle {

void registerLinkCheckWindows()
{
    registerChildWindow(QStringLiteral("ValidateAllLinks"), &ValidateAllLinks::start, false);
}

} // namespace corvalle
