#pragma once

#include <optional>
#include <vector>

#include "data/tables.h"
#include "linkcheck/link_test.h"
#include "linkcheck/link_test_verdict.h"
#include "linkcheck/validate_selection.h"

// One run of "Validate All Links": every location in category-then-address order, the ones
// the choice selects tested by the caller, each result saved as it comes.
namespace corvalle {

// A location the run marked Failed, and why.
struct LinkFailure {
    QString address;
    QString reason;
};

class ValidateRun {
public:
    // Opens the table (a failure has been shown and the run has nothing to read).
    ValidateRun(LocationsTable& locations, ValidateChoice choice);

    bool opened() const { return opened_; }
    qint64 total() const { return total_; }
    qint64 count() const { return count_; } // the records handled so far, skipped ones too
    const ValidateTally& tally() const { return tally_; } // the tests' results, as saved
    const std::vector<LinkFailure>& failures() const { return failures_; } // as saved, in order

    // Moves to the next location; false after the last.
    bool next();
    LocationRecord& current() { return current_; }
    // Web addresses, http and https in any letter case, as the command line's check takes.
    bool currentSelected() const;

    // Follows the link test's result for the current location: Passed and Failed are saved
    // with today's date, Unknown is passed over. False when the run must end: the test was
    // cancelled or the save failed (its message has been shown). `fetched` is what the
    // test's fetch brought, which says why a failed test failed.
    bool store(LinkTestResult result, const HttpFetch& fetched = {});

private:
    LocationsTable& locations_;
    ValidateChoice choice_;
    bool opened_;
    qint64 total_ = 0;
    qint64 count_ = 0;
    std::optional<LocationsTable::Cursor> cursor_;
    LocationRecord current_;
    ValidateTally tally_;
    std::vector<LinkFailure> failures_;
};

// Saves a location the link test has marked, with the bulk run's failure message ("Record
// was not updated"). False when it was not saved.
bool saveTestedLocation(LocationsTable& locations, const LocationRecord& r);

} // namespace corvalle
