#include "locations/location_commands.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "capture/new_url_wizard.h"
#include "data/prompter.h"
#include "data/store.h"
#include "linkcheck/test_highlighted.h"
#include "linkcheck/test_link.h"
#include "locations/browse_url_by_category.h"
#include "locations/location_actions.h"
#include "locations/location_list_view.h"
#include "locations/shortcut_drop.h"
#include "reports/query_builder.h"
#include "reports/query_filter.h"
#include "reports/report_wizard.h"

namespace corvalle {
namespace {

// Builds a resource path from the short name: "query" gives ":/icons/browse-query.svg".
QIcon icon(const char* name)
{
    return QIcon(QStringLiteral(":/icons/browse-%1.svg").arg(QLatin1String(name)));
}

} // namespace

LocationCommands::LocationCommands(QWidget* window, LocationListView* list)
    : QObject(window)
    , window_(window)
    , list_(list)
    , model_(list->locationModel())
{
    query_ = addButton(QStringLiteral("&Query"), QStringLiteral("View selected records"), "query",
                       "query");
    reset_ =
        addButton(QStringLiteral("R&eset"), QStringLiteral("View all records"), "reset", "reset");
    insert_ =
        addButton(QStringLiteral("&New"), QStringLiteral("Add location information"), "insert");
    change_ =
        addButton(QStringLiteral("Ed&it"), QStringLiteral("Change location information"), "change");
    delete_ = addButton(QStringLiteral("&Delete"), QStringLiteral("Remove location information"),
                        "delete");
    test_ = addButton(QStringLiteral("Te&st"), QStringLiteral("Test currently highlighted URL"),
                      "test");
    print_ =
        addButton(QStringLiteral("&Print"), QStringLiteral("Print location information"), "print");
    close_ =
        addButton(QStringLiteral("Cl&ose"), QStringLiteral("Close this window"), "close", "exit");
    copy_ = addButton(QStringLiteral("Copy to clipboard (action)"),
                      QStringLiteral("Copy to the clipboard.  Use the clipboard monitor to quickly "
                                     "copy *FROM* the clipboard."),
                      "copy", "copy");
    launch_ = addButton(QStringLiteral("Launch URL"),
                        QStringLiteral("Launch using the default program"), "launch");

    commandRow_ = new QHBoxLayout;
    commandRow_->addStretch();
    for (QPushButton* b : {query_, reset_, insert_, change_, delete_, test_, print_, close_})
        commandRow_->addWidget(b);
    buildActions();
    buildToolBar();

    connect(query_, &QPushButton::clicked, this, &LocationCommands::query);
    connect(reset_, &QPushButton::clicked, this, &LocationCommands::resetQuery);
    connect(insert_, &QPushButton::clicked, this, [this] { runForm(InsertRecord); });
    connect(change_, &QPushButton::clicked, this, [this] { runForm(ChangeRecord); });
    connect(delete_, &QPushButton::clicked, this, [this] { runForm(DeleteRecord); });
    connect(test_, &QPushButton::clicked, this, &LocationCommands::testHighlighted);
    connect(copy_, &QPushButton::clicked, this, &LocationCommands::copyToClipboard);
    connect(launch_, &QPushButton::clicked, this, &LocationCommands::launchHighlighted);
    connect(close_, &QPushButton::clicked, window_, &QWidget::close);
    connect(print_, &QPushButton::clicked, window_, [this] { ReportWizard::start(window_); });

    connect(list_, &LocationListView::insertPressed, insert_, &QPushButton::click);
    connect(list_, &LocationListView::changePressed, change_, &QPushButton::click);
    connect(list_, &LocationListView::deletePressed, delete_, &QPushButton::click);
    connect(list_, &QAbstractItemView::doubleClicked, this, &LocationCommands::doubleClicked);
    connect(list_, &LocationListView::filesDropped, this, &LocationCommands::dropFiles);
    connect(list_, &QWidget::customContextMenuRequested, this, &LocationCommands::showContextMenu);
    connect(model_, &QAbstractItemModel::modelReset, this, &LocationCommands::updateButtons);
    updateButtons();
}

// The button starts as a child of the window, and a layout may later move it to another parent.
// Without an icon name it gets an empty icon. Auto-default is switched off so that Enter in a
// dialog does not press whichever of these buttons has the focus.
QPushButton* LocationCommands::addButton(const QString& text, const QString& tip, const char* name,
                                         const char* iconName)
{
    auto* b = new QPushButton(iconName ? icon(iconName) : QIcon(), text, window_);
    b->setToolTip(tip);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

void LocationCommands::buildToolBar()
{
    toolBar_ = new QToolBar(window_);
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    toolBar_->setIconSize(QSize(16, 16));
    // Adds an action without text that clicks its counterpart button. The action itself stays
    // enabled when the button is disabled; triggering it then has no effect. Only Reset is greyed
    // along with its button, which is why its action is kept in toolReset_.
    auto follow = [this](const QIcon& picture, const QString& tip, QPushButton* counterpart,
                         const char* name) {
        QAction* action = toolBar_->addAction(picture, QString(), counterpart, &QPushButton::click);
        action->setToolTip(tip);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    toolBar_->addSeparator();
    grabUrl_ = toolBar_->addAction(icon("grab-url"), QStringLiteral("Get current URL from browser"),
                                   this, &LocationCommands::captureFromBrowser);
    grabUrl_->setToolTip(QStringLiteral("Get current URL from an open browser window"));
    grabUrl_->setObjectName(QStringLiteral("grabUrl"));
    // For a plain action the toolbar creates a QToolButton, which can be given its own style. This
    // is the one action here with a text to show beside its picture.
    if (auto* tool = qobject_cast<QToolButton*>(toolBar_->widgetForAction(grabUrl_)))
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar_->addSeparator();
    follow(icon("query"), QStringLiteral("Query the database (show selected records)"), query_,
           "toolQuery");
    toolReset_ = follow(icon("reset"), QStringLiteral("Reset the query (show all records)"), reset_,
                        "toolReset");
    toolBar_->addSeparator();
    follow(icon("copy"), QStringLiteral("Copy highlighted URL to the clipboard"), copy_,
           "toolCopy");
    follow(icon("launch"), QStringLiteral("Launch using the default program"), launch_,
           "toolLaunch");
    updateReset();
}

void LocationCommands::buildActions()
{
    auto* group = new QGroupBox(QStringLiteral("Actions"), window_);
    action_ = new QComboBox;
    action_->setObjectName(QStringLiteral("action"));
    action_->setEditable(true);
    // Enter in the edit field leaves the typed text in place without adding it to the list.
    action_->setInsertPolicy(QComboBox::NoInsert);
    action_->addItems(locationActionEntries());
    action_->setCurrentText(QStringLiteral("URL"));
    // The longest entry, "Site Information", has 16 characters and fits within the 20.
    action_->lineEdit()->setMaxLength(20);
    action_->setMinimumContentsLength(20);
    // Entries are compared exactly: "url" stays "url", which launches without a visit.
    action_->completer()->setCaseSensitivity(Qt::CaseSensitive);
    action_->setToolTip(
        QStringLiteral("Select information to \ncopy to the clipboard \nor launch"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(action_);
    // Adding the buttons to this layout makes them children of the group instead of the window.
    layout->addWidget(copy_);
    layout->addWidget(launch_);
    actions_ = group;
}

// &Reset is enabled while a query or a filter of the list menu narrows the list.
void LocationCommands::updateReset()
{
    const bool narrowed = !queryText_.isEmpty() || list_->hasListFilter();
    reset_->setEnabled(narrowed);
    if (toolReset_)
        toolReset_->setEnabled(narrowed);
}

void LocationCommands::updateButtons()
{
    const bool rows = model_->rowCount() > 0;
    // Query, New, Print and Close are missing here on purpose: they need no row and stay usable on
    // an empty list. Reset depends on the filters instead, since a query that matches nothing must
    // still be possible to undo.
    for (QPushButton* b : {change_, delete_, test_, copy_, launch_})
        b->setEnabled(rows);
    updateReset();
}

void LocationCommands::readAgain()
{
    // The signal follows the refresh, so a directly connected slot finds the list already read
    // again.
    list_->keepingHighlight([this] { model_->refresh(); });
    Q_EMIT locationsChanged();
}

void LocationCommands::runForm(Request request)
{
    // Calling an empty std::function throws, so a window that sets no newCategory passes an empty
    // string.
    runLocationForm(window_, list_, request, newCategory ? newCategory() : QString());
}

void LocationCommands::doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const RecordId id = model_->idAt(index.row());
    if (id == 0)
        return;
    // window_ may be embedded in a larger window, so window() is used to reach the top-level one.
    const bool started = doubleClickStart(id, [this] { window_->window()->showMinimized(); });
    if (started) {
        // The start may have saved a new last visit. Reading the location into a local record
        // updates its row without reading the whole list again.
        LocationRecord stored;
        if (DataStore::current().locations.getById(id, stored) == NoError)
            model_->updateRecord(stored);
        return;
    }
    // Reached when double-click is not set to start the address, and also when the start failed.
    runForm(ChangeRecord);
}

void LocationCommands::copyToClipboard()
{
    const int row = list_->highlightedRow();
    if (row < 0)
        return;
    // The text comes from the model's row, without a read of the store; launching below goes by id
    // and reads the stored location.
    QGuiApplication::clipboard()->setText(copyText(action_->currentText(), model_->record(row)));
}

void LocationCommands::launchHighlighted()
{
    const RecordId id = list_->highlightedId();
    if (id == 0)
        return;
    launchAction(action_->currentText(), id);
    // launchAction reports nothing back, so the row is updated whatever the entry was, although
    // only "URL" records a visit.
    LocationRecord stored;
    if (DataStore::current().locations.getById(id, stored) == NoError)
        model_->updateRecord(stored);
}

void LocationCommands::testHighlighted()
{
    const RecordId id = list_->highlightedId();
    if (id == 0)
        return;
    // The test fills this in; a nonzero id afterwards means there is a record to put into the row.
    LocationRecord saved;
    const LinkTestResult result = testHighlightedLocation(
        id, [this](LocationRecord& r) { return TestLink::run(window_, r); }, &saved);
    // Cancelling closes the window, so the row is not updated in that case.
    if (result == LinkCancelled)
        window_->close();
    else if (saved.id != 0)
        model_->updateRecord(saved);
}

void LocationCommands::query()
{
    // The builder edits a copy. Cancelling it, or a text that does not compile, leaves both the
    // remembered query and the filter in force as they were.
    QString text = queryText_;
    if (!QueryBuilder::edit(window_, locationQueryFields(), text))
        return;
    QString error;
    const SqlFilter filter = compileLocationFilter(text, &error);
    // Failure is told by the error text; the returned filter is not looked at until this has been
    // ruled out.
    if (!error.isEmpty()) {
        Prompter::current().show(error, QStringLiteral("Query"), PromptIcon::Warning);
        return;
    }
    queryText_ = text; // &Reset follows as the list is read again
    list_->keepingHighlight([&] { model_->setQueryFilter(filter); });
}

void LocationCommands::resetQuery()
{
    // Both the query and the list's own filter have to go, because updateReset keeps the button
    // enabled while either remains. The text is cleared first so that the updates caused by
    // reading the list again already see it empty.
    queryText_.clear();
    list_->setListFilter({});
    list_->keepingHighlight([this] { model_->setQueryFilter({}); });
}

void LocationCommands::captureFromBrowser()
{
    if (!runNewUrlWizard(window_))
        return;
    readAgain();
    // The id comes from the shared record buffer after readAgain has run, so neither the refresh
    // nor a slot on locationsChanged may load another location there.
    list_->highlightRecord(DataStore::current().locations.record.id);
}

void LocationCommands::dropFiles(const QStringList& files)
{
    bool added = false;
    for (const QString& file : files)
        added = addDroppedShortcut(file) || added;
    if (added)
        readAgain();
}

QMenu* LocationCommands::contextMenu(int column)
{
    auto* menu = new QMenu(window_);
    // Text, icon and enabled state are copied when the menu is built, so a menu is only right for
    // the moment it opens; showContextMenu builds a new one each time.
    auto follow = [menu](QPushButton* b) {
        QAction* item = menu->addAction(b->icon(), b->text(), b, &QPushButton::click);
        item->setEnabled(b->isEnabled());
    };
    follow(query_);
    follow(reset_);
    menu->addSeparator();
    follow(copy_);
    follow(launch_);
    // This is the toolbar's own action, not a copy. The toolbar owns it, so it outlives the menu.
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

void LocationCommands::showContextMenu(const QPoint& pos)
{
    // columnAt gives -1 to the right of the last column, and that value is passed on to the list's
    // menu items.
    QMenu* menu = contextMenu(list_->columnAt(pos.x()));
    // popup() returns at once, so the menu cannot be deleted here and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // For a scroll area the signal's position is relative to the viewport, so the viewport does
    // the mapping.
    menu->popup(list_->viewport()->mapToGlobal(pos));
}

} // namespace corvalle
