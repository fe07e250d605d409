/*
 * Walks the locations table one record at a time and writes link test results back. The caller
 * loops on next(), asks currentSelected() whether to test, and hands the result to store(), which
 * acts on the record next() last read. A table that did not open leaves no cursor, so next()
 * returns false at once.
 */
#include "linkcheck/validate_run.h"

#include "data/messages.h"
#include "linkcheck/batch_check.h"

namespace corvalle {

ValidateRun::ValidateRun(LocationsTable& locations, ValidateChoice choice)
    : locations_(locations)
    , choice_(std::move(choice))
    , opened_(locations.open() == NoError)
{
    if (!opened_)
        return;
    total_ = locations.records();
    cursor_.emplace(locations.read(LocationsTable::K_CategoryLocation));
}

bool ValidateRun::next()
{
    if (!cursor_ || !cursor_->next(current_))
        return false;
    ++count_;
    return true;
}

bool ValidateRun::currentSelected() const
{
    return selectedForBatch(current_, choice_);
}

bool ValidateRun::store(LinkTestResult result, const HttpFetch& fetched)
{
    if (result == LinkCancelled)
        return false;
    // A result that does not mark the record is counted but not saved, and the run goes on.
    if (!applyLinkTestResult(current_, result, today())) {
        ++tally_.unknown;
        return true;
    }
    if (!saveTestedLocation(locations_, current_))
        return false;
    // Counted only after the save, so passed and failed cover written marks only.
    ++(result == LinkPassed ? tally_.passed : tally_.failed);
    if (result == LinkFailed)
        failures_.push_back({current_.location.clippedText(), failureReason(fetched)});
    return true;
}

// A plain save: the category rule belongs to the forms, and an address whose category has
// gone is still worth its mark.
bool saveTestedLocation(LocationsTable& locations, const LocationRecord& r)
{
    if (locations.put(r) == NoError)
        return true;
    reportChangeFailure(QStringLiteral("Process:View"), locations.lastErrorText(),
                        QStringLiteral("Record was not updated"));
    return false;
}

} // namespace corvalle
