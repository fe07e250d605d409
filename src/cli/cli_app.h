#pragma once

#include <QStringList>
#include <QTextStream>

// corvalle-cli: the data operations of the program from a terminal.
namespace corvalle {

enum CliExit { ExitDone = 0, ExitRefused = 1, ExitUsage = 2 };

// Runs one command (`arguments` without the program name); results go to `out`, messages
// to `err`.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace corvalle
