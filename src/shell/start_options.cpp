/*
 * Turns the command line into a StartOptions and prints the answer for a run that only answers.
 * Parsing prints nothing: it notes a problem in the result, which answerOnTerminal() turns into
 * text and an exit code.
 */
#include "shell/start_options.h"

#include <cstdio>

#include <QTextStream>

#include "data/program_build.h"

namespace corvalle {
StartOptions parseStartOptions(const QStringList& arguments)
{
    static const QString dataDir = QStringLiteral("--data-dir");
    static const QString withValue = dataDir + QLatin1Char('=');
    StartOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--version")) {
            options.version = true;
        } else if (argument == dataDir || argument.startsWith(withValue)) {
            // The first form takes the next argument and steps over it; value() gives an empty
            // string past the end, so a trailing "--data-dir" is caught below. The second drops 11
            // characters: "--data-dir=/x" gives "/x".
            options.dataDir =
                argument == dataDir ? arguments.value(++i) : argument.mid(withValue.size());
            // An empty folder would quietly be the default one.
            if (options.dataDir.isEmpty())
                options.problem = QStringLiteral("--data-dir needs a folder");
        }
    }
    return options;
}

int answerOnTerminal(const StartOptions& options)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A problem outranks --help and --version.
    if (!options.problem.isEmpty()) {
        err << "corvalle: " << options.problem << "\n" << programUsage();
        return 2;
    }
    if (options.help)
        out << programUsage();
    else
        out << "corvalle " << versionAndBuild() << "\n";
    return 0;
}

} // namespace corvalle
