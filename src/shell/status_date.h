#pragma once

#include <QString>

#include "data/dates.h"

namespace corvalle {

// The frame's date zone: the day's name, ", " and the long date ("Friday, December 18, 2026").
QString statusDateText(DayNumber day);

} // namespace corvalle
