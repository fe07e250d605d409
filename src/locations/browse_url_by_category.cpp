/*
 * Lists the locations of one category in a modal dialog and provides two helpers, one that
 * completes a column layout and one that runs the location form for a list. The dialog takes its
 * category from the category record buffer as it is constructed, so that buffer must be filled
 * before run(). Buttons, list keys and double clicks all end in runLocationForm(), which loads the
 * record, runs the form, then refreshes the list and sets the highlight again.
 */
#include "locations/browse_url_by_category.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/browse_registry.h"
#include "data/events.h"
#include "data/store.h"
#include "locations/location_list_view.h"
#include "locations/update_corval.h"
#include "widgets/dialog_units.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

// Limits the Location text, and the dialog passes it on as the limit for descriptions too.
constexpr int addressShown = 60;

// "60L|M~Location~@S60@60L|M~Description~@S60@26L|M~Rating~@N2@40L|M~Keyword~@s20@
// 60L|M~Category~@S50@"
const ListLayout designedColumns = {
    {LocationListModel::LocationColumn, 60}, {LocationListModel::DescriptionColumn, 60},
    {LocationListModel::RatingColumn, 26},   {LocationListModel::KeywordColumn, 40},
    {LocationListModel::CategoryColumn, 60},
};

QPushButton* button(const QString& text, const char* name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

OneCategoryListModel::OneCategoryListModel(LocationsTable& table, int descriptionShown,
                                           QObject* parent)
    : LocationListModel(table, parent)
    , descriptionShown_(descriptionShown)
{
}

QVariant OneCategoryListModel::data(const QModelIndex& index, int role) const
{
    const QVariant value = LocationListModel::data(index, role);
    // Only the displayed text is altered; the other roles keep the full value from the base model.
    if (role != Qt::DisplayRole || !value.isValid())
        return value;
    switch (index.column()) {
    case LocationColumn:
        return cutToWidth(value.toString(), addressShown);
    case DescriptionColumn:
        return cutToWidth(value.toString(), descriptionShown_);
    case RatingColumn:
        // Invalid values have already been returned above, so this turns just an empty rating into
        // 0.
        return value.toString().isEmpty() ? QStringLiteral("0") : value;
    default:
        return value;
    }
}

void OneCategoryListModel::showCategory(const QString& category)
{
    const int description = locationsLayout().fieldIndex(QStringLiteral("URL:Description"));
    setOrder({LocationsTable::K_Category, description, clipped(category)});
}

// Appends the model columns that `shown` leaves out, each 60 wide and with a flag set that
// designedColumns does not set. The listed columns keep their order and widths at the front. For
// the five in designedColumns, ColumnCount - 5 entries are added.
ListLayout layoutShowing(const ListLayout& shown)
{
    ListLayout layout = shown;
    for (int column = 0; column < LocationListModel::ColumnCount; ++column) {
        const bool listed = std::any_of(shown.begin(), shown.end(), [column](const ListColumn& c) {
            return c.column == column;
        });
        if (!listed)
            layout.push_back({column, 60, true});
    }
    return layout;
}

Response runLocationForm(QWidget* parent, LocationListView* list, Request request,
                         const QString& category)
{
    LocationsTable& locations = DataStore::current().locations;
    // Taken before the form runs, because after a delete the record can no longer be looked up by
    // its id.
    const int row = list->highlightedRow();
    if (request != InsertRecord) {
        const RecordId id = list->highlightedId();
        // The highlighted record is read again by id into the shared buffer before the form opens.
        // With nothing highlighted (id 0) or a record that cannot be read, the form is not opened
        // at all.
        if (id == 0 || locations.getById(id, locations.record) != NoError)
            return RequestCancelled;
    }
    if (UpdateCORVAL::run(parent, request, category) != RequestCompleted)
        return RequestCancelled;
    RefreshThreads::current().notifyAll(); // the other open location lists
    // This list is refreshed directly, so its rows are up to date for the highlighting below
    // whenever the notice above arrives.
    list->locationModel()->refresh();
    // After a delete the highlight stays on the same row number, held to the last row: deleting
    // row 4 of five leaves four rows, and min(4, 3) gives 3. An emptied list gives -1. Otherwise
    // the record is found by its id, since an edit may have moved it and a new one had no row
    // before.
    if (request == DeleteRecord)
        list->highlightRow(std::min(row, list->locationModel()->rowCount() - 1));
    else
        list->highlightRecord(locations.record.id);
    return RequestCompleted;
}

void BrowseURL_K_Category::run(QWidget* parent)
{
    BrowseRegistry& registry = BrowseRegistry::current();
    if (auto* open = qobject_cast<QWidget*>(registry.find(QLatin1String(procedure)))) {
        // A dialog that is already open is brought to the front, restored first if it was
        // minimised, and no second one is made.
        open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    BrowseURL_K_Category window(parent);
    registry.add(QLatin1String(procedure), &window);
    window.exec();
    // The dialog is a local object and exec() returns once it is closed, so the registry must let
    // go of its address before this function ends.
    registry.remove(QLatin1String(procedure), &window);
}

BrowseURL_K_Category::BrowseURL_K_Category(QWidget* parent)
    : QDialog(parent)
    , category_(DataStore::current().categories.record.category.clippedText())
    , model_(new OneCategoryListModel(DataStore::current().locations, addressShown, this))
    , list_(new LocationListView(model_, layoutShowing(designedColumns)))
{
    setWindowTitle(QStringLiteral("Browse Location by Category"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    RefreshThreads::current().add(this);
    // Opened before showCategory() below makes the model read from it.
    DataStore::current().locations.open();

    auto* tabs = new QTabWidget;
    tabs->addTab(list_, QStringLiteral("Category"));
    auto* insert = button(QStringLiteral("&New"), "insert");
    change_ = button(QStringLiteral("&Edit"), "change");
    delete_ = button(QStringLiteral("&Delete"), "delete");
    auto* close = button(QStringLiteral("Cl&ose"), "close");
    close->setIcon(QIcon(QStringLiteral(":/icons/browse-exit.svg")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {insert, change_, delete_, close})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);

    // The connections keep their own copies of this lambda, as the local one ends with the
    // constructor.
    auto form = [this](Request request) { runLocationForm(this, list_, request, category_); };
    connect(insert, &QPushButton::clicked, this, [form] { form(InsertRecord); });
    connect(change_, &QPushButton::clicked, this, [form] { form(ChangeRecord); });
    connect(delete_, &QPushButton::clicked, this, [form] { form(DeleteRecord); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The keys press the buttons instead of calling the form, so a disabled Edit or Delete blocks
    // its key as well.
    connect(list_, &LocationListView::insertPressed, insert, &QPushButton::click);
    connect(list_, &LocationListView::changePressed, change_, &QPushButton::click);
    connect(list_, &LocationListView::deletePressed, delete_, &QPushButton::click);
    connect(list_, &QAbstractItemView::doubleClicked, this, [form](const QModelIndex& index) {
        if (index.isValid())
            form(ChangeRecord);
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &BrowseURL_K_Category::updateButtons);

    model_->showCategory(category_);
    list_->highlightRow(0);
    // Sets the buttons' first state without relying on a model reset having come.
    updateButtons();
    resize(dialogUnits(this, 299, 169));
    new WindowPositionKeeper(this, QLatin1String(procedure));
    tabColours_.prepare(this);
    tabColours_.refresh();
    list_->setFocus();
}

BrowseURL_K_Category::~BrowseURL_K_Category()
{
    // Without this the refresh list would keep the address of a destroyed dialog.
    RefreshThreads::current().remove(this);
}

bool BrowseURL_K_Category::event(QEvent* event)
{
    if (event->type() == RefreshEvent) {
        list_->keepingHighlight([this] { model_->refresh(); });
        return true;
    }
    return QDialog::event(event);
}

void BrowseURL_K_Category::updateButtons()
{
    // Edit and Delete need a row to work on; New stays enabled, so an empty category can get its
    // first location.
    const bool rows = model_->rowCount() > 0;
    change_->setEnabled(rows);
    delete_->setEnabled(rows);
}

} // namespace corvalle
