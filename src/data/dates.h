#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Dates are day numbers (day 4 is 1 January 1801, 0 is no date); times are hundredths of a
// second since midnight plus one (1 is midnight, 0 is no time).
namespace corvalle {

using DayNumber = qint32;
using ClockTime = qint32;

QDate dateOfDay(DayNumber day);      // invalid for 0
DayNumber dayOfDate(const QDate& d); // 0 for an invalid date
DayNumber today();

QTime timeOfClock(ClockTime clock); // invalid for 0
ClockTime clockOfTime(const QTime& t);
ClockTime clockNow();

// "@d17": the system's short date format; blank for 0.
QString formatShortDate(DayNumber day);
// Reads a date typed in the system's short date format (or as yyyy-mm-dd); a blank text
// is 0. `ok` is false when the text is not a date.
DayNumber parseShortDate(const QString& text, bool* ok = nullptr);
// "yyyy-mm-dd", blank for 0: the form used by files and the command line.
QString formatIsoDate(DayNumber day);
DayNumber parseIsoDate(const QString& text, bool* ok = nullptr);
// "D4": "December 18, 2026".
QString formatLongDate(DayNumber day);
// "T3": "2:05PM".
QString formatClock(ClockTime clock);
// The day's English name, from the day-name table indexed by day number modulo 7.
QString dayName(DayNumber day);

} // namespace corvalle
