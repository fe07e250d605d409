/*
 * Shows the locations in a single list view shared by five tab pages: changing the tab moves the
 * view to the new page and gives it that tab's order. The Category tab's order also depends on
 * category_, which starts from the category record buffer and is changed by selectCategory(). Text
 * typed in the toolbar's find field narrows the list through the model, which starts reading its
 * searchable text when the field takes the focus. The list's state is restored near the end of
 * construction and saved once, at close or destruction.
 */
#include "locations/browse_corval.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/browse_registry.h"
#include "data/events.h"
#include "data/store.h"
#include "locations/first_start_panel.h"
#include "locations/list_state.h"
#include "locations/location_commands.h"
#include "locations/location_list_view.h"
#include "locations/select_categories.h"
#include "widgets/dialog_units.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

const QString listName = QStringLiteral("?Browse:1");

// The values are tab indexes, so they must keep the order of the captions in buildTabs() and of
// the entries from browseTabOrders().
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
    // An empty categories table gives an empty category.
    return cursor.next(first) ? first.category.clippedText() : QString();
}

} // namespace

BrowseCORVAL::BrowseCORVAL(QWidget* parent)
    : QWidget(parent)
    , model_(new LocationListModel(DataStore::current().locations, this))
    , list_(new LocationListView(model_, designedLayout(browseDesignedFormat())))
    , commands_(new LocationCommands(this, list_))
    , category_(startingCategory())
{
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Browse Locations"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    setMinimumSize(dialogUnits(this, 376, 176));
    resize(dialogUnits(this, 416, 200));
    new WindowPositionKeeper(this, QLatin1String(procedure));
    RefreshThreads::current().add(this);

    auto* hint = new QLabel(QStringLiteral("Click on the column headings to change the order of "
                                           "displayed records.  Right-click for more options."));
    hint->setObjectName(QStringLiteral("hint"));

    // Below the list: the actions, then the commands, both kept at the bottom edge.
    auto* actions = new QHBoxLayout;
    actions->addWidget(commands_->actionsGroup());
    actions->addStretch();

    // Creates tabs_, which the layout below needs. The pages hold no list yet; tabChanged() puts
    // it in.
    buildTabs();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(commands_->toolBar());
    layout->addWidget(hint);
    layout->addWidget(tabs_, 1);
    layout->addLayout(actions);
    layout->addLayout(commands_->commandRow());

    // Browse Locations' toolbar ends with the find field.
    commands_->toolBar()->addSeparator();
    find_ = new QLineEdit;
    find_->setObjectName(QStringLiteral("find"));
    find_->setPlaceholderText(QStringLiteral("Find"));
    find_->setToolTip(QStringLiteral("Show the locations whose description, address, keyword, "
                                     "category or comments hold every word typed (Esc clears)"));
    find_->setClearButtonEnabled(true);
    find_->setMinimumWidth(dialogUnits(this, 100, 0).width());
    // Lets eventFilter() see the field's focus and keys before the field does.
    find_->installEventFilter(this);
    new QShortcut(
        QKeySequence::Find, this,
        [this] {
            find_->setFocus(Qt::ShortcutFocusReason);
            find_->selectAll();
        },
        Qt::WidgetWithChildrenShortcut);
    connect(find_, &QLineEdit::textChanged, this, &BrowseCORVAL::findChanged);
    // Applies whatever the field holds by now, since findChanged() ignored the keys typed during
    // the reading.
    connect(model_, &LocationListModel::findPrepared, this, [this] { findChanged(find_->text()); });
    commands_->toolBar()->addWidget(find_);

    // No signal has announced the first page, so the list is placed on it and ordered by hand.
    tabChanged(DescriptionTab);
    ListState state(QLatin1String(procedure), listName);
    list_->restoreState(state, browseDesignedFormat());
    new FirstStartPanel(list_, this);
    tabColours_.prepare(this);
    tabColours_.refresh();
}

BrowseCORVAL::~BrowseCORVAL()
{
    saveListState();
    RefreshThreads::current().remove(this);
}

