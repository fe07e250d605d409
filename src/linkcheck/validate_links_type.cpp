/*
 * Lets the user choose which links a run tests, and keeps the choice in the shared
 * ValidateChoice::session(), where the run picks it up. The constructor fills the controls from
 * that choice, and date_ holds the last valid date while the entry may hold any text. The ways of
 * closing meet in done(), which writes the values back; run() itself tells only whether OK was
 * chosen.
 */
#include "linkcheck/validate_links_type.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "linkcheck/pick_date.h"
#include "linkcheck/validate_selection.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

// Names the window both for WindowPositionKeeper and for savePosition() in done(), so the two must
// go on using the same text.
const QString procedure = QStringLiteral("ValidateLinks:Type");

} // namespace

ValidateLinksType::ValidateLinksType(QWidget* parent)
    : QDialog(parent)
    , all_(new QRadioButton(QString::fromLatin1(test_type::all)))
    , untested_(new QRadioButton(QString::fromLatin1(test_type::untested)))
    , byDate_(new QRadioButton(QString::fromLatin1(test_type::byDate)))
    , datePrompt_(new QLabel(QStringLiteral("Last tested before or on:")))
    , dateEntry_(new QLineEdit)
    , pickButton_(new QPushButton(QStringLiteral("...")))
    , date_(ValidateChoice::session().lastTestedBy)
{
    setObjectName(procedure);
    setWindowTitle(QStringLiteral("Test Links"));
    new WindowPositionKeeper(this, procedure);

    auto* group = new QGroupBox(QStringLiteral("Type Of Test"));
    auto* types = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(this);
    for (QRadioButton* type : {all_, untested_, byDate_}) {
        types->addWidget(type);
        buttons->addButton(type);
        // clicked() comes from the user's action and not from setChecked(), so preselecting a type
        // below does not move the focus to the date.
        connect(type, &QRadioButton::clicked, this, [this] { chooseType(true); });
    }
    // A blank type, or the "Cancel" a cancelled window left, is offered as "All".
    const QString type = ValidateChoice::session().testType;
    (type == byDate_->text()     ? byDate_
     : type == untested_->text() ? untested_
                                 : all_)
        ->setChecked(true);

    datePrompt_->setBuddy(dateEntry_);
    dateEntry_->setObjectName(QStringLiteral("date"));
    dateEntry_->setText(formatShortDate(date_));
    // Sent on Enter and when the entry loses the focus, so half-typed text is not judged at each
    // key.
    connect(dateEntry_, &QLineEdit::editingFinished, this, &ValidateLinksType::takeTypedDate);
    pickButton_->setObjectName(QStringLiteral("pickDate"));
    // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would
    // take Enter from OK.
    pickButton_->setAutoDefault(false);
    pickButton_->setMaximumWidth(
        pickButton_->fontMetrics().horizontalAdvance(QStringLiteral(".....")) + 12);
    connect(pickButton_, &QPushButton::clicked, this, &ValidateLinksType::pickDate);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateEntry_);
    dateRow->addWidget(pickButton_);

    auto* ok = new QPushButton(QStringLiteral("&OK"));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(ok);
    closing->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(datePrompt_);
    layout->addLayout(dateRow);
    layout->addLayout(closing);
    // Runs once by hand to set the date controls for the preselected type; false leaves the focus
    // alone.
    chooseType(false);
}

bool ValidateLinksType::run(QWidget* parent)
{
    ValidateLinksType window(parent);
    return window.exec() == Accepted;
}

// The date controls can be used only with the by-date type. The focus goes to the entry only when
// the user picked that type.
void ValidateLinksType::chooseType(bool userChoice)
{
    const bool byDate = byDate_->isChecked();
    for (QWidget* dateControl :
         {static_cast<QWidget*>(datePrompt_), static_cast<QWidget*>(dateEntry_),
          static_cast<QWidget*>(pickButton_)})
        dateControl->setEnabled(byDate);
    if (byDate && userChoice)
        dateEntry_->setFocus();
}

// Brings date_ and the entry into step, whichever of them gives way. Calling it again changes
// nothing more, so pickDate() and takeValues() can call it without knowing whether editingFinished
// came first.
void ValidateLinksType::takeTypedDate()
{
    bool ok = false;
    const DayNumber typed = parseShortDate(dateEntry_->text(), &ok);
    // Text that is not a date gives way to the date it replaced.
    if (ok)
        date_ = typed;
    dateEntry_->setText(formatShortDate(date_));
}

void ValidateLinksType::pickDate()
{
    // Read first so that the calendar opens on the date just typed. PickDate::run() gives that
    // same date back when no day is picked.
    takeTypedDate();
    date_ = PickDate::run(this, date_, QStringLiteral("Select Date"));
    dateEntry_->setText(formatShortDate(date_));
}

// Stores the text of the checked button as the type, the same text the constructor compares to
// preselect a button. The date is stored whichever type is checked.
void ValidateLinksType::takeValues()
{
    takeTypedDate();
    ValidateChoice& choice = ValidateChoice::session();
    choice.lastTestedBy = date_;
    for (QRadioButton* type : {all_, untested_, byDate_})
        if (type->isChecked())
            choice.testType = type->text();
}

// accept() and reject() both end in done(), so OK, Cancel, Escape and closing the window are all
// handled here.
void ValidateLinksType::done(int result)
{
    takeValues();
    // Must follow takeValues(), which has just stored the checked type and would otherwise
    // overwrite this mark. The date stays stored even after a Cancel, so the next window starts
    // from it.
    if (result != Accepted)
        ValidateChoice::session().testType = QString::fromLatin1(test_type::cancel);
    // A dialog that closes by its buttons gets no close event; its place is kept here.
    savePosition(this, procedure);
    QDialog::done(result);
}

} // namespace corvalle
