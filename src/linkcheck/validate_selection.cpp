/*
 * Keeps the one choice that lasts for the session and matches a location's mark or test date
 * against it.
 */
#include "linkcheck/validate_selection.h"

namespace corvalle {

ValidateChoice& ValidateChoice::session()
{
    static ValidateChoice choice;
    return choice;
}

bool selectedByType(const LocationRecord& r, const ValidateChoice& choice)
{
    const QString type = choice.testType.trimmed();
    if (type.isEmpty() || type == QLatin1String(test_type::all))
        return true;
    if (type == QLatin1String(test_type::untested))
        return r.validated == ValidationUnknown;
    if (type == QLatin1String(test_type::byDate))
        return r.lastValidated <= choice.lastTestedBy;
    // "Cancel" or an unlisted type selects nothing.
    return false;
}

} // namespace corvalle
