#pragma once

#include <QString>

#include "categories/assign_category.h"
#include "cli/cli_command.h"
#include "cli/command_line.h"

// The category options of the import commands: --method selected|guess|ask and
// --category C, the question asked on the terminal (a best guess without one).
namespace corvalle {

// Sets `how` from the options; the problem with them, blank when there is none.
QString categoryOptions(const CommandLine& line, const CliContext& c, CategoryAssignment& how);

} // namespace corvalle
