#pragma once

#include <QDialog>
#include <QList>

#include "linkcheck/pick_date_calendar.h"

class QLabel;
class QPushButton;

// The calendar: a month of day buttons to pick a date from.
namespace corvalle {

class PickDate : public QDialog {
    Q_OBJECT

public:
    // A blank title gives "Select Date"; an initial date of 0 shows today's month.
    PickDate(DayNumber initial, const QString& title, QWidget* parent = nullptr);

    // Shows the calendar modally: the day picked, or `initial` when none was.
    static DayNumber run(QWidget* parent, DayNumber initial, const QString& title = {});

    DayNumber picked() const { return picked_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void drawMonth();
    void focusDay(DayNumber day);
    void pickCell(int cell);
    void pickToday();
    void step(void (CalendarPage::*move)());

    DayNumber initial_;
    DayNumber picked_;
    CalendarPage page_;
    QLabel* header_;
    QList<QPushButton*> days_;
};

} // namespace corvalle
