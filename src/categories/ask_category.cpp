/*
 * Asks the user, in a modal dialog, which category a location gets during an import. run() shows
 * the window and returns answer_, which is set by whichever action ends the dialog: picking a
 * category, using the best guess, or stopping the run after a confirmation. Those actions also set
 * the store's shared category record, to the picked one or to a blank one. Inserting a category
 * leaves the dialog open and refills the list through fill(), which keeps categories_ in step with
 * the rows shown.
 */
#include "categories/ask_category.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "categories/assignable_categories.h"
#include "categories/category_list.h"
#include "categories/update_categories_no_mdi.h"
#include "data/prompter.h"
#include "data/store.h"
#include "widgets/dialog_units.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

QLineEdit* shownField(const QString& value, const QString& tip)
{
    auto* e = new QLineEdit(value);
    e->setReadOnly(true);
    // A line edit puts the cursor at the end of its text; at 0 a long address shows its beginning.
    e->setCursorPosition(0);
    e->setToolTip(tip);
    e->setStatusTip(tip);
    return e;
}

QPushButton* button(const QString& text)
{
    auto* b = new QPushButton(text);
    // Keeps Select the default button when another button has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

CategoryAnswer AskCategory::run(QWidget* parent, const LocationRecord& location,
                                const QString& proposal)
{
    // The result of exec() is not used: the best guess and the stop both close the dialog as
    // rejected, and the kind stored in the answer tells them apart.
    AskCategory window(parent, location, proposal);
    window.exec();
    return window.answer();
}

AskForCategory AskCategory::asker(QWidget* parent)
{
    // Holds the bare pointer, so the parent must outlive the returned function.
    return [parent](const LocationRecord& location, const QString& proposal) {
        return run(parent, location, proposal);
    };
}

AskCategory::AskCategory(QWidget* parent, const LocationRecord& location, const QString& proposal)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Category Assignment"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));

    auto* fields = new QGridLayout;
    const std::pair<QString, QLineEdit*> rows[] = {
        {QStringLiteral("&Location:"),
         shownField(location.location.clippedText(), QStringLiteral("Location (URL)"))},
        {QStringLiteral("&Description:"),
         shownField(location.description.clippedText(), QStringLiteral("Description of site"))},
    };
    for (int row = 0; row < 2; ++row) {
        auto* label = new QLabel(rows[row].first);
        label->setBuddy(rows[row].second);
        fields->addWidget(label, row, 0);
        fields->addWidget(rows[row].second, row, 1);
    }

    list_ = newCategoryList();
    list_->setStatusTip(QStringLiteral("Browsing Records"));
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &AskCategory::select);
    auto* tabs = new QTabWidget;
    tabs->addTab(list_, QStringLiteral("Select Category"));

    auto* insert = button(QStringLiteral("&Insert"));
    select_ = button(QStringLiteral("&Select"));
    select_->setDefault(true);
    auto* bestGuess = button(QStringLiteral("&Use Best Guess"));
    connect(insert, &QPushButton::clicked, this, &AskCategory::insertCategory);
    connect(select_, &QPushButton::clicked, this, &AskCategory::select);
    connect(bestGuess, &QPushButton::clicked, this, &AskCategory::useBestGuess);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insert);
    buttons->addStretch();
    buttons->addWidget(select_);
    buttons->addWidget(bestGuess);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("Best Guess:  ") + clipped(proposal)));

    // Needs list_ and select_ to exist already. The empty name asks for no particular category, so
    // the highlight falls back to the first row.
    fill(QString());
    list_->header()->resizeSection(0, dialogUnits(this, 123, 0).width());
    list_->setFocus();
    resize(dialogUnits(this, 260, 200));
    new WindowPositionKeeper(this, QStringLiteral("AskCategory"));
    tabColours_.prepare(this);
    tabColours_.refresh();
}

void AskCategory::fill(const QString& category)
{
    // select() uses the row number as an index into categories_, so the list must be refilled
    // together with it and in the same order.
    categories_ = assignableCategories();
    showCategories(list_, categories_);
    // Row 0 unless a name matches; case is ignored, so "news" highlights a stored "News". With no
    // categories there is no item to make current, and Select is disabled.
    int highlight = 0;
    for (size_t i = 0; i < categories_.size(); ++i)
        if (sameText(categories_[i].category, category, Qt::CaseInsensitive))
            highlight = static_cast<int>(i);
    list_->setCurrentItem(list_->topLevelItem(highlight));
    select_->setEnabled(!categories_.empty());
}

void AskCategory::select()
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    // Nothing is current when the list is empty.
    if (row < 0)
        return;
    const CategoryRecord& picked = categories_[static_cast<size_t>(row)];
    DataStore::current().categories.record = picked;
    answer_ = {CategoryAnswer::Picked, picked.category.clippedText()};
    accept();
}

void AskCategory::useBestGuess()
{
    // Blanked so that no category from an earlier answer remains in the shared record; the answer
    // carries no text either.
    DataStore::current().categories.record = CategoryRecord();
    answer_ = {CategoryAnswer::UseBestGuess, QString()};
    // Calls the base class on purpose: this class's own reject() would ask whether to stop the
    // import.
    QDialog::reject();
}

void AskCategory::insertCategory()
{
    // The new category is taken from the shared record the insert form worked on, and highlighted.
    // If the form was not completed, list and highlight stay as they were.
    if (UpdateCategoriesNoMDI::run(this, InsertRecord) == RequestCompleted)
        fill(DataStore::current().categories.record.category.clippedText());
    list_->setFocus();
}

void AskCategory::reject()
{
    const Prompt stop{QStringLiteral("Category Assignment"), QStringLiteral("Stop the import?"),
                      PromptIcon::Question, Yes | No, No};
    // Escape and the close button come here as well. An answer other than Yes returns with the
    // dialog still open and answer_ unchanged.
    if (Prompter::current().ask(stop) != Yes)
        return;
    DataStore::current().categories.record = CategoryRecord();
    answer_ = {CategoryAnswer::StopRun, QString()};
    QDialog::reject();
}

} // namespace corvalle
