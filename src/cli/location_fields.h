#pragma once

#include <QStringList>

#include "cli/cli_command.h"
#include "cli/command_line.h"
#include "data/records.h"

// The location fields that add and set take as options, and how their values go into a
// record: each within its field's width, with a warning when cut.
namespace corvalle {

// The options naming a field (without "--"), each taking a value.
QStringList locationFieldOptions();

// The usage lines of those options.
QStringList locationFieldUsage();

// Puts the value of every field option that `line` holds into `r`, leaving the other
// fields as they are. False, with line.error() saying why, when a value does not fit.
bool readLocationFields(const CliContext& c, CommandLine& line, LocationRecord& r);

} // namespace corvalle
