/*
 * Edits a category together with the HTML pieces and locations filed under its name. Two copies
 * carry the state: callersRecord_ is what Cancel falls back on, and stored_ is what the table last
 * accepted, with id 0 until a new category is written. Adding a child to a new category writes the
 * category first, refreshes both lists and only then opens the child's form. That path and OK
 * share write(), which rebuilds the shared category record from stored_ and the widgets.
 */
#include "categories/update_categories.h"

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

#include "categories/cat_html_pieces.h"
#include "categories/category_writes.h"
#include "categories/character_limit.h"
#include "categories/update_cat_html.h"
#include "data/store.h"
#include "locations/browse_url_by_category.h"
#include "locations/location_list_view.h"
#include "widgets/dialog_units.h"
#include "widgets/memo_edit.h"
#include "widgets/ok_cancel_buttons.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

// The values are used as tab indexes, so they must follow the order of the addTab() calls in the
// constructor.
enum Tab { GeneralTab, HtmlTab, LocationsTab };

constexpr int descriptionShown = 100;

const ListLayout locationColumns = {
    {LocationListModel::DescriptionColumn, 150},
    {LocationListModel::LocationColumn, 120},
};

CategoryRecord& category()
{
    return DataStore::current().categories.record;
}

} // namespace

Response UpdateCategories::run(QWidget* parent, Request request)
{
    if (request == DeleteRecord)
        return deleteCategory(category()) ? RequestCompleted : RequestCancelled;
    UpdateCategories form(parent, request);
    const bool accepted = form.exec() == QDialog::Accepted;
    // The id becomes nonzero once storedForChildren() has written a new category, so a cancelled
    // insert then still reports completed. A cancelled change reports cancelled, even when pieces
    // or locations were edited from its tabs.
    return accepted || (request == InsertRecord && form.stored_.id != 0) ? RequestCompleted
                                                                         : RequestCancelled;
}

UpdateCategories::UpdateCategories(QWidget* parent, Request request)
    : QDialog(parent)
    , callersRecord_(category())
{
    if (request == InsertRecord)
        category() = CategoryRecord();
    // Taken after the blanking above, so an insert starts with id 0, which the other methods test
    // to see whether the category has been written.
    stored_ = category();
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    setWindowTitle(request == InsertRecord ? QStringLiteral("New Category")
                                           : QStringLiteral("Edit Category"));

    name_ = new QLineEdit(category().category.clippedText());
    limitToCharacters(name_, CategoryRecord().category.width);
    name_->setStatusTip(QStringLiteral("Category"));
    auto* prompt = new QLabel(QStringLiteral("&Category:"));
    prompt->setBuddy(name_);
    auto* entry = new QHBoxLayout;
    entry->addWidget(prompt);
    entry->addWidget(name_, 1);

    tabs_ = new QTabWidget;
    tabs_->addTab(buildGeneralTab(), QStringLiteral("General"));
    tabs_->addTab(buildHtmlTab(), QStringLiteral("HTML"));
    tabs_->addTab(buildLocationsTab(), QStringLiteral("Locations"));
    // QTabWidget emits currentChanged when its first page is added; connecting after all three
    // pages keeps tabChanged() from running during construction.
    connect(tabs_, &QTabWidget::currentChanged, this, &UpdateCategories::tabChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entry);
    layout->addWidget(tabs_, 1);
    layout->addLayout(okCancelButtons(this));

    description_->setText(category().description);
    // A reset can change the row count that decides whether the location buttons are enabled.
    // updateButtons() reads both lists, so the connection waits until both tabs are built.
    connect(locationModel_, &QAbstractItemModel::modelReset, this,
            &UpdateCategories::updateButtons);
    // This must come after tabs_ is put into the dialog's layout: updateButtons(), reached from
    // here, looks up its buttons with findChild(), which finds only descendants of the form. Any
    // earlier, the buttons would be skipped silently and stay enabled.
    showChildren();
    markRequired(name_, true, QStringLiteral("CAT:Category"));
    requiredFields_.prepare(this, QStringLiteral("Missing Information"),
                            QStringLiteral("@PROMPT must be entered."));
    tabColours_.prepare(this);
    tabColours_.refresh();
    resize(dialogUnits(this, 280, 200));
    new WindowPositionKeeper(this, QStringLiteral("UpdateCategories"));
    name_->setFocus();
}

