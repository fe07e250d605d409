#include "locations/browse_corval.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/browse_registry.h"
#include "app/dialog_units.h"
#include "app/events.h"
#include "app/window_position.h"
#include "capture/new_url_wizard.h"
#include "data/prompter.h"
#include "data/store.h"
#include "linkcheck/test_highlighted.h"
#include "linkcheck/test_link.h"
#include "locations/list_state.h"
#include "locations/location_actions.h"
#include "locations/location_list_view.h"
#include "locations/select_categories.h"
#include "locations/shortcut_drop.h"
#include "locations/update_corval.h"
#include "reports/query_builder.h"
#include "reports/report_wizard.h"

namespace corvalle {
namespace {

const QString listName = QStringLiteral("?Browse:1");

enum Tab { DescriptionTab, LocationTab, CategoryTab, RatingTab, KeywordTab };

QIcon icon(const char* name)
{
    return QIcon(QStringLiteral(":/icons/browse-%1.svg").arg(QLatin1String(name)));
}

QPushButton* button(const QString& text, const QString& tip, const char* name,
                    const QIcon& picture = {})
{
    auto* b = new QPushButton(picture, text);
    b->setToolTip(tip);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The category the Category tab starts on: the one in the record buffer, else the first.
QString startingCategory()
{
    CategoriesTable& categories = DataStore::current().categories;
    if (!categories.record.category.isBlank())
        return categories.record.category.clippedText();
    auto cursor = categories.read(CategoriesTable::K_Category);
    CategoryRecord first;
    return cursor.next(first) ? first.category.clippedText() : QString();
}

} // namespace

BrowseCORVAL::BrowseCORVAL(QWidget* parent)
    : QWidget(parent)
    , model_(new LocationListModel(DataStore::current().locations, this))
    , list_(new LocationListView(model_, designedLayout(browseDesignedFormat())))
    , positionKeeper_(new WindowPositionKeeper(this, QLatin1String(procedure)))
    , category_(startingCategory())
{
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Browse Locations"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    setMinimumSize(dialogUnits(this, 376, 176));
    resize(dialogUnits(this, 416, 200));
    RefreshThreads::current().add(this);

    auto* hint = new QLabel(QStringLiteral("Click on the column headings to change the order of "
                                           "displayed records.  Right-click for more options."));
    hint->setObjectName(QStringLiteral("hint"));

    query_ = button(QStringLiteral("&Query"), QStringLiteral("View selected records"), "query",
                    icon("query"));
    reset_ = button(QStringLiteral("&Reset"), QStringLiteral("View all records"), "reset",
                    icon("reset"));
    insert_ = button(QStringLiteral("&New"), QStringLiteral("Add location information"), "insert");
    change_ =
        button(QStringLiteral("&Edit"), QStringLiteral("Change location information"), "change");
    delete_ =
        button(QStringLiteral("&Delete"), QStringLiteral("Remove location information"), "delete");
    test_ =
        button(QStringLiteral("&Test"), QStringLiteral("Test currently highlighted URL"), "test");
    print_ =
        button(QStringLiteral("&Print"), QStringLiteral("Print location information"), "print");
    close_ = button(QStringLiteral("Cl&ose"), QStringLiteral("Close this window"), "close",
                    icon("exit"));
    copy_ = button(QStringLiteral("Copy to clipboard (action)"),
                   QStringLiteral("Copy to the clipboard.  Use the clipboard monitor to quickly "
                                  "copy *FROM* the clipboard."),
                   "copy", icon("copy"));
    launch_ = button(QStringLiteral("Launch URL"),
                     QStringLiteral("Launch using the default program"), "launch");

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {query_, reset_, insert_, change_, delete_, test_, print_, close_})
        commands->addWidget(b);

    // Below the list: the actions, then the commands, both kept at the bottom edge.
    auto* actions = new QHBoxLayout;
    actions->addWidget(buildActions());
    actions->addStretch();
    commands->insertStretch(0);

    buildTabs();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildToolBar());
    layout->addWidget(hint);
    layout->addWidget(tabs_, 1);
    layout->addLayout(actions);
    layout->addLayout(commands);

