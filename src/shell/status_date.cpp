/*
 * Puts a day's name before its long date, parted by a comma.
 */
#include "shell/status_date.h"

namespace corvalle {

QString statusDateText(DayNumber day)
{
    return dayName(day) + QStringLiteral(", ") + formatLongDate(day);
}

} // namespace corvalle
