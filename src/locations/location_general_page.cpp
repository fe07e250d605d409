/*
 * Builds the entries for one location and moves values between them and a LocationRecord:
 * showRecord fills them, storeFields reads them back. The rules for address, description and
 * category hang on editingFinished, which Qt also emits on Enter or when the focus goes to another
 * window, so each handler first asks leftFor where the focus went. That answer depends on
 * attachTo: until it is called, window_ is null and leaving a field runs no rule. descriptionLeft
 * and categoryLeft can also be called directly, without that test.
 */
#include "locations/location_general_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "categories/character_limit.h"
#include "data/store.h"
#include "locations/location_form_rules.h"
#include "locations/select_categories.h"

namespace corvalle {

// The entry is created without a parent; the layout it is added to gives it one, and until then it
// belongs to the caller.
QLineEdit* locationEntry(int maxLength, const QString& statusText, bool withTip)
{
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    e->setStatusTip(statusText);
    if (withTip)
        e->setToolTip(statusText);
    return e;
}

QPlainTextEdit* locationTextBox(const QString& statusText)
{
    auto* t = new QPlainTextEdit;
    t->setStatusTip(statusText);
    t->setTabChangesFocus(true);
    return t;
}

void addPromptedRow(QGridLayout* grid, const QString& prompt, QWidget* control, int columns)
{
    // rowCount() is one past the last row, so the prompt lands below the rows already there.
    // Afterwards the new row is rowCount() - 1, which the page uses to put a button or check box
    // beside a control that spans one column.
    const int row = grid->rowCount();
    auto* label = new QLabel(prompt);
    label->setBuddy(control);
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(control, row, 1, 1, columns);
}

bool leftForAnotherField(const QWidget* field, const QWidget* window,
                         const QList<const QWidget*>& ownButtons)
{
    // After a loss of focus this is already the control that gains it; after Enter it is still the
    // field. It is null when no widget of the application has the focus, and isAncestorOf is false
    // across windows, so neither case counts as leaving.
    const QWidget* next = QApplication::focusWidget();
    return next && next != field && !ownButtons.contains(next) && window &&
           window->isAncestorOf(next);
}

LocationGeneralPage::LocationGeneralPage(Request request, QWidget* parent)
    : QWidget(parent)
    , request_(request)
{
    location_ = locationEntry(addressWidth, QStringLiteral("Location (URL)"));
    description_ = locationEntry(100, QStringLiteral("Description of site"));
    category_ = new QComboBox;
    category_->setEditable(true);
    // Without this, pressing Enter would add the typed text to the drop-down as if it were a
    // stored category.
    category_->setInsertPolicy(QComboBox::NoInsert);
    category_->setCompleter(nullptr); // a shorter name must stay typeable beside a longer one
    limitToCharacters(category_->lineEdit(), LocationRecord().category.width);
    category_->setStatusTip(QStringLiteral("Category"));
    category_->addItems(locationCategoryChoices());
    browse_ = new QPushButton(QIcon(QStringLiteral(":/icons/open.svg")), QStringLiteral("&Browse"));
    // In a dialog a push button is an auto-default one, so Enter in a field could otherwise open
    // the lookup.
    browse_->setAutoDefault(false);
    browse_->setStatusTip(QStringLiteral("Select ") + category_->statusTip());
    if (!category_->toolTip().isEmpty() && browse_->toolTip().isEmpty())
        browse_->setToolTip(QStringLiteral("Select ") + category_->toolTip());
    rating_ = new QSpinBox;
    rating_->setRange(0, 10);
    // The text must not be empty: an empty one switches the special value off and the box would
    // show 0.
    rating_->setSpecialValueText(QStringLiteral(" ")); // no rating shows blank
    rating_->setStatusTip(QStringLiteral("Rating"));
    keyword_ = locationEntry(20, QStringLiteral("Keyword (or alternate category)"));
    comments_ = locationTextBox(QStringLiteral("Comments"));
    userName_ = locationEntry(40, QStringLiteral("A user name associated with this site"), true);
    password_ = locationEntry(20, QStringLiteral("A password associated with this site"), true);
    // Masked as the lists mask it, until the user asks to see it.
    password_->setEchoMode(QLineEdit::Password);
    showPassword_ = new QCheckBox(QStringLiteral("S&how"));
    showPassword_->setObjectName(QStringLiteral("showPassword"));
    showPassword_->setToolTip(QStringLiteral("Show the password"));
    connect(showPassword_, &QCheckBox::toggled, password_, [this](bool shown) {
        password_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });

    auto* grid = new QGridLayout(this);
    addPromptedRow(grid, QStringLiteral("&Location:"), location_);
    addPromptedRow(grid, QStringLiteral("&Description:"), description_);
    addPromptedRow(grid, QStringLiteral("&Category:"), category_, 1);
    grid->addWidget(browse_, grid->rowCount() - 1, 2);
    addPromptedRow(grid, QStringLiteral("&Rating:"), rating_, 1);
    addPromptedRow(grid, QStringLiteral("&Keyword:"), keyword_);
    addPromptedRow(grid, QStringLiteral("Comments:"), comments_);
    addPromptedRow(grid, QStringLiteral("User Name:"), userName_);
    addPromptedRow(grid, QStringLiteral("Password:"), password_, 1);
    grid->addWidget(showPassword_, grid->rowCount() - 1, 2);

    // Leaving the address runs its rule only when it was typed in.
    connect(location_, &QLineEdit::editingFinished, this, [this] {
        if (location_->isModified() && leftFor(location_))
            Q_EMIT locationLeft();
    });
    connect(description_, &QLineEdit::editingFinished, this, [this] {
        if (leftFor(description_))
            descriptionLeft();
    });
    // A click on "&Browse" looks the typed text up instead of checking it.
    category_->installEventFilter(this);
    category_->lineEdit()->installEventFilter(this);
    connect(category_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Only a mouse click on the button skips the check. Reaching it with Tab still checks the
        // category, as leaving for any other field does.
        const bool toLookup = categoryLeftByMouse_ && QApplication::focusWidget() == browse_;
        if (leftFor(category_) && !toLookup)
            categoryLeft();
    });
    connect(category_, &QComboBox::editTextChanged, this, &LocationGeneralPage::categoryChanged);
    connect(browse_, &QPushButton::clicked, this, &LocationGeneralPage::browseCategories);
}