    connect(query_, &QPushButton::clicked, this, &BrowseCORVAL::query);
    connect(reset_, &QPushButton::clicked, this, &BrowseCORVAL::resetQuery);
    connect(insert_, &QPushButton::clicked, this, [this] { runForm(InsertRecord); });
    connect(change_, &QPushButton::clicked, this, [this] { runForm(ChangeRecord); });
    connect(delete_, &QPushButton::clicked, this, [this] { runForm(DeleteRecord); });
    connect(test_, &QPushButton::clicked, this, &BrowseCORVAL::testHighlighted);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    connect(print_, &QPushButton::clicked, this, [this] { ReportWizard::start(this); });

    connect(list_, &LocationListView::insertPressed, insert_, &QPushButton::click);
    connect(list_, &LocationListView::changePressed, change_, &QPushButton::click);
    connect(list_, &LocationListView::deletePressed, delete_, &QPushButton::click);
    connect(list_, &QAbstractItemView::doubleClicked, this, &BrowseCORVAL::doubleClicked);
    connect(list_, &LocationListView::filesDropped, this, &BrowseCORVAL::dropFiles);
    connect(list_, &QWidget::customContextMenuRequested, this, &BrowseCORVAL::showContextMenu);
    connect(model_, &QAbstractItemModel::modelReset, this, &BrowseCORVAL::updateButtons);

    tabChanged(DescriptionTab);
    restoreListState();
    tabColours_.prepare(this);
    tabColours_.refresh();
}

BrowseCORVAL::~BrowseCORVAL()
{
    saveListState();
    RefreshThreads::current().remove(this);
}

QToolBar* BrowseCORVAL::buildToolBar()
{
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setIconSize(QSize(16, 16));
    auto follow = [this, bar](const QIcon& picture, const QString& tip, QPushButton* counterpart,
                              const char* name) {
        QAction* action = bar->addAction(picture, QString(), counterpart, &QPushButton::click);
        action->setToolTip(tip);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    bar->addSeparator();
    grabUrl_ = bar->addAction(icon("grab-url"), QStringLiteral("Get current URL from browser"));
    grabUrl_->setToolTip(QStringLiteral("Get current URL from an open browser window"));
    grabUrl_->setObjectName(QStringLiteral("grabUrl"));
    connect(grabUrl_, &QAction::triggered, this, &BrowseCORVAL::addFromBrowser);
    if (auto* tool = qobject_cast<QToolButton*>(bar->widgetForAction(grabUrl_)))
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addSeparator();
    follow(icon("query"), QStringLiteral("Query the database (show selected records)"), query_,
           "toolQuery");
    toolReset_ = follow(icon("reset"), QStringLiteral("Reset the query (show all records)"), reset_,
                        "toolReset");
    bar->addSeparator();
    follow(icon("copy"), QStringLiteral("Copy highlighted URL to the clipboard"), copy_,
           "toolCopy");
    follow(icon("launch"), QStringLiteral("Launch using the default program"), launch_,
           "toolLaunch");
    bar->addSeparator();
    find_ = new QLineEdit;
    find_->setObjectName(QStringLiteral("find"));
    find_->setPlaceholderText(QStringLiteral("Find"));
    find_->setToolTip(QStringLiteral("Show the locations whose description, address, keyword, "
                                     "category or comments hold every word typed (Esc clears)"));
    find_->setClearButtonEnabled(true);
    find_->setMinimumWidth(dialogUnits(this, 100, 0).width());
    find_->installEventFilter(this);
    connect(find_, &QLineEdit::textChanged, this, &BrowseCORVAL::findChanged);
    bar->addWidget(find_);
    updateReset();
    return bar;
}

void BrowseCORVAL::findChanged(const QString& text)
{
    list_->keepingHighlight([&] { model_->setFindText(text); });
}

bool BrowseCORVAL::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != find_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The searchable text is read as the field takes the focus, not on the first key.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        model_->prepareFind();
        QApplication::restoreOverrideCursor();
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            find_->clear();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            list_->setFocus();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* BrowseCORVAL::buildActions()
{
    auto* group = new QGroupBox(QStringLiteral("Actions"));
    action_ = new QComboBox;
    action_->setObjectName(QStringLiteral("action"));
    action_->setEditable(true);
    action_->setInsertPolicy(QComboBox::NoInsert);
    action_->addItems(locationActionEntries());
    action_->setCurrentText(QStringLiteral("URL"));
    action_->lineEdit()->setMaxLength(20);
    action_->setMinimumContentsLength(20);
    // Entries are compared exactly: "url" stays "url", which launches without a visit.
    action_->completer()->setCaseSensitivity(Qt::CaseSensitive);
    action_->setToolTip(
        QStringLiteral("Select information to \ncopy to the clipboard \nor launch"));
    connect(copy_, &QPushButton::clicked, this, &BrowseCORVAL::copyToClipboard);
    connect(launch_, &QPushButton::clicked, this, &BrowseCORVAL::launchHighlighted);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(action_);
    layout->addWidget(copy_);
    layout->addWidget(launch_);
    return group;
}

void BrowseCORVAL::buildTabs()
{
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabs"));
    selectCategory_ =
        button(QStringLiteral("&Select Category"), QStringLiteral("Select a category to view"),
               "selectCategory", icon("pick"));
    connect(selectCategory_, &QPushButton::clicked, this, &BrowseCORVAL::selectCategory);
    for (const char* caption : {"Description", "Location", "Category", "Rating", "Keyword"}) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        if (tabs_->count() == CategoryTab)
            layout->addWidget(selectCategory_, 0, Qt::AlignLeft);
        tabs_->addTab(page, QLatin1String(caption));
    }
    connect(tabs_, &QTabWidget::currentChanged, this, &BrowseCORVAL::tabChanged);
}

