#include "cli/check_command.h"

#include <atomic>
#include <csignal>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_app.h"
#include "cli/command_line.h"
#include "cli/location_output.h"
#include "linkcheck/batch_check.h"

namespace corvalle {
namespace {

constexpr int maxJobs = 256;

std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onInterrupt(int)
{
    interruptRequested.store(true);
}

// Ctrl+C asks the check to stop for as long as the guard lives.
class InterruptGuard {
public:
    InterruptGuard()
    {
        interruptRequested = false;
        struct sigaction action = {};
        action.sa_handler = &onInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptGuard() { sigaction(SIGINT, &previous_, nullptr); }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction previous_ = {};
};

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

} // namespace

std::optional<CheckRequest> parseCheckOptions(const QStringList& words, QString* problem)
{
    const auto refuse = [problem](const QString& why) {
        *problem = why;
        return std::nullopt;
    };
    const CommandLine line(
        words, {QStringLiteral("before"), QStringLiteral("jobs"), QStringLiteral("format")},
        {QStringLiteral("untested")});
    if (!line.isValid())
        return refuse(line.error());
    if (!line.positional().isEmpty())
        return refuse(QStringLiteral("check takes no address"));

    CheckRequest request;
    BatchOptions& options = request.options;
    const bool byDate = line.has(QStringLiteral("before"));
    if (byDate && line.has(QStringLiteral("untested")))
        return refuse(QStringLiteral("--untested and --before exclude each other"));
    if (line.has(QStringLiteral("untested")))
        options.choice.testType = QString::fromLatin1(test_type::untested);
    if (byDate) {
        bool ok = false;
        const DayNumber before = parseIsoDate(line.value(QStringLiteral("before")), &ok);
        if (!ok || before == 0)
            return refuse(QStringLiteral("--before takes a date as YYYY-MM-DD"));
        // Tested before the date, not on it.
        options.choice.testType = QString::fromLatin1(test_type::byDate);
        options.choice.lastTestedBy = before - 1;
    }
    if (line.has(QStringLiteral("jobs"))) {
        bool ok = false;
        options.jobs = line.value(QStringLiteral("jobs")).toInt(&ok);
        if (!ok || options.jobs < 1 || options.jobs > maxJobs)
            return refuse(QStringLiteral("--jobs takes a whole number from 1 to %1").arg(maxJobs));
    }
    const QString format = line.value(QStringLiteral("format"), QStringLiteral("tsv"));
    if (format != QLatin1String("tsv") && format != QLatin1String("json"))
        return refuse(QStringLiteral("--format takes tsv or json"));
    request.json = format == QLatin1String("json");
    return request;
}

int runCheck(DataStore& store, const CheckRequest& request, QTextStream& out, QTextStream& err)
{
    if (store.locations.open() != NoError)
        return ExitUsage;

    const InterruptGuard guard;
    const BatchSummary summary = runBatchCheck(
        store.locations, request.options, interruptRequested, [&err](const BatchSummary& s) {
            err << "checked " << s.checked << " of " << s.selected << Qt::endl;
        });

    if (request.json) {
        out << QJsonDocument(summaryJson(summary)).toJson(QJsonDocument::Indented);
    } else {
        for (const BatchFailure& f : summary.failures)
            out << escapeTsv(f.address) << '\t' << escapeTsv(f.reason) << '\n';
        out.flush();
        // Kept off the list of failures, which stays one location a line.
        err << summaryLine(summary) << (summary.interrupted ? " (interrupted)" : "") << Qt::endl;
    }
    if (summary.saveFailed) {
        err << "corvalle-cli: some results could not be saved" << Qt::endl;
        return ExitUsage;
    }
    return summary.interrupted ? ExitInterrupted : ExitDone;
}

} // namespace corvalle
