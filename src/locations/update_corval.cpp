/*
 * Lets the user fill in a new location or edit an existing one, and passes a deletion on without
 * building the form. The work centres on one shared record, DataStore::current().locations.record:
 * showRecord() copies it to the controls, storeFields() copies them back, accept() saves it and
 * reject() restores the copy taken at construction. Field rules run as a field is left and again
 * on OK, because Enter or a click on OK skips the first run. run() opens both tables before
 * anything touches the record.
 */
#include "locations/update_corval.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/store.h"
#include "locations/location_form_rules.h"
#include "locations/location_general_page.h"
#include "widgets/dialog_units.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

// Returned by reference, so what the form writes is what the caller finds in the store after
// run().
LocationRecord& location()
{
    return DataStore::current().locations.record;
}

bool openTables()
{
    DataStore& store = DataStore::current();
    return store.locations.open() == NoError && store.categories.open() == NoError;
}

} // namespace

Response UpdateCORVAL::run(QWidget* parent, Request request, const QString& newCategory)
{
    // A table that cannot be opened gives the caller the same answer as a cancelled form.
    if (!openTables())
        return RequestCancelled;
    if (request == DeleteRecord) {
        loadCategoryOf(location());
        return deleteLocation();
    }
    UpdateCORVAL form(parent, request, newCategory);
    return form.exec() == QDialog::Accepted ? RequestCompleted : RequestCancelled;
}

// callersRecord_ is copied in the initializer list, before the body can blank the shared record
// for an insert; taken later, it would hand reject() an empty location to restore.
UpdateCORVAL::UpdateCORVAL(QWidget* parent, Request request, const QString& newCategory)
    : QDialog(parent)
    , request_(request)
    , callersRecord_(location())
{
    loadCategoryOf(location());
    if (request_ == InsertRecord) {
        location() = LocationRecord();
        location().category = newCategory;
    }

    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    setWindowTitle(request_ == InsertRecord ? QStringLiteral("New Location")
                                            : QStringLiteral("Edit Location"));
    tabs_ = new QTabWidget;
    general_ = new LocationGeneralPage(request_);
    tabs_->addTab(general_, QStringLiteral("General"));
    // Site Info has to stay the second tab: dateLeft() brings it up by index 1.
    buildSiteInfoTab(tabs_);
    buildCustomTab(tabs_);

    ok_ = new QPushButton(QIcon(QStringLiteral(":/icons/ok.svg")), QStringLiteral("&OK"));
    cancel_ =
        new QPushButton(QIcon(QStringLiteral(":/icons/cancel.svg")), QStringLiteral("Cancel"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &UpdateCORVAL::accept);
    connect(cancel_, &QPushButton::clicked, this, &UpdateCORVAL::reject);
    general_->attachTo(this, {ok_, cancel_});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    // Fills controls on all three tabs, so it has to come after they are built.
    showRecord();
    markRequired(general_->location(), true, QStringLiteral("URL:Location"));
    requiredFields_.prepare(this, QStringLiteral("Missing Information"),
                            QStringLiteral("@PROMPT must be entered."));
    tabColours_.prepare(this);
    tabColours_.refresh();
    resize(dialogUnits(this, 317, 168));
    new WindowPositionKeeper(this, QStringLiteral("UpdateCORVAL"));
    general_->location()->setFocus();
}

UpdateCORVAL::~UpdateCORVAL()
{
    // Hiding the dialog takes the focus from a date field, which then reports that it was
    // left; by then this is no longer an UpdateCORVAL, so no field of ours may run a rule.
    for (QLineEdit* date : {lastVisit_, lastValidated_})
        date->disconnect(this);
}

void UpdateCORVAL::buildSiteInfoTab(QTabWidget* tabs)
{
    siteInfo_ = locationTextBox(QStringLiteral("Information about site"));
    const QString validatedText = QStringLiteral("Validated 0=Unknown, 1=Pass, 2=Fail");
    validated_ = new QGroupBox;
    validated_->setStatusTip(validatedText);
    auto* options = new QHBoxLayout(validated_);
    const QString names[] = {QStringLiteral("Unknown"), QStringLiteral("Passed"),
                             QStringLiteral("Failed")};
    // The position of a button is the value stored in the record: with "Failed" checked,
    // storeFields() writes 2. Reordering the names would change the meaning of saved locations.
    for (int i = 0; i < 3; ++i) {
        validatedButtons_[i] = new QRadioButton(names[i]);
        validatedButtons_[i]->setStatusTip(validatedText);
        options->addWidget(validatedButtons_[i]);
    }
    lastVisit_ = locationEntry(40, QStringLiteral("Date of last visit"), true);
    movedTo_ = locationEntry(addressWidth, QStringLiteral("URL this entry has moved to"), true);
    lastValidated_ = locationEntry(40, QStringLiteral("Date of last validation"), true);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    addPromptedRow(grid, QStringLiteral("Site Info:"), siteInfo_);
    grid->addWidget(validated_, grid->rowCount(), 1, 1, 2);
    addPromptedRow(grid, QStringLiteral("Last Visit:"), lastVisit_);
    addPromptedRow(grid, QStringLiteral("Moved To:"), movedTo_);
    addPromptedRow(grid, QStringLiteral("Last Validated:"), lastValidated_);
    tabs->addTab(page, QStringLiteral("Site Info"));

    // A refused date takes the focus back, so leftFor() is asked first; otherwise a bad date would
    // keep the user from reaching Cancel.
    for (QLineEdit* date : {lastVisit_, lastValidated_})
        connect(date, &QLineEdit::editingFinished, this, [this, date] {
            if (leftFor(date))
                dateLeft(date);
        });
}

void UpdateCORVAL::buildCustomTab(QTabWidget* tabs)
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Captions count from 1 and the array from 0: custom_[0] is "Custom 1" and holds custom1.
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(i + 1);
        custom_[i] = locationEntry(60, QStringLiteral("Custom information field #") + number, true);
        addPromptedRow(grid, QStringLiteral("Custom %1:").arg(number), custom_[i]);
    }
    // The empty row after the last one takes the spare height, which keeps the three fields
    // together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    tabs->addTab(page, QStringLiteral("Custom"));
}

