#pragma once

#include <QStringList>
#include <QTextStream>

#include "cli/cli_command.h"

// corvalle-cli: the data operations of the program from a terminal.
namespace corvalle {

// Runs one command (`arguments` without the program name); results go to `out`, messages
// to `err`. What a command reads comes from `in`, or standard input when it is null.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err,
           QTextStream* in = nullptr);

} // namespace corvalle