QWidget* UpdateCategories::buildGeneralTab()
{
    description_ = new MemoEdit(Text<1000>::width);
    description_->setStatusText(QStringLiteral("Description"));
    auto* prompt = new QLabel(QStringLiteral("&Description:"));
    prompt->setBuddy(description_);
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(prompt);
    layout->addWidget(description_, 1);
    return page;
}

QLayout* UpdateCategories::commandRow(const char* tab, const std::function<void(Request)>& form)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    const struct {
        const char* text;
        const char* name;
        Request request;
    } commands[] = {{"&New", "insert", InsertRecord},
                    {"&Edit", "change", ChangeRecord},
                    {"&Delete", "delete", DeleteRecord}};
    for (const auto& c : commands) {
        auto* b = new QPushButton(QLatin1String(c.text));
        // The tab's prefix and the command make up the name, so "html" and "change" give
        // "htmlchange", the name updateButtons() searches for.
        b->setObjectName(QLatin1String(tab) + QLatin1String(c.name));
        // Push buttons in a dialog are auto-default: without this, one of these having the focus
        // would take the Return key from OK.
        b->setAutoDefault(false);
        // Both values are captured by copy, because the `form` argument and the commands array no
        // longer exist when a button is clicked.
        connect(b, &QPushButton::clicked, this, [form, request = c.request] { form(request); });
        row->addWidget(b);
    }
    return row;
}

QWidget* UpdateCategories::buildHtmlTab()
{
    htmlList_ = new QTreeWidget;
    htmlList_->setRootIsDecorated(false);
    htmlList_->setUniformRowHeights(true);
    htmlList_->setHeaderLabels({QStringLiteral("Type Of HTML")});
    connect(htmlList_, &QTreeWidget::itemDoubleClicked, this,
            [this] { runHtmlForm(ChangeRecord); });
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(htmlList_, 1);
    layout->addLayout(commandRow("html", [this](Request r) { runHtmlForm(r); }));
    return page;
}

QWidget* UpdateCategories::buildLocationsTab()
{
    locationModel_ =
        new OneCategoryListModel(DataStore::current().locations, descriptionShown, this);
    locationList_ = new LocationListView(locationModel_, layoutShowing(locationColumns));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(locationList_, 1);
    layout->addLayout(commandRow("location", [this](Request r) { runLocationForm(r); }));
    connect(locationList_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) {
                if (index.isValid())
                    runLocationForm(ChangeRecord);
            });
    connect(locationList_, &LocationListView::insertPressed, this,
            [this] { runLocationForm(InsertRecord); });
    connect(locationList_, &LocationListView::changePressed, this,
            [this] { runLocationForm(ChangeRecord); });
    connect(locationList_, &LocationListView::deletePressed, this,
            [this] { runLocationForm(DeleteRecord); });
    return page;
}

void UpdateCategories::showChildren()
{
    fillHtmlList();
    // A new category has none: the list stays empty until it is stored.
    if (stored_.id != 0) {
        locationModel_->showCategory(storedName());
        locationList_->highlightRow(0);
    }
}

void UpdateCategories::fillHtmlList()
{
    // clear() deletes the items, so the highlighted piece is remembered by its record id, with 0
    // for none.
    const RecordId current =
        htmlList_->currentItem() ? htmlList_->currentItem()->data(0, Qt::UserRole).toLongLong() : 0;
    htmlList_->clear();
    const std::vector<CatHtmlRecord> pieces =
        stored_.id != 0 ? htmlPiecesOf(storedName()) : std::vector<CatHtmlRecord>();
    for (const CatHtmlRecord& piece : pieces) {
        auto* item = new QTreeWidgetItem(htmlList_, {piece.typeOfHtml.clippedText()});
        item->setData(0, Qt::UserRole, piece.id);
        // The first piece is highlighted as a fallback until the remembered one turns up. With
        // pieces 4, 7 and 9 and 7 remembered, 4 is current at first and 7 takes over; if 7 has
        // been deleted, 4 stays highlighted.
        if (piece.id == current || !htmlList_->currentItem())
            htmlList_->setCurrentItem(item);
    }
    updateButtons();
}

