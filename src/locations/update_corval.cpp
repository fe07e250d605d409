#include "locations/update_corval.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialog_units.h"
#include "app/window_position.h"
#include "data/store.h"
#include "locations/location_form_rules.h"
#include "locations/select_categories.h"

namespace corvalle {
namespace {

LocationRecord& location()
{
    return DataStore::current().locations.record;
}

QLineEdit* entry(int maxLength, const QString& statusText, bool withTip = false)
{
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    e->setStatusTip(statusText);
    if (withTip)
        e->setToolTip(statusText);
    return e;
}

QPlainTextEdit* textBox(const QString& statusText)
{
    auto* t = new QPlainTextEdit;
    t->setStatusTip(statusText);
    t->setTabChangesFocus(true);
    return t;
}

// A prompt in the first column whose mnemonic moves to `control`, the control beside it
// over `columns` columns.
void addRow(QGridLayout* grid, const QString& prompt, QWidget* control, int columns = 2)
{
    const int row = grid->rowCount();
    auto* label = new QLabel(prompt);
    label->setBuddy(control);
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(control, row, 1, 1, columns);
}

bool openTables()
{
    DataStore& store = DataStore::current();
    return store.locations.open() == NoError && store.categories.open() == NoError;
}

// Loads the location's category into the category record, keeping the name when the read
// finds none.
void loadCategoryOf(const LocationRecord& r)
{
    CategoriesTable& categories = DataStore::current().categories;
    categories.record = CategoryRecord();
    categories.record.category = r.category;
    categories.fetch(CategoriesTable::K_Category);
    categories.record.category = r.category;
}

} // namespace

Response UpdateCORVAL::run(QWidget* parent, Request request, const QString& newCategory)
{
    if (!openTables())
        return RequestCancelled;
    if (request == DeleteRecord) {
        loadCategoryOf(location());
        return deleteLocation();
    }
    UpdateCORVAL form(parent, request, newCategory);
    return form.exec() == QDialog::Accepted ? RequestCompleted : RequestCancelled;
}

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
    buildGeneralTab(tabs_);
    buildSiteInfoTab(tabs_);
    buildCustomTab(tabs_);