QMenu* BrowseCORVAL::contextMenu(int column)
{
    return commands_->contextMenu(column);
}

void BrowseCORVAL::dropFiles(const QStringList& files)
{
    commands_->dropFiles(files);
}

void BrowseCORVAL::findChanged(const QString& text)
{
    // While the text is read in steps the keys go on into the field; the list narrows to
    // what it holds once the reading has ended.
    if (model_->isPreparingFind())
        return;
    list_->keepingHighlight([&] { model_->setFindText(text); });
}

bool BrowseCORVAL::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != find_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // The searchable text is read as the field takes the focus, not on the first key,
        // between the window's events.
        model_->prepareFindInSteps();
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            // Clearing a field that holds text emits textChanged, so findChanged() brings the
            // whole list back. Returning true ends the key's handling here.
            find_->clear();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The list already narrows with each change of the text, so these keys have no search
            // to start and only move on to the results.
            list_->setFocus();
            return true;
        default:
            break;
        }
    }
    // The focus event gets here too: it has to reach the field, or the field would not take the
    // focus properly.
    return QWidget::eventFilter(watched, event);
}

void BrowseCORVAL::buildTabs()
{
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabs"));
    selectCategory_ =
        button(QStringLiteral("Select &Category"), QStringLiteral("Select a category to view"),
               "selectCategory", icon("pick"));
    connect(selectCategory_, &QPushButton::clicked, this, &BrowseCORVAL::selectCategory);
    for (const char* caption : {"Description", "Location", "Category", "Rating", "Keyword"}) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        // The page is not added yet, so count() is the index it is about to get: at the third
        // caption it is 2, which is CategoryTab.
        if (tabs_->count() == CategoryTab)
            layout->addWidget(selectCategory_, 0, Qt::AlignLeft);
        tabs_->addTab(page, QLatin1String(caption));
    }
    // Connected only once the pages exist. Adding the first page makes it current and emits this
    // signal, which would run tabChanged() in the middle of the building.
    connect(tabs_, &QTabWidget::currentChanged, this, &BrowseCORVAL::tabChanged);
}

ListOrder BrowseCORVAL::tabOrder(int tab) const
{
    // The orders are asked for on each call, so a category chosen since the last call is taken
    // into account.
    return browseTabOrders(category_).at(static_cast<size_t>(tab));
}

// Adding the list to the new page's layout takes it out of the old one, so just one page holds it
// at a time. The cast relies on buildTabs() giving each page a QVBoxLayout. On the Category page
// the list lands below the Select Category button, which was added first.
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

void BrowseCORVAL::saveListState()
{
    // Called at close and again on destruction; only the first call writes.
    if (stateSaved_)
        return;
    stateSaved_ = true;
    ListState state(QLatin1String(procedure), listName);
    list_->saveState(state);
}

bool BrowseCORVAL::event(QEvent* event)
{
    if (event->type() == RefreshEvent) {
        // The highlight is kept around the refresh, so a change made in another window does not
        // lose the user's place.
        list_->keepingHighlight([this] { model_->refresh(); });
        return true;
    }
    return QWidget::event(event);
}

void BrowseCORVAL::closeEvent(QCloseEvent* event)
{
    saveListState();
    RefreshThreads::current().remove(this);
    QWidget::closeEvent(event);
}

void BrowseCORVAL::selectCategory()
{
    CategoriesTable& categories = DataStore::current().categories;
    // The shared category record buffer carries the choice both ways. It is blanked except for the
    // present category before the selection window runs, and read back only when that window
    // completed; after a cancel category_ stays as it was.
    categories.record = CategoryRecord();
    categories.record.category = category_;
    if (SelectCategories::run(this, SelectRecord) != RequestCompleted)
        return;
    category_ = categories.record.category.clippedText();
    // On another tab only category_ changes, and tabChanged() picks it up when the Category tab is
    // next shown.
    if (tabs_->currentIndex() == CategoryTab)
        list_->showOrder(tabOrder(CategoryTab));
}

} // namespace corvalle
