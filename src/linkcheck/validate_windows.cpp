/*
 * Ties the command name ValidateAllLinks to the function that starts the link validation.
 */
#include "linkcheck/validate_windows.h"

#include "linkcheck/validate_all_links.h"
#include "widgets/command_table.h"

namespace corvalle {

void registerLinkCheckWindows()
{
    registerChildWindow(QStringLiteral("ValidateAllLinks"), &ValidateAllLinks::start, false);
}

} // namespace corvalle
