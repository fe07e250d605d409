/*
 * Checks the calendar dialog that picks a date: how it lays out a month, steps through months and
 * years, and what it returns when a day is clicked or the dialog is left. The tests find its
 * buttons by object name and click them as a user would. Dates are day numbers in which 0 means
 * "no date", and CalendarPage tells which of the 42 cells holds a given day. The dialogs are shown
 * before anything is read, because a button in a window not yet shown counts as invisible.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "linkcheck/pick_date.h"

using namespace corvalle;

namespace {

DayNumber dayOf(int year, int month, int day)
{
    return dayOfDate(QDate(year, month, day));
}

// Cells are numbered from 0, row by row, and the number is part of the button's object name:
// "day0" to "day41".
QPushButton* dayButton(const PickDate& calendar, int cell)
{
    return calendar.findChild<QPushButton*>(QStringLiteral("day%1").arg(cell));
}

// The texts of the 42 day buttons as the user sees them, blank for a hidden one.
QStringList shownDays(const PickDate& calendar)
{
    QStringList days;
    for (int cell = 0; cell < CalendarPage::cells; ++cell) {
        const QPushButton* button = dayButton(calendar, cell);
        // isVisible() is also false while the dialog itself is not shown, so calling this before
        // show() would give 42 blanks.
        days << (button->isVisible() ? button->text() : QString());
    }
    return days;
}

QString header(const PickDate& calendar)
{
    return calendar.findChild<QLabel*>(QStringLiteral("header"))->text();
}

// Takes any kind of button, since the lookup is by QAbstractButton. A wrong name is recorded as a
// failure, but QVERIFY returns from this helper only and the calling test carries on.
void click(const PickDate& calendar, const char* name)
{
    QAbstractButton* button = calendar.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestPickDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void laysOutTheMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("header");
        QTest::newRow("starts on a Sunday") << 2026 << 2 << 0 << 28 << "February 2026";
        // The 1st is in cell 6, so the 31st falls in cell 36. Cells 35 to 41 are the sixth row,
        // which a five-row page would lack.
        QTest::newRow("starts on a Saturday, 31 days: six rows")
            << 2026 << 8 << 6 << 31 << "August 2026";
        QTest::newRow("February of a leap year") << 2024 << 2 << 4 << 29 << "February 2024";
        QTest::newRow("first month of the range") << 1801 << 1 << 4 << 31 << "January 1801";
    }
    void laysOutTheMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstCell);
        QFETCH(int, days);
        // Opened on the 10th, so that the focus check below cannot pass by landing on the first
        // day.
        PickDate calendar(dayOf(year, month, 10), QString());
        calendar.show();
        QStringList expected;
        for (int cell = 0; cell < CalendarPage::cells; ++cell) {
            // The day a cell should show; outside the month it has to be blank. For August 2026,
            // with the 1st in cell 6, cell 5 gives 0 and is blank, cell 36 gives 31, and cell 37
            // gives 32 and is blank.
            const int day = cell - firstCell + 1;
            expected << (day >= 1 && day <= days ? QString::number(day) : QString());
        }
        QCOMPARE(shownDays(calendar), expected);
        QTEST(header(calendar), "header");
        QCOMPARE(dayButton(calendar, firstCell)->toolTip(), formatShortDate(dayOf(year, month, 1)));
        // The shown date's button has the focus.
        QCOMPARE(calendar.focusWidget(), dayButton(calendar, firstCell + 9));
    }

    void stepsMonthsAndWrapsYears_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("header");
        // The year buttons wrap between 1801 and 2099 and keep the month.
        QTest::newRow("next year from 2099") << 2099 << 3 << "nextYear"
                                             << "March 1801";
        QTest::newRow("previous year from 1801") << 1801 << 7 << "previousYear"
                                                 << "July 2099";
        QTest::newRow("next month from December") << 2026 << 12 << "nextMonth"
                                                  << "January 2027";
        // The month buttons do not wrap: from the first month of the range they go on to December
        // 1800, which has a few dates that can be picked.
        QTest::newRow("previous month from January 1801") << 1801 << 1 << "previousMonth"
                                                          << "December 1800";
    }
    void stepsMonthsAndWrapsYears()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, button);
        PickDate calendar(dayOf(year, month, 1), QString());
        calendar.show();
        click(calendar, button.toLatin1().constData());
        QTEST(header(calendar), "header");
    }

    void daysBeforeTheFirstDateCannotBePicked()
    {
        PickDate calendar(dayOf(1801, 1, 1), QString());
        calendar.show();
        click(calendar, "previousMonth");
        // 28 December 1800 is day 0, "no date"; the three days after it are dates.
        const CalendarPage december(1800, 12);
        // December 1800 starts on a Monday, cell 1, so the 28th is in cell 28. Its button is
        // disabled, because day 0 as a result could not be told from having no date.
        QVERIFY(!dayButton(calendar, december.cellOf(28))->isEnabled());
        QVERIFY(dayButton(calendar, december.cellOf(29))->isEnabled());
    }

    void returnsThePickedDay()
    {
        PickDate calendar(dayOf(2026, 8, 15), QStringLiteral("Last Test"));
        QCOMPARE(calendar.windowTitle(), QStringLiteral("Last Test"));
        calendar.show();
        click(calendar, "nextMonth");
        // Worked out for the month stepped to, not the one the dialog opened on. September 2026
        // starts on a Tuesday, cell 2, which puts the 3rd in cell 4.
        const CalendarPage september(2026, 9);
        QTest::mouseClick(dayButton(calendar, september.cellOf(3)), Qt::LeftButton);
        // A click on a day both picks it and closes the dialog; there is no separate button to
        // confirm.
        QVERIFY(!calendar.isVisible());
        QCOMPARE(calendar.picked(), dayOf(2026, 9, 3));
    }

    void todayPicksToday()
    {
        PickDate calendar(dayOf(1999, 1, 1), QString());
        calendar.show();
        // Picks at once, whatever month is shown, and closes as accepted, instead of only turning
        // to the current month.
        click(calendar, "today");
        QCOMPARE(calendar.picked(), today());
        QCOMPARE(calendar.result(), int(QDialog::Accepted));
    }

    void leavingKeepsTheInitialDate_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<bool>("byEscape");
        // Day number 0 has to come back as 0: leaving must not turn "no date" into a date.
        QTest::newRow("no date, Cancel") << 0 << false;
        QTest::newRow("a date, Escape") << int(dayOf(2026, 8, 15)) << true;
    }
    void leavingKeepsTheInitialDate()
    {
        QFETCH(int, initial);
        QFETCH(bool, byEscape);
        PickDate calendar(initial, QString());
        QCOMPARE(calendar.windowTitle(), QStringLiteral("Select Date"));
        calendar.show();
        QVERIFY(QTest::qWaitForWindowActive(&calendar));
        // A month stepped to is not a pick.
        click(calendar, "nextYear");
        if (byEscape)
            QTest::keyClick(&calendar, Qt::Key_Escape);
        else
            click(calendar, "cancel");
        QVERIFY(!calendar.isVisible());
        // Neither the way out nor the year stepped to has changed the value the dialog was opened
        // with.
        QCOMPARE(calendar.picked(), initial);
    }
};

QTEST_MAIN(TestPickDate)
#include "test_pick_date.moc"
