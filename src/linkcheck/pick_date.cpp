/*
 * Builds a modal month calendar and reports the day chosen in it. CalendarPage does the date
 * arithmetic; the dialog redraws its fixed set of buttons from page_ whenever the month changes.
 * Browsing touches only page_, while picked_ changes when a day or Today is clicked and goes back
 * to initial_ on rejection. The position of a button in days_ is its cell number, which ties
 * clicks, focus and drawing together.
 */
#include "linkcheck/pick_date.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalle {
namespace {

// The button has no parent yet; it gets one when its row joins the dialog's layout.
QToolButton* stepButton(const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

PickDate::PickDate(DayNumber initial, const QString& title, QWidget* parent)
    : QDialog(parent)
    , initial_(initial)
    , picked_(initial)
    , page_(initial)
    , header_(new QLabel)
{
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(title.trimmed().isEmpty() ? QStringLiteral("Select Date") : title);

    header_->setObjectName(QStringLiteral("header"));
    header_->setAlignment(Qt::AlignCenter);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);

    auto* steps = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
        const char* tip;
        void (CalendarPage::*move)();
    } moves[] = {
        {"previousYear", "<<", "Previous Year", &CalendarPage::previousYear},
        {"previousMonth", "<", "Previous month", &CalendarPage::previousMonth},
        {nullptr, nullptr, nullptr, nullptr},
        {"nextMonth", ">", "Next month", &CalendarPage::nextMonth},
        {"nextYear", ">>", "Next year", &CalendarPage::nextYear},
    };
    for (const auto& m : moves) {
        if (!m.name) {
            // The stretch of 1 gives the header the spare width, so the step buttons stay at the
            // edges.
            steps->addWidget(header_, 1);
            continue;
        }
        QToolButton* button = stepButton(QString::fromLatin1(m.name), QString::fromLatin1(m.text),
                                         QString::fromLatin1(m.tip));
        // The member pointer is copied into the lambda because the moves array is gone once the
        // constructor returns.
        connect(button, &QToolButton::clicked, this, [this, move = m.move] { step(move); });
        steps->addWidget(button);
    }

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int column = 0; column < 7; ++column) {
        auto* heading = new QLabel(QString::fromLatin1(weekdays[column]));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, column);
    }
    for (int cell = 0; cell < CalendarPage::cells; ++cell) {
        auto* day = new QPushButton;
        day->setObjectName(QStringLiteral("day%1").arg(cell));
        // Otherwise QDialog could make a day its default button, and Enter would pick it.
        day->setAutoDefault(false);
        // One width for one- and two-digit days keeps the columns even.
        day->setFixedWidth(day->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
        // Keeps the grid's rows and columns in place while the blank buttons are hidden.
        QSizePolicy policy = day->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        day->setSizePolicy(policy);
        // The cell is captured, not a day, because the same button shows different days as the
        // month changes.
        connect(day, &QPushButton::clicked, this, [this, cell] { pickCell(cell); });
        // Row 0 holds the weekday names, so cell 8 goes to row 2, column 1.
        grid->addWidget(day, 1 + cell / 7, cell % 7);
        days_.append(day);
    }

    auto* todayButton = new QPushButton(QStringLiteral("&Today"));
    todayButton->setObjectName(QStringLiteral("today"));
    todayButton->setAutoDefault(false);
    connect(todayButton, &QPushButton::clicked, this, &PickDate::pickToday);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(todayButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(steps);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Closing by any other way than a day or Today keeps the initial date.
    connect(this, &QDialog::rejected, this, [this] { picked_ = initial_; });
    // Comes last because it needs the header and all the buttons in days_.
    drawMonth();
}

DayNumber PickDate::run(QWidget* parent, DayNumber initial, const QString& title)
{
    PickDate calendar(initial, title, parent);
    // The return code of exec() is not needed: rejection has already put the initial date back
    // into picked_.
    calendar.exec();
    return calendar.picked();
}

void PickDate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Uses the same rule as CalendarPage, 0 meaning today, so the day focused is in the month
    // first shown.
    focusDay(initial_ == 0 ? today() : initial_);
}

void PickDate::drawMonth()
{
    const std::array<int, CalendarPage::cells> grid = page_.grid();
    for (int cell = 0; cell < CalendarPage::cells; ++cell) {
        QPushButton* button = days_[cell];
        const int day = grid[cell];
        // Visibility is set on every redraw, since a cell blank in one month may hold a day in the
        // next.
        button->setVisible(day != 0);
        button->setText(day ? QString::number(day) : QString());
        const DayNumber number = day ? page_.dayNumber(day) : 0;
        button->setToolTip(formatShortDate(number));
        // The days before the first date the program can hold cannot be picked.
        button->setEnabled(number > 0);
    }
    header_->setText(page_.header());
}

void PickDate::focusDay(DayNumber day)
{
    const QDate date = dateOfDay(day);
    // A cell number means something only for the month shown; without this test a date from
    // another month would focus the wrong day.
    if (date.year() == page_.year() && date.month() == page_.month())
        days_[page_.cellOf(date.day())]->setFocus();
}

void PickDate::pickCell(int cell)
{
    // Hidden and disabled buttons cannot be clicked, so the grid holds a real day here.
    // done(Accepted) does not emit rejected, so the choice stands.
    picked_ = page_.dayNumber(page_.grid()[cell]);
    done(Accepted);
}

void PickDate::pickToday()
{
    // The page must turn to today's month before focusDay(), which ignores dates outside the month
    // shown.
    page_ = CalendarPage(0);
    drawMonth();
    focusDay(today());
    picked_ = today();
    done(Accepted);
}

void PickDate::step(void (CalendarPage::*move)())
{
    (page_.*move)();
    drawMonth();
}

} // namespace corvalle