void UpdateCategories::updateButtons()
{
    const bool pieces = htmlList_->currentItem() != nullptr;
    const bool locations = locationModel_->rowCount() > 0;
    // These names must match those commandRow() puts together, as a name that is not found is
    // passed over. The New buttons are not listed, since adding a child needs no highlighted row.
    for (const auto& [name, enabled] : {std::pair{"htmlchange", pieces},
                                        {"htmldelete", pieces},
                                        {"locationchange", locations},
                                        {"locationdelete", locations}})
        if (auto* b = findChild<QPushButton*>(QLatin1String(name)))
            b->setEnabled(enabled);
}

bool UpdateCategories::write()
{
    // A true result stops the write, so the form stays open and nothing has been changed yet.
    if (requiredFields_.check(false))
        return false;
    // The forms of the tabs load their own categories into the shared record: the one written
    // is the stored one with what the form shows.
    CategoryRecord& r = category();
    r = stored_;
    r.category = name_->text();
    r.description = description_->text();
    // The id decides between insert and change, not the request the form was opened with: a new
    // category already written for its first child is changed by the OK that follows, not inserted
    // a second time.
    if (saveCategory(r.id == 0 ? InsertRecord : ChangeRecord, r) != NoError)
        return false;
    // Copied only after a successful save, so that stored_ takes over the new id and storedName()
    // never gives a name the table refused.
    stored_ = r;
    return true;
}

bool UpdateCategories::storedForChildren()
{
    // A category that is already stored is not written here. If its name has been edited but not
    // saved, children still go under the stored name.
    if (stored_.id != 0)
        return true;
    if (!write())
        return false;
    setWindowTitle(QStringLiteral("Edit Category"));
    showChildren();
    return true;
}

void UpdateCategories::runHtmlForm(Request request)
{
    CatHtmlTable& table = DataStore::current().catHtml;
    // The list items hold only ids, so Edit and Delete first load the highlighted piece into the
    // shared record that UpdateCatHTML works on. Without a highlighted row, or when the load
    // fails, nothing is opened.
    if (request != InsertRecord) {
        const QTreeWidgetItem* item = htmlList_->currentItem();
        if (!item ||
            table.getById(item->data(0, Qt::UserRole).toLongLong(), table.record) != NoError)
            return;
    }
    if (!storedForChildren())
        return;
    if (UpdateCatHTML::run(this, request, storedName()) != RequestCompleted)
        return;
    if (request == InsertRecord)
        htmlList_->setCurrentItem(nullptr);
    fillHtmlList();
    // The shared record still carries the id of the piece just handled, which finds the row to
    // highlight. After a delete no row has that id, and the choice made by fillHtmlList() stands.
    for (int i = 0; i < htmlList_->topLevelItemCount(); ++i)
        if (htmlList_->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == table.record.id)
            htmlList_->setCurrentItem(htmlList_->topLevelItem(i));
}

void UpdateCategories::runLocationForm(Request request)
{
    if (!storedForChildren())
        return;
    // The namespace is spelled out to reach the free function; the bare name would find this
    // member and hide it.
    corvalle::runLocationForm(this, locationList_, request, storedName());
}

void UpdateCategories::tabChanged(int tab)
{
    // The casts give the two lists a common type, which a conditional expression needs;
    // description_ then converts to it too.
    QWidget* list = tab == HtmlTab        ? static_cast<QWidget*>(htmlList_)
                    : tab == LocationsTab ? static_cast<QWidget*>(locationList_)
                                          : description_;
    list->setFocus();
}

void UpdateCategories::accept()
{
    if (write())
        QDialog::accept();
}

// For a change, stored_ has held the caller's record since construction, so unsaved edits are
// dropped. For an insert that was never written, the id is still 0 and the record the constructor
// blanked comes back.
void UpdateCategories::reject()
{
    // A new category stored for its pieces or locations stays, with them.
    category() = stored_.id != 0 ? stored_ : callersRecord_;
    QDialog::reject();
}

} // namespace corvalle
