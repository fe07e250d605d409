#pragma once

#include "cli/cli_command.h"
#include "cli/cli_output.h"

// The command groups of corvalle-cli, each in a file of its own.
namespace corvalle {

CliGroup categoriesCommands();
CliGroup categoryHtmlCommands();
CliGroup addCommands();
CliGroup changeCommands();
CliGroup listCommands();
CliGroup settingsCommands();
CliGroup checkCommands();
CliGroup exportCommands();
CliGroup importCommands();
CliGroup importOldCommands();
CliGroup favoritesCommands();
CliGroup captureCommands();
CliGroup backupCommands();
CliGroup reportCommands();
CliGroup syncCommands();

// Every command, in the order the usage shows them.
const std::vector<CliCommand>& cliCommands();

} // namespace corvalle
