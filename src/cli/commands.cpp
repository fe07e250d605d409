/*
 * Joins the command groups into one table, built on the first call and shared by later ones.
 */
#include "cli/commands.h"

namespace corvalle {

const std::vector<CliCommand>& cliCommands()
{
    static const std::vector<CliCommand> table = [] {
        std::vector<CliCommand> all;
        // Groups are appended in the order listed, so moving a line here moves its commands in the
        // table.
        for (const CliGroup& group : {
                 categoriesCommands(),
                 categoryHtmlCommands(),
                 addCommands(),
                 changeCommands(),
                 listCommands(),
                 settingsCommands(),
                 checkCommands(),
                 exportCommands(),
                 importCommands(),
                 importOldCommands(),
                 favoritesCommands(),
                 captureCommands(),
                 backupCommands(),
                 reportCommands(),
                 syncCommands(),
             })
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    // The table is static and const, so callers may keep this reference.
    return table;
}

} // namespace corvalle
