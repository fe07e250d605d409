#pragma once

#include <functional>

#include "data/records.h"
#include "linkcheck/link_test.h"

// The Test command of Browse Locations, apart from its window: tests the highlighted
// location and stores what the test found.
namespace corvalle {

using LocationTester = std::function<LinkTestResult(LocationRecord&)>;

// Reads location `id` again by its address (URL:K_Location) and runs `test` on a copy of it
// (normally TestLink::run on URL:Location). Unknown and Cancelled save nothing; on
// Cancelled the browse window closes. Passed and Failed set URL:Validated and
// URL:LastValidated to today and save the record with the standard change (whose message
// shows when it fails); `saved` then receives the record as stored, for the list to show
// its new validation icon at once. A location that cannot be read is Unknown, untested.
LinkTestResult testHighlightedLocation(RecordId id, const LocationTester& test,
                                       LocationRecord* saved = nullptr);

} // namespace corvalle