ListOrder BrowseCORVAL::tabOrder(int tab) const
{
    return browseTabOrders(category_).at(static_cast<size_t>(tab));
}

void BrowseCORVAL::tabChanged(int tab)
{
    // The one list moves to the page of the tab.
    static_cast<QVBoxLayout*>(tabs_->widget(tab)->layout())->addWidget(list_, 1);
    list_->showOrder(tabOrder(tab));
    // Moved to another page, the list would be shown only later: show it now, so that it
    // takes the focus (at once in an active window, else when the window becomes active).
    list_->show();
    list_->setFocus();
}

// &Reset is enabled while a query or a filter of the list menu narrows the list.
void BrowseCORVAL::updateReset()
{
    const bool narrowed = !queryText_.isEmpty() || list_->hasListFilter();
    reset_->setEnabled(narrowed);
    toolReset_->setEnabled(narrowed);
}

void BrowseCORVAL::updateButtons()
{
    const bool rows = model_->rowCount() > 0;
    for (QPushButton* b : {change_, delete_, test_, copy_, launch_})
        b->setEnabled(rows);
    updateReset();
}

void BrowseCORVAL::restoreListState()
{
    ListState state(QLatin1String(procedure), listName);
    if (const std::optional<ListLayout> layout =
            state.restoreLayout(browseDesignedFormat(), LocationListModel::ColumnCount))
        list_->applyColumnLayout(*layout);
    const HeaderSort sort = state.sort(LocationListModel::ColumnCount);
    if (sort.column >= 0)
        list_->orderByHeading(sort.column,
                              sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    list_->highlightRow(0);
}

void BrowseCORVAL::saveListState()
{
    if (stateSaved_)
        return;
    stateSaved_ = true;
    ListState state(QLatin1String(procedure), listName);
    state.saveSort(list_->headingOrder());
    state.saveLayout(list_->columnLayout());
}

bool BrowseCORVAL::event(QEvent* event)
{
    if (event->type() == RefreshEvent) {
        list_->keepingHighlight([this] { model_->refresh(); });
        return true;
    }
    if (event->type() == QEvent::ParentChange) {
        // Inside the frame the sub-window is what moves: its place is the one kept.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
            sub && positionKeeper_ && positionKeeper_->parent() == this) {
            delete positionKeeper_;
            positionKeeper_ = new WindowPositionKeeper(sub, QLatin1String(procedure));
        }
    }
    return QWidget::event(event);
}

void BrowseCORVAL::closeEvent(QCloseEvent* event)
{
    saveListState();
    RefreshThreads::current().remove(this);
    QWidget::closeEvent(event);
}

