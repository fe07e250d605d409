#pragma once

#include <array>

#include <QString>

#include "data/dates.h"

// The month a calendar shows: which day goes on each of its 42 buttons (six rows of seven,
// Sunday first), its header, and the month and year steps.
namespace corvalle {

class CalendarPage {
public:
    static constexpr int cells = 42;
    static constexpr int firstYear = 1801;
    static constexpr int lastYear = 2099;

    // The month of `initial`, or of today when it is 0.
    explicit CalendarPage(DayNumber initial);
    CalendarPage(int year, int month);

    int year() const { return year_; }
    int month() const { return month_; }

    // The day of the month on each button, 0 for a button left blank.
    std::array<int, cells> grid() const;
    // The button of `dayOfMonth`.
    int cellOf(int dayOfMonth) const;
    int daysInMonth() const;
    DayNumber dayNumber(int dayOfMonth) const;
    // The month's name, one blank and the four-digit year: "December 2026".
    QString header() const;

    // Months carry into the years before and after without a bound; years wrap within
    // 1801..2099.
    void previousMonth();
    void nextMonth();
    void previousYear();
    void nextYear();

private:
    int year_;
    int month_;
};

} // namespace corvalle
