#pragma once

#include <functional>

#include "cli/cli_command.h"
#include "import/import_file.h"

// The part that every import command shares: progress on standard error in steps of ten
// percent, Ctrl+C that stops after the current find keeping what was stored, and the
// completion message.
namespace corvalle {

int runImport(const CliContext& c, const std::function<ImportOutcome(const ImportHooks&)>& run);

} // namespace corvalle