void BrowseCORVAL::runForm(Request request)
{
    LocationsTable& locations = DataStore::current().locations;
    const int row = list_->highlightedRow();
    if (request != InsertRecord) {
        const RecordId id = list_->highlightedId();
        if (id == 0 || locations.getById(id, locations.record) != NoError)
            return;
    }
    if (UpdateCORVAL::run(this, request) != RequestCompleted)
        return;
    model_->refresh();
    if (request == DeleteRecord)
        list_->highlightRow(std::min(row, model_->rowCount() - 1));
    else
        list_->highlightRecord(locations.record.id);
}

void BrowseCORVAL::addFromBrowser()
{
    if (!runNewUrlWizard(this))
        return;
    model_->refresh();
    list_->highlightRecord(DataStore::current().locations.record.id);
}

void BrowseCORVAL::doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const RecordId id = model_->idAt(index.row());
    if (id == 0)
        return;
    const bool started = doubleClickStart(id, [this] { window()->showMinimized(); });
    if (started) {
        LocationRecord stored;
        if (DataStore::current().locations.getById(id, stored) == NoError)
            model_->updateRecord(stored);
        return;
    }
    runForm(ChangeRecord);
}

void BrowseCORVAL::copyToClipboard()
{
    const int row = list_->highlightedRow();
    if (row < 0)
        return;
    QGuiApplication::clipboard()->setText(copyText(action_->currentText(), model_->record(row)));
}

void BrowseCORVAL::launchHighlighted()
{
    const RecordId id = list_->highlightedId();
    if (id == 0)
        return;
    launchAction(action_->currentText(), id);
    LocationRecord stored;
    if (DataStore::current().locations.getById(id, stored) == NoError)
        model_->updateRecord(stored);
}

void BrowseCORVAL::testHighlighted()
{
    const RecordId id = list_->highlightedId();
    if (id == 0)
        return;
    LocationRecord saved;
    const LinkTestResult result = testHighlightedLocation(
        id, [this](LocationRecord& r) { return TestLink::run(this, r); }, &saved);
    if (result == LinkCancelled)
        close();
    else if (saved.id != 0)
        model_->updateRecord(saved);
}

void BrowseCORVAL::query()
{
    QString text = queryText_;
    if (!QueryBuilder::edit(this, locationQueryFields(), text))
        return;
    QString error;
    const SqlFilter filter = compileLocationFilter(text, &error);
    if (!error.isEmpty()) {
        Prompter::current().show(error, QStringLiteral("Query"), PromptIcon::Warning);
        return;
    }
    queryText_ = text; // &Reset follows as the list is read again
    list_->keepingHighlight([&] { model_->setQueryFilter(filter); });
}

void BrowseCORVAL::resetQuery()
{
    queryText_.clear();
    list_->setListFilter({});
    list_->keepingHighlight([this] { model_->setQueryFilter({}); });
}

void BrowseCORVAL::selectCategory()
{
    CategoriesTable& categories = DataStore::current().categories;
    categories.record = CategoryRecord();
    categories.record.category = category_;
    if (SelectCategories::run(this, SelectRecord) != RequestCompleted)
        return;
    category_ = categories.record.category.clippedText();
    if (tabs_->currentIndex() == CategoryTab)
        list_->showOrder(tabOrder(CategoryTab));
}

void BrowseCORVAL::dropFiles(const QStringList& files)
{
    bool added = false;
    for (const QString& file : files)
        added = addDroppedShortcut(file) || added;
    if (added)
        list_->keepingHighlight([this] { model_->refresh(); });
}

QMenu* BrowseCORVAL::contextMenu(int column)
{
    auto* menu = new QMenu(this);
    auto follow = [menu](QPushButton* b) {
        QAction* item = menu->addAction(b->icon(), b->text(), b, &QPushButton::click);
        item->setEnabled(b->isEnabled());
    };
    follow(query_);
    follow(reset_);
    menu->addSeparator();
    follow(copy_);
    follow(launch_);
    menu->addAction(grabUrl_);
    menu->addSeparator();
    follow(test_);
    menu->addSeparator();
    follow(print_);
    menu->addSeparator();
    follow(insert_);
    follow(change_);
    follow(delete_);
    menu->addSeparator();
    list_->addListMenuItems(menu, column);
    return menu;
}

void BrowseCORVAL::showContextMenu(const QPoint& pos)
{
    QMenu* menu = contextMenu(list_->columnAt(pos.x()));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(list_->viewport()->mapToGlobal(pos));
}

} // namespace corvalle
