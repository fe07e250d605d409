/*
 * Collects what runCli writes to its two streams, beside its exit code.
 */
#include "support/cli_runner.h"

#include <QTextStream>

#include "cli/cli_app.h"

CliRun cli(const QStringList& arguments)
{
    CliRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = corvalle::runCli(arguments, out, err);
    return run;
}
