#pragma once

#include <atomic>
#include <functional>

#include <QList>
#include <QString>

#include "data/tables.h"
#include "linkcheck/http_session.h"
#include "linkcheck/validate_selection.h"

// The batch check of the command line: every chosen http and https location fetched with
// many transfers at once, each judged by the link test's steps. The results wait in memory
// and are written in one short transaction about once a second, so that other programs can
// read and write the store between those writes.
namespace corvalle {

struct BatchOptions {
    ValidateChoice choice; // the test types of the Test Links window
    int jobs = 16;         // transfers at once
    int perHost = 4;       // of them to one host
    // Every address the Link Test window fetches, not only http and https ones.
    bool everyFetchable = false;
    bool failErrorStatus = false; // a final HTTP status of 400 or more fails (Favorites)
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
    bool unwritable = false; // the store cannot be written: nothing was checked
    bool saveFailed = false; // some results could not be written
    QString saveError;       // why the last write failed
    QList<BatchFailure> failures;
};

// The batch checks http and https addresses in any letter case, unlike the window's run.
bool isWebAddress(const QString& location);
// The addresses the link test's library fetches: http, https and ftp ones, and those without
// a scheme, which it tries as web addresses; any other scheme it refuses.
bool isLinkTestAddress(const QString& location);
bool selectedForBatch(const LocationRecord& r, const ValidateChoice& choice);

// Why a fetch failed the link test: its failure ("time-out", "unknown host", "refused", ...),
// the status line of an answer with an error status, or "\"404\" in page".
QString failureReason(const HttpFetch& fetch);

using BatchProgress = std::function<void(const BatchSummary& soFar)>;

// Checks the selected locations of `locations`, which must be open; when the store cannot be
// written, nothing is fetched and the summary says so. Once `stop` is set no transfer starts
// and those under way are abandoned; the summary then says it was interrupted. The results
// so far are written at the end. `progress` is called about once a second and at the end.
BatchSummary runBatchCheck(LocationsTable& locations, const BatchOptions& options,
                           const std::atomic<bool>& stop, const BatchProgress& progress = {});

} // namespace corvalle
