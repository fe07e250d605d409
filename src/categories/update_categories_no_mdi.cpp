/*
 * Edits the name and description of one category, starting from the shared category record and
 * writing through the categories table. The constructor copies the caller's record, blanks the
 * shared one for an insert and fills the widgets from it. accept() gathers the input in a local
 * record and hands it to the shared one only once the table has taken it; reject() puts the
 * caller's copy back.
 */
#include "categories/update_categories_no_mdi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "categories/character_limit.h"
#include "data/store.h"
#include "widgets/dialog_units.h"
#include "widgets/memo_edit.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

CategoryRecord& category()
{
    return DataStore::current().categories.record;
}

} // namespace

Response UpdateCategoriesNoMDI::run(QWidget* parent, Request request)
{
    // The table is opened before the form is built, because the constructor reads its record. If
    // opening fails, no window appears and the caller gets a cancelled response.
    if (DataStore::current().categories.open() != NoError)
        return RequestCancelled;
    UpdateCategoriesNoMDI form(parent, request);
    return form.exec() == QDialog::Accepted ? RequestCompleted : RequestCancelled;
}

UpdateCategoriesNoMDI::UpdateCategoriesNoMDI(QWidget* parent, Request request)
    : QDialog(parent)
    , request_(request)
    , callersRecord_(category())
{
    // The caller's record is already saved in callersRecord_, so it can be blanked here; every
    // widget below is filled from the shared record and so starts empty for an insert.
    if (request_ == InsertRecord)
        category() = CategoryRecord();
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    setWindowTitle(request_ == InsertRecord ? QStringLiteral("Category Will Be Added")
                                            : QStringLiteral("Category Will Be Changed"));

    category_ = new QLineEdit(category().category.clippedText());
    // The temporary record serves only to read the width declared with the field, so the entry's
    // limit follows the record's definition.
    limitToCharacters(category_, CategoryRecord().category.width);
    category_->setStatusTip(QStringLiteral("Category"));
    markRequired(category_, true, QStringLiteral("CAT:Category"));
    auto* prompt = new QLabel(QStringLiteral("&Category:"));
    prompt->setBuddy(category_);
    auto* top = new QHBoxLayout;
    top->addWidget(prompt);
    top->addWidget(category_);

    description_ = new MemoEdit(CategoryRecord().description.width);
    description_->setText(category().description.clippedText());
    description_->setStatusText(QStringLiteral("Description"));
    auto* general = new QWidget;
    auto* grid = new QGridLayout(general);
    auto* descriptionPrompt = new QLabel(QStringLiteral("&Description:"));
    descriptionPrompt->setBuddy(description_);
    grid->addWidget(descriptionPrompt, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(description_, 0, 1);
    auto* tabs = new QTabWidget;
    tabs->addTab(general, QStringLiteral("General"));

    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icons/ok.svg")), QStringLiteral("&OK"));
    auto* cancel =
        new QPushButton(QIcon(QStringLiteral(":/icons/cancel.svg")), QStringLiteral("Cancel"));
    // Return in the single-line name field then presses OK.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &UpdateCategoriesNoMDI::accept);
    connect(cancel, &QPushButton::clicked, this, &UpdateCategoriesNoMDI::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    requiredFields_.prepare(this, QStringLiteral("Missing Information"),
                            QStringLiteral("@PROMPT must be entered."));
    tabColours_.prepare(this);
    tabColours_.refresh();
    resize(dialogUnits(this, 240, 130));
    new WindowPositionKeeper(this, QStringLiteral("UpdateCategoriesNoMDI"));
    category_->setFocus();
}

void UpdateCategoriesNoMDI::accept()
{
    if (requiredFields_.check(false))
        return;
    // Starting from the shared record keeps the id and any field the form does not show; only the
    // name and description are replaced.
    CategoryRecord r = category();
    r.category = category_->text();
    r.description = description_->text();
    CategoriesTable& categories = DataStore::current().categories;
    // Nothing is stored before OK in this form, so the opening request stays the right choice:
    // after a refused insert, the next OK tries an insert again.
    const ErrorCode saved = request_ == InsertRecord ? categories.insert(r) : categories.change(r);
    if (saved != NoError)
        return;
    // Callers read the result from the shared record, so it is set before the dialog closes.
    category() = r;
    QDialog::accept();
}

void UpdateCategoriesNoMDI::reject()
{
    category() = callersRecord_;
    QDialog::reject();
}

} // namespace corvalle
