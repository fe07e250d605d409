/*
 * Tests one stored location and saves the verdict. The row found by id supplies the key for
 * reading the record that is tested; if either read fails, the test is not run.
 */
#include "linkcheck/test_highlighted.h"

#include "data/store.h"

namespace corvalle {

LinkTestResult testHighlightedLocation(RecordId id, const LocationTester& test,
                                       LocationRecord* saved)
{
    LocationsTable& locations = DataStore::current().locations;
    LocationRecord row;
    if (locations.getById(id, row) != NoError)
        return LinkUnknown;
    LocationRecord record;
    if (locations.get(LocationsTable::K_Location, row, record) != NoError)
        return LinkUnknown;

    const LinkTestResult result = test(record);
    // For other results, fields the test filled in are not saved either.
    if (!applyLinkTestResult(record, result, today()))
        return result;
    // `saved` is filled only after a successful write; the result is returned either way.
    if (locations.change(record) == NoError && saved)
        *saved = record;
    return result;
}

} // namespace corvalle