// setText clears the modified flag of an entry, so a record just shown counts as untouched for the
// address rule and for storeFields. Setting a different category also emits categoryChanged, as
// typing would.
void LocationGeneralPage::showRecord(const LocationRecord& r)
{
    location_->setText(r.location.clippedText());
    description_->setText(r.description.clippedText()); // the entry shows the first 100
    category_->setEditText(r.category.clippedText());
    rating_->setValue(r.rating);
    keyword_->setText(r.keyword.clippedText());
    comments_->setPlainText(r.comments.clippedText());
    userName_->setText(r.userName.clippedText());
    password_->setText(r.password.clippedText());
}

void LocationGeneralPage::storeFields(LocationRecord& r) const
{
    r.location = location_->text();
    // `r` should already hold the stored record. A description of 150 characters shows as 100;
    // untouched, `r` keeps its 150, and after an edit it gets what the entry holds. Text put in
    // with setText does not count as an edit.
    if (description_->isModified()) // a longer stored description stays whole until edited
        r.description = description_->text();
    r.category = category_->currentText();
    r.rating = static_cast<Rating>(rating_->value());
    r.keyword = keyword_->text();
    r.comments = comments_->toPlainText();
    r.userName = userName_->text();
    r.password = password_->text();
}

bool LocationGeneralPage::eventFilter(QObject* watched, QEvent* event)
{
    // The combo box takes the focus for its line edit, so both are watched. The reason is noted
    // before the line edit emits editingFinished, whose handler reads it; the event itself goes on
    // as usual.
    if (event->type() == QEvent::FocusOut &&
        (watched == category_ || watched == category_->lineEdit()))
        categoryLeftByMouse_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    return QWidget::eventFilter(watched, event);
}

void LocationGeneralPage::descriptionLeft()
{
    keyword_->setText(keywordAfterDescription(request_, keyword_->text(), description_->text()));
}

bool LocationGeneralPage::categoryLeft()
{
    if (checkLocationCategory(category_->currentText()))
        return true;
    // With the focus back here, the next move to another field runs the check again.
    category_->setFocus();
    return false;
}

void LocationGeneralPage::browseCategories()
{
    LocationRecord typed;
    typed.category = category_->currentText();
    // Puts the typed category into the shared category record first, so that the lookup opens at
    // it. The choice comes back through that same record, and is read only when the lookup was
    // completed.
    loadCategoryOf(typed);
    if (SelectCategories::run(this, SelectRecord) == RequestCompleted) {
        category_->setEditText(DataStore::current().categories.record.category.clippedText());
        rating_->setFocus();
    } else {
        browse_->setFocus();
    }
}

} // namespace corvalle
