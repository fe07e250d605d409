#pragma once

#include <functional>

#include "cli/cli_command.h"
#include "import/import_file.h"

// The part that every import command shares: progress on standard error in steps of ten
// percent, Ctrl+C that stops after the current find keeping what was stored, the completion
// message, and the refused records on standard error with exit status 1.
namespace corvalle {

// While each location's category is asked for (`asking`), the questions show the progress.
int runImport(const CliContext& c, const std::function<ImportOutcome(const ImportHooks&)>& run,
              bool asking = false);

} // namespace corvalle
