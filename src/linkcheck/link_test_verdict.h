#pragma once

#include <QString>

#include "linkcheck/link_test.h"

// What the frame's status bar says once a link test or a "Validate All Links" run has ended,
// so that the user learns the outcome after the windows have closed.
namespace corvalle {

// "Passed: <address>", "Failed: <address> (<reason>)" or "Unknown: <address>"; blank for a
// test that was cancelled or has not ended.
QString linkTestVerdict(const LinkTest& test);

struct ValidateTally {
    int passed = 0;
    int failed = 0;
    int unknown = 0;
};

// "Validated N links: P passed, F failed", with the unknown ones when there are any and
// "(stopped before the end)" when the run did not reach the last location.
QString validateRunVerdict(const ValidateTally& tally, bool complete);

} // namespace corvalle