void UpdateCORVAL::showRecord()
{
    const LocationRecord& r = location();
    general_->showRecord(r);
    siteInfo_->setPlainText(r.siteInfo.clippedText());
    // A value no option stands for checks none, and is kept unless an option is chosen.
    if (r.validated <= ValidationFailed)
        validatedButtons_[r.validated]->setChecked(true);
    lastVisit_->setText(formatShortDate(r.lastVisit));
    movedTo_->setText(r.movedTo.clippedText());
    lastValidated_->setText(formatShortDate(r.lastValidated));
    custom_[0]->setText(r.custom1.clippedText());
    custom_[1]->setText(r.custom2.clippedText());
    custom_[2]->setText(r.custom3.clippedText());
}

// Writes into the existing record instead of a fresh one, so a member that no control stores keeps
// its value. The dates are parsed here without a check, which is why accept() runs the field rules
// first.
void UpdateCORVAL::storeFields()
{
    LocationRecord& r = location();
    general_->storeFields(r);
    r.siteInfo = siteInfo_->toPlainText();
    // With no button checked nothing is assigned, and this is how a value without an option
    // survives the save.
    for (quint8 i = 0; i < 3; ++i)
        if (validatedButtons_[i]->isChecked())
            r.validated = i;
    r.lastVisit = parseShortDate(lastVisit_->text());
    r.movedTo = movedTo_->text();
    r.lastValidated = parseShortDate(lastValidated_->text());
    r.custom1 = custom_[0]->text();
    r.custom2 = custom_[1]->text();
    r.custom3 = custom_[2]->text();
}

bool UpdateCORVAL::leftFor(const QWidget* field) const
{
    return leftForAnotherField(field, this, {ok_, cancel_});
}

// The page is brought to the front before the focus is set, since OK can be pressed while another
// tab hides the category field.
bool UpdateCORVAL::categoryLeft()
{
    if (general_->categoryLeft())
        return true;
    tabs_->setCurrentWidget(general_);
    general_->category()->setFocus();
    return false;
}

// An accepted date is written back in the short format, the form storeFields() later parses. An
// empty result means the text was refused, and the focus returns to the field.
bool UpdateCORVAL::dateLeft(QLineEdit* field)
{
    const std::optional<DayNumber> day = checkTypedDate(field->text());
    if (!day) {
        tabs_->setCurrentIndex(1);
        field->setFocus();
        return false;
    }
    field->setText(formatShortDate(*day));
    return true;
}

bool UpdateCORVAL::applyFieldRules()
{
    general_->descriptionLeft();
    // Stops at the first refusal, so the focus stays on that field: if the last visit is refused,
    // the last validation is not looked at yet.
    return categoryLeft() && dateLeft(lastVisit_) && dateLeft(lastValidated_);
}

void UpdateCORVAL::accept()
{
    // A missing required field ends the attempt before any field rule runs, and the record is
    // untouched until both checks have passed.
    if (requiredFields_.check(false) || !applyFieldRules())
        return;
    storeFields();
    LocationsTable& locations = DataStore::current().locations;
    const ErrorCode saved =
        request_ == InsertRecord ? locations.insert(location()) : locations.change(location());
    // When the save fails the form stays open with its contents. The shared record already holds
    // the new values by then; Cancel still puts the caller's back.
    if (saved == NoError)
        QDialog::accept();
}

// Escape and the window's close button arrive here too, so they restore the record just as Cancel
// does. For an insert this also undoes the blanking done in the constructor.
void UpdateCORVAL::reject()
{
    location() = callersRecord_;
    QDialog::reject();
}

} // namespace corvalle
