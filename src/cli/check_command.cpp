/*
 * Turns the words after the command name into batch options, runs the check over the locations and
 * reports how it went. runCheck() parses first, then opens the locations table, then runs with an
 * interrupt guard in place, so a bad command line is refused before this command opens its table.
 * The summary that comes back decides both the output and the exit code.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_interrupt.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "linkcheck/batch_check.h"

// corvalle-cli check: the batch link check of the chosen http and https locations.
namespace corvalle {
namespace {

constexpr int maxJobs = 256;

QString summaryLine(const BatchSummary& s)
{
    return QStringLiteral("%1 checked, %2 passed, %3 failed, %4 unknown")
        .arg(s.checked)
        .arg(s.passed)
        .arg(s.failed)
        .arg(s.unknown);
}

QJsonObject summaryJson(const BatchSummary& s)
{
    // Addresses and reasons go in as they are, because writeJson() escapes the control characters
    // when the document is written.
    QJsonArray failures;
    for (const BatchFailure& f : s.failures)
        failures.append(QJsonObject{{QStringLiteral("address"), f.address},
                                    {QStringLiteral("reason"), f.reason}});
    return QJsonObject{{QStringLiteral("checked"), s.checked},
                       {QStringLiteral("passed"), s.passed},
                       {QStringLiteral("failed"), s.failed},
                       {QStringLiteral("unknown"), s.unknown},
                       {QStringLiteral("interrupted"), s.interrupted},
                       {QStringLiteral("saveFailed"), s.saveFailed},
                       {QStringLiteral("failures"), failures}};
}

struct CheckRequest {
    BatchOptions options;
    OutputFormat format = OutputFormat::Tsv;
};

// The words after "check"; nothing, with `problem` set, when they do not make sense.
std::optional<CheckRequest> parseCheckOptions(const QStringList& words, QString* problem)
{
    const auto refuse = [problem](const QString& why) {
        *problem = why;
        return std::nullopt;
    };
    CommandLine line(words,
                     {QStringLiteral("before"), QStringLiteral("jobs"), QStringLiteral("format")},
                     {QStringLiteral("untested")});
    CheckRequest request;
    BatchOptions& options = request.options;
    DayNumber before = 0;
    // The chain stops at the first option that does not fit, so error() holds that one problem. An
    // absent option leaves the default in `options` or `request` untouched.
    if (!line.isValid() || !line.number(QStringLiteral("jobs"), 1, maxJobs, options.jobs) ||
        !line.date(QStringLiteral("before"), before) || !line.format(request.format))
        return refuse(line.error());
    if (!line.positional().isEmpty())
        return refuse(QStringLiteral("check takes no address"));
    const bool byDate = line.has(QStringLiteral("before"));
    if (byDate && line.has(QStringLiteral("untested")))
        return refuse(QStringLiteral("--untested and --before exclude each other"));
    if (line.has(QStringLiteral("untested")))
        options.choice.testType = QString::fromLatin1(test_type::untested);
    if (byDate) {
        // Day 0 is no date; let through, it would make the limit below -1.
        if (before == 0)
            return refuse(QStringLiteral("--before takes a date as YYYY-MM-DD"));
        // Tested before the date, not on it.
        options.choice.testType = QString::fromLatin1(test_type::byDate);
        // Day numbers count single days, so --before 2024-03-10 gives the number of 2024-03-09.
        options.choice.lastTestedBy = before - 1;
    }
    return request;
}

// Runs the check until it ends or Ctrl+C stops it: the failed locations (and, as JSON, the
// counts) to standard output, progress, the summary and messages to standard error.
int runCheck(const CliContext& c)
{
    QString problem;
    const std::optional<CheckRequest> request = parseCheckOptions(c.words, &problem);
    if (!request)
        return c.usage(problem);
    if (!c.open({&c.store.locations}))
        return ExitUsage;

    // Has to exist before the run starts, and lives until the function returns, so Ctrl+C while
    // the results are being written also sets the flag instead of ending the process.
    const InterruptGuard guard;
    const BatchSummary summary = runBatchCheck(
        c.store.locations, request->options, guard.requested(), [&c](const BatchSummary& s) {
            c.err << "checked " << s.checked << " of " << s.selected << Qt::endl;
        });
    // Tested before any output, since nothing was checked and there is no list to show.
    if (summary.unwritable)
        return c.fileError(QStringLiteral("the results cannot be saved, so nothing was checked: ") +
                           summary.saveError);

    if (request->format == OutputFormat::Json) {
        writeJson(c.out, QJsonDocument(summaryJson(summary)));
    } else {
        for (const BatchFailure& f : summary.failures)
            c.out << tsvLine({f.address, f.reason}) << '\n';
        // Flushed first so that on a terminal the list stands above the summary, which goes
        // through another stream.
        c.out.flush();
        // Kept off the list of failures, which stays one location a line.
        c.err << summaryLine(summary) << (summary.interrupted ? " (interrupted)" : "") << Qt::endl;
    }
    // Comes after the output, so the results are shown even when some were not saved. A failed
    // save also outranks an interruption: the exit code is then 2, not 130.
    if (summary.saveFailed)
        return c.fileError(QStringLiteral("some results could not be saved: ") + summary.saveError);
    return summary.interrupted ? ExitInterrupted : ExitDone;
}

} // namespace

CliGroup checkCommands()
{
    return {{QStringLiteral("check"),
             {QStringLiteral("[--untested | --before YYYY-MM-DD] [--jobs N] [--format tsv|json]"),
              QStringLiteral("tests the http and https locations, 16 at once by default (at most"),
              QStringLiteral("4 to a host), saving each result; lists the failed ones; Ctrl+C"),
              QStringLiteral("stops (exit 130)")},
             runCheck}};
}

} // namespace corvalle
