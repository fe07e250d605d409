#pragma once

#include <QString>
#include <QStringList>

// The desktop program's command line.
namespace corvalle {

struct StartOptions {
    QString dataDir;      // from "--data-dir DIR" or "--data-dir=DIR" (the last one counts)
    bool help = false;    // --help or -h
    bool version = false; // --version
    QString problem;      // why the command line cannot be followed, or blank

    // The program answers on the terminal and ends, without a window.
    bool answersOnly() const { return help || version || !problem.isEmpty(); }
};

// Reads `arguments` (the program's name first). Options it does not know, such as the
// toolkit's own, are left alone.
StartOptions parseStartOptions(const QStringList& arguments);

// The usage or the version on standard output, or the problem and the usage on standard
// error; the exit code.
int answerOnTerminal(const StartOptions& options);

} // namespace corvalle
