#pragma once

#include <atomic>
#include <functional>

#include <QList>
#include <QString>

#include "data/tables.h"
#include "linkcheck/http_session.h"
#include "linkcheck/validate_selection.h"

// The batch check of the command line: every chosen http and https location fetched with
// many transfers at once, each judged by the link test's steps and saved as it arrives.
namespace corvalle {

struct BatchOptions {
    ValidateChoice choice; // the test types of the Test Links window
    int jobs = 16;         // transfers at once
    int perHost = 4;       // of them to one host
};

struct BatchFailure {
    QString address;
    QString reason;
};

struct BatchSummary {
    int selected = 0;
    int checked = 0;
    int passed = 0;
    int failed = 0;
    int unknown = 0;
    bool interrupted = false;
    bool saveFailed = false; // a result or a commit could not be written
    QList<BatchFailure> failures;
};

// The batch checks http and https addresses in any letter case, unlike the window's run.
bool isWebAddress(const QString& location);
bool selectedForBatch(const LocationRecord& r, const ValidateChoice& choice);

// Why a fetch failed the link test: its failure ("time-out", "unknown host", "refused", ...),
// the status line of an error answer with "404" in its page, or "\"404\" in page".
QString failureReason(const HttpFetch& fetch);

using BatchProgress = std::function<void(const BatchSummary& soFar)>;

// Checks the selected locations of `locations`, which must be open.
// Results are committed at least once a second. Once `stop` is set no transfer starts and
// those under way are abandoned; the summary then says it was interrupted. `progress` is
// called at most once a second and at the end.
BatchSummary runBatchCheck(LocationsTable& locations, const BatchOptions& options,
                           const std::atomic<bool>& stop, const BatchProgress& progress = {});

} // namespace corvalle
