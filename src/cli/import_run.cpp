/*
 * Runs an import under an interrupt guard, giving it hooks for progress and cancelling, then turns
 * its outcome into messages and an exit code.
 */
#include "cli/import_run.h"

#include "cli/cli_interrupt.h"
#include "cli/cli_output.h"

namespace corvalle {

int runImport(const CliContext& c, const std::function<ImportOutcome(const ImportHooks&)>& run,
              bool asking)
{
    const InterruptGuard guard;
    qint64 shownTenths = 0;
    ImportHooks hooks;
    hooks.progress = [&c, &shownTenths, asking](qint64 done, qint64 total) {
        if (total <= 0 || asking)
            return;
        // Only a higher tenth is shown: 250 of 1000 gives 2 and prints 20%, and 299 gives 2 again
        // and prints nothing.
        const qint64 tenths = done * 10 / total;
        if (tenths <= shownTenths)
            return;
        shownTenths = tenths;
        c.err << "read " << tenths * 10 << "%" << Qt::endl;
    };
    hooks.cancelRequested = [&guard] { return guard.requested().load(); };

    const ImportOutcome outcome = run(hooks);
    if (outcome.status == ImportOutcome::Refused)
        return ExitUsage;
    c.out << terminalText(completionMessage(outcome)) << '\n';
    if (outcome.anyRefused()) {
        c.out.flush();
        // Split first, since terminalText() would write the line ends as \n.
        for (const QString& line : refusalMessage(outcome).split(u'\n'))
            c.err << terminalText(line) << '\n';
        c.err.flush();
    }
    // An interrupt outranks refused records in the exit code.
    if (guard.requested())
        return ExitInterrupted;
    return outcome.anyRefused() ? ExitRefused : ExitDone;
}

} // namespace corvalle
