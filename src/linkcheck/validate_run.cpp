#include "linkcheck/validate_run.h"

#include "data/messages.h"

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

bool ValidateRun::store(LinkTestResult result)
{
    if (result == LinkCancelled)
        return false;
    if (!applyLinkTestResult(current_, result, today()))
        return true;
    return saveTestedLocation(locations_, current_);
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
