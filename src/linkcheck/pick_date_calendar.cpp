/*
 * Does the month arithmetic behind the calendar from just a year and a month. Cells follow from
 * the weekday of the 1st, and the grid and header are worked out afresh on each call, so a month
 * or year step has nothing else to update.
 */
#include "linkcheck/pick_date_calendar.h"

namespace corvalle {

CalendarPage::CalendarPage(DayNumber initial)
{
    const QDate shown = dateOfDay(initial == 0 ? today() : initial);
    year_ = shown.year();
    month_ = shown.month();
}

CalendarPage::CalendarPage(int year, int month)
    : year_(year)
    , month_(month)
{
}

DayNumber CalendarPage::dayNumber(int dayOfMonth) const
{
    return dayOfDate(QDate(year_, month_, dayOfMonth));
}

int CalendarPage::daysInMonth() const
{
    return QDate(year_, month_, 1).daysInMonth();
}

int CalendarPage::cellOf(int dayOfMonth) const
{
    // Day numbers are counted so that their remainder by 7 is the weekday, 0 being Sunday;
    // the months before 1801 reach below zero.
    const int firstWeekday = ((dayNumber(1) % 7) + 7) % 7;
    // C++ remainders keep the sign: a 1st numbered -3 gives -3, then 4, a Thursday. The highest
    // cell is 6 + 31 - 1 = 36, within the 42.
    return firstWeekday + dayOfMonth - 1;
}

std::array<int, CalendarPage::cells> CalendarPage::grid() const
{
    std::array<int, cells> days{};
    for (int d = 1, last = daysInMonth(); d <= last; ++d)
        days[cellOf(d)] = d;
    return days;
}

QString CalendarPage::header() const
{
    const QString longDate = formatLongDate(dayNumber(1));
    // Keeps the long date up to and including its first blank, so that date must begin with the
    // month's name.
    return longDate.left(longDate.indexOf(QLatin1Char(' ')) + 1) +
           QStringLiteral("%1").arg(year_, 4, 10, QLatin1Char('0'));
}

void CalendarPage::previousMonth()
{
    if (--month_ < 1) {
        month_ = 12;
        --year_;
    }
}

void CalendarPage::nextMonth()
{
    if (++month_ > 12) {
        month_ = 1;
        ++year_;
    }
}

void CalendarPage::previousYear()
{
    // From 1801, or any year before it, this goes to 2099; the month stays.
    year_ = year_ <= firstYear ? lastYear : year_ - 1;
}

void CalendarPage::nextYear()
{
    year_ = year_ >= lastYear ? firstYear : year_ + 1;
}

} // namespace corvalle
