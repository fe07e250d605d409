#pragma once

#include <functional>

#include <QString>

// Starts a text (an address, a document or a command line) with the program the desktop
// associates with it, through Shell::current().
namespace corvalle {

// Tries the whole text, then the text split into program and arguments at a closing
// quote or the first blank, then at every blank from the last one back, and finally
// starts it as a command line. When nothing starts, shows "Could not start <text>."
// through Prompter::current() and returns false. Before any attempt that would start a
// program (Shell::isProgram) it asks "Start the program <name>?", No the default; on No it
// stops and returns false. `busy`, when given, is called with true before the direct start
// and with false after it (a window shows the wait pointer).
bool launchFile(const QString& text, const std::function<void(bool)>& busy = {});

} // namespace corvalle