    ok_ = new QPushButton(QIcon(QStringLiteral(":/icons/ok.svg")), QStringLiteral("&OK"));
    cancel_ =
        new QPushButton(QIcon(QStringLiteral(":/icons/cancel.svg")), QStringLiteral("Cancel"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &UpdateCORVAL::accept);
    connect(cancel_, &QPushButton::clicked, this, &UpdateCORVAL::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    showRecord();
    markRequired(location_, true, QStringLiteral("URL:Location"));
    requiredFields_.prepare(this, QStringLiteral("Missing Information"),
                            QStringLiteral("@PROMPT must be entered."));
    tabColours_.prepare(this);
    tabColours_.refresh();
    resize(dialogUnits(this, 317, 168));
    new WindowPositionKeeper(this, QStringLiteral("UpdateCORVAL"));
    location_->setFocus();
}

void UpdateCORVAL::buildGeneralTab(QTabWidget* tabs)
{
    location_ = entry(255, QStringLiteral("Location (URL)"));
    description_ = entry(100, QStringLiteral("Description of site"));
    category_ = new QComboBox;
    category_->setEditable(true);
    category_->setInsertPolicy(QComboBox::NoInsert);
    category_->setCompleter(nullptr); // a shorter name must stay typeable beside a longer one
    category_->lineEdit()->setMaxLength(50);
    category_->setStatusTip(QStringLiteral("Category"));
    category_->addItems(locationCategoryChoices());
    browse_ = new QPushButton(QIcon(QStringLiteral(":/icons/open.svg")), QStringLiteral("&Browse"));
    browse_->setAutoDefault(false);
    browse_->setStatusTip(QStringLiteral("Select ") + category_->statusTip());
    if (!category_->toolTip().isEmpty() && browse_->toolTip().isEmpty())
        browse_->setToolTip(QStringLiteral("Select ") + category_->toolTip());
    rating_ = new QSpinBox;
    rating_->setRange(0, 10);
    rating_->setSpecialValueText(QStringLiteral(" ")); // no rating shows blank
    rating_->setStatusTip(QStringLiteral("Rating"));
    keyword_ = entry(20, QStringLiteral("Keyword (or alternate category)"));
    comments_ = textBox(QStringLiteral("Comments"));
    userName_ = entry(40, QStringLiteral("A user name associated with this site"), true);
    password_ = entry(20, QStringLiteral("A password associated with this site"), true);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    addRow(grid, QStringLiteral("&Location:"), location_);
    addRow(grid, QStringLiteral("&Description:"), description_);
    addRow(grid, QStringLiteral("&Category:"), category_, 1);
    grid->addWidget(browse_, grid->rowCount() - 1, 2);
    addRow(grid, QStringLiteral("&Rating:"), rating_, 1);
    addRow(grid, QStringLiteral("&Keyword:"), keyword_);
    addRow(grid, QStringLiteral("Comments:"), comments_);
    addRow(grid, QStringLiteral("User Name:"), userName_);
    addRow(grid, QStringLiteral("Password:"), password_);
    tabs->addTab(page, QStringLiteral("General"));

    connect(description_, &QLineEdit::editingFinished, this, [this] {
        if (leftFor(description_))
            descriptionLeft();
    });
    // A click on "&Browse" looks the typed text up instead of checking it.
    category_->installEventFilter(this);
    category_->lineEdit()->installEventFilter(this);
    connect(category_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const bool toLookup = categoryLeftByMouse_ && QApplication::focusWidget() == browse_;
        if (leftFor(category_) && !toLookup)
            categoryLeft();
    });
    connect(browse_, &QPushButton::clicked, this, &UpdateCORVAL::browseCategories);
}

void UpdateCORVAL::buildSiteInfoTab(QTabWidget* tabs)
{
    siteInfo_ = textBox(QStringLiteral("Information about site"));
    const QString validatedText = QStringLiteral("Validated 0=Unknown, 1=Pass, 2=Fail");
    validated_ = new QGroupBox;
    validated_->setStatusTip(validatedText);
    auto* options = new QHBoxLayout(validated_);
    const QString names[] = {QStringLiteral("Unknown"), QStringLiteral("Passed"),
                             QStringLiteral("Failed")};
    for (int i = 0; i < 3; ++i) {
        validatedButtons_[i] = new QRadioButton(names[i]);
        validatedButtons_[i]->setStatusTip(validatedText);
        options->addWidget(validatedButtons_[i]);
    }
    lastVisit_ = entry(40, QStringLiteral("Date of last visit"), true);
    movedTo_ = entry(255, QStringLiteral("URL this entry has moved to"), true);
    lastValidated_ = entry(40, QStringLiteral("Date of last validation"), true);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    addRow(grid, QStringLiteral("Site Info:"), siteInfo_);
    grid->addWidget(validated_, grid->rowCount(), 1, 1, 2);
    addRow(grid, QStringLiteral("Last Visit:"), lastVisit_);
    addRow(grid, QStringLiteral("Moved To:"), movedTo_);
    addRow(grid, QStringLiteral("Last Validated:"), lastValidated_);
    tabs->addTab(page, QStringLiteral("Site Info"));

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
    for (int i = 0; i < 3; ++i) {
        const QString number = QString::number(i + 1);
        custom_[i] = entry(60, QStringLiteral("Custom information field #") + number, true);
        addRow(grid, QStringLiteral("Custom %1:").arg(number), custom_[i]);
    }
    grid->setRowStretch(grid->rowCount(), 1);
    tabs->addTab(page, QStringLiteral("Custom"));
}

void UpdateCORVAL::showRecord()
{
    const LocationRecord& r = location();
    location_->setText(r.location.clippedText());
    description_->setText(r.description.clippedText()); // the entry shows the first 100
    category_->setEditText(r.category.clippedText());
    rating_->setValue(r.rating);
    keyword_->setText(r.keyword.clippedText());
    comments_->setPlainText(r.comments.clippedText());
    userName_->setText(r.userName.clippedText());
    password_->setText(r.password.clippedText());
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

void UpdateCORVAL::storeFields()
{
    LocationRecord& r = location();
    r.location = location_->text();
    if (description_->isModified()) // a longer stored description stays whole until edited
        r.description = description_->text();
    r.category = category_->currentText();
    r.rating = static_cast<Rating>(rating_->value());
    r.keyword = keyword_->text();
    r.comments = comments_->toPlainText();
    r.userName = userName_->text();
    r.password = password_->text();
    r.siteInfo = siteInfo_->toPlainText();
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

bool UpdateCORVAL::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut &&
        (watched == category_ || watched == category_->lineEdit()))
        categoryLeftByMouse_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    return QDialog::eventFilter(watched, event);
}

bool UpdateCORVAL::leftFor(const QWidget* field) const
{
    const QWidget* next = QApplication::focusWidget();
    return next && next != field && next != ok_ && next != cancel_ && isAncestorOf(next);
}

void UpdateCORVAL::descriptionLeft()
{
    keyword_->setText(keywordAfterDescription(request_, keyword_->text(), description_->text()));
}

bool UpdateCORVAL::categoryLeft()
{
    if (checkLocationCategory(category_->currentText()))
        return true;
    tabs_->setCurrentIndex(0);
    category_->setFocus();
    return false;
}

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
    descriptionLeft();
    return categoryLeft() && dateLeft(lastVisit_) && dateLeft(lastValidated_);
}

void UpdateCORVAL::browseCategories()
{
    storeFields();
    loadCategoryOf(location());
    if (SelectCategories::run(this, SelectRecord) == RequestCompleted) {
        const QString picked = DataStore::current().categories.record.category.clippedText();
        category_->setEditText(picked);
        location().category = picked;
        rating_->setFocus();
    } else {
        browse_->setFocus();
    }
}

void UpdateCORVAL::accept()
{
    if (requiredFields_.check(false) || !applyFieldRules())
        return;
    storeFields();
    LocationsTable& locations = DataStore::current().locations;
    const ErrorCode saved =
        request_ == InsertRecord ? locations.insert(location()) : locations.change(location());
    if (saved == NoError)
        QDialog::accept();
}

void UpdateCORVAL::reject()
{
    location() = callersRecord_;
    QDialog::reject();
}

} // namespace corvalle
