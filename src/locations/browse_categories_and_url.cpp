/*
 * Shows two lists side by side, where the highlighted category sets the range of the location
 * list. shownCategory_ holds the category the right-hand list was last given; categoryChanged()
 * compares against it and reloads only on a difference, so it may be called whenever the highlight
 * could have moved. Refresh notices and location commands go through readAgain(), which refills
 * the categories first because the range depends on them. Column widths and the bar's position are
 * restored near the end of construction and saved once, at close or destruction.
 */
#include "locations/browse_categories_and_url.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "categories/category_list_view.h"
#include "data/browse_registry.h"
#include "data/events.h"
#include "data/ini_file.h"
#include "data/prompter.h"
#include "data/store.h"
#include "data/window_positions.h"
#include "locations/browse_url_by_category.h"
#include "locations/first_start_panel.h"
#include "locations/list_state.h"
#include "locations/location_commands.h"
#include "locations/location_list_view.h"
#include "reports/query_filter.h"
#include "widgets/dialog_units.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

const QString locationListName = QStringLiteral("?Browse:1");
const QString categoryListName = QStringLiteral("?List");
const QString categoryListFormat = QStringLiteral("200L(1)~Category~@s50@");
// The bar between the lists is kept as the width of the category list, in dialog units.
const QString splitterKey = QStringLiteral("SPLITWINDOW19");
constexpr int categoryListWidth = 110; // dialog units, before the user moves the bar
constexpr int narrowestList = 25;      // how close the bar comes to either outer edge

// One lookup serves both the list's order and the locator's search, so the two stay on the same
// field.
int descriptionField()
{
    return locationsLayout().fieldIndex(QStringLiteral("URL:Description"));
}

// "5 Standard": a location with a blank category belongs to none.
SqlFilter standardFilter()
{
    QString error;
    return compileLocationFilter(QStringLiteral("URL:Category is not blank"), &error);
}

QPushButton* hiddenButton(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->hide();
    return b;
}

} // namespace

BrowseCategoriesAndURL::BrowseCategoriesAndURL(QWidget* parent)
    : QWidget(parent)
    , model_(new LocationListModel(DataStore::current().locations, this))
    , list_(new LocationListView(model_,
                                 layoutShowing(designedLayout(categoryViewDesignedFormat(),
                                                              categoryViewDesignedColumns()))))
    , categories_(new CategoryListView(false))
    , commands_(new LocationCommands(this, list_))
{
    new WindowPositionKeeper(this, QLatin1String(procedure));
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Browse Locations by Category"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));
    resize(dialogUnits(this, 416, 173));
    RefreshThreads::current().add(this);
    // A function rather than a fixed text: each call gives the category shown at that moment.
    commands_->newCategory = [this] { return shownCategory_; };
    connect(commands_, &LocationCommands::locationsChanged, this,
            &BrowseCategoriesAndURL::readAgain);

    // The category list's commands: hidden buttons, reached through the list's keys.
    auto* addCategory = hiddenButton(this, QStringLiteral("&Add"), "categoryInsert");
    auto* changeCategory = hiddenButton(this, QStringLiteral("&Change"), "categoryChange");
    auto* deleteCategory = hiddenButton(this, QStringLiteral("&Delete"), "categoryDelete");
    connect(addCategory, &QPushButton::clicked, this, [this] { runCategoryForm(InsertRecord); });
    connect(changeCategory, &QPushButton::clicked, this, [this] { runCategoryForm(ChangeRecord); });
    connect(deleteCategory, &QPushButton::clicked, this, [this] { runCategoryForm(DeleteRecord); });
    // The list's requests go through click(), which does nothing on a disabled button. A request
    // that is neither insert nor change ends up at the delete button.
    connect(categories_, &CategoryListView::commandRequested, this,
            [addCategory, changeCategory, deleteCategory](Request request) {
                (request == InsertRecord   ? addCategory
                 : request == ChangeRecord ? changeCategory
                                           : deleteCategory)
                    ->click();
            });

    categories_->setObjectName(QStringLiteral("categories"));
    categories_->header()->setStretchLastSection(false);
    // The same 200 units as in categoryListFormat; restoreState() may replace them with a saved
    // width.
    categories_->header()->resizeSection(0, unitsToPixels(categories_->fontMetrics(), 200));
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setObjectName(splitterKey);
    // Without this, dragging the bar past a list's minimum width would collapse that list to
    // nothing.
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(categories_);
    splitter_->addWidget(list_);
    // Widening the window gives the extra width to index 1, the location list.
    splitter_->setStretchFactor(1, 1);
    const int narrowest = dialogUnits(this, narrowestList, 0).width();
    categories_->setMinimumWidth(narrowest);
    list_->setMinimumWidth(narrowest);
    // The two widths share the window's 416 units: 110 for the categories and 416 - 110 = 306 for
    // the locations.
    splitter_->setSizes({dialogUnits(this, categoryListWidth, 0).width(),
                         dialogUnits(this, 416 - categoryListWidth, 0).width()});

    auto* below = new QHBoxLayout;
    below->addWidget(commands_->actionsGroup());
    below->addWidget(buildLocator(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(commands_->toolBar());
    layout->addWidget(splitter_, 1);
    layout->addLayout(below);
    layout->addLayout(commands_->commandRow());

    model_->setStandingFilter(standardFilter());
    categories_->fill(0);
    // The first fill comes before currentItemChanged is connected, so the starting category is
    // applied here through setOrder() and not by categoryChanged(). shownCategory_ has to be set
    // first, as the order takes its range from it.
    shownCategory_ = categories_->highlighted().category.clippedText();
    model_->setOrder({LocationsTable::K_Category, descriptionField(), shownCategory_});
    connect(categories_, &QTreeWidget::currentItemChanged, this,
            &BrowseCategoriesAndURL::categoryChanged);
    restoreState();
    new FirstStartPanel(list_, this);
    categories_->setFocus();
}

BrowseCategoriesAndURL::~BrowseCategoriesAndURL()
{
    saveState();
    RefreshThreads::current().remove(this);
}

QWidget* BrowseCategoriesAndURL::buildLocator()
{
    auto* group = new QGroupBox(QStringLiteral("&Locate Description"));
    locator_ = new QLineEdit;
    locator_->setObjectName(QStringLiteral("locator"));
    locator_->setMaxLength(255);
    locator_->setToolTip(QStringLiteral("Description of site"));
    locator_->setStatusTip(QStringLiteral("Description of site"));
    // The signal comes on Enter and also when the field loses the focus, so tabbing out can move
    // the highlight too.
    connect(locator_, &QLineEdit::editingFinished, this,
            &BrowseCategoriesAndURL::locateDescription);
    // Ctrl+F finds here as it does in Browse Locations.
    new QShortcut(
        QKeySequence::Find, this,
        [this] {
            locator_->setFocus(Qt::ShortcutFocusReason);
            // With the old text selected, the next key typed replaces it.
            locator_->selectAll();
        },
        Qt::WidgetWithChildrenShortcut);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(locator_);
    return group;
}

QMenu* BrowseCategoriesAndURL::contextMenu(int column)
{
    return commands_->contextMenu(column);
}

void BrowseCategoriesAndURL::categoryChanged()
{
    const QString category = categories_->highlighted().category.clippedText();
    // Also reached by direct calls where the highlight may not have moved. Going on would send the
    // highlighted location back to row 0 for nothing.
    if (category == shownCategory_)
        return;
    shownCategory_ = category;
    model_->setRange(category); // a heading's order stays
    list_->highlightRow(0);
}

void BrowseCategoriesAndURL::runCategoryForm(Request request)
{
    const Response response = categories_->runForm(this, request);
    // Runs after a cancelled form too; it changes nothing while the highlighted category is still
    // the one shown.
    categoryChanged();
    if (response == RequestCompleted)
        RefreshThreads::current().notifyAll(); // a rename or delete reaches the locations
}

void BrowseCategoriesAndURL::locateDescription()
{
    // A negative row means that no description was found, and the highlight then stays where it
    // is.
    const int row = model_->locateBeginning(descriptionField(), locator_->text());
    if (row >= 0)
        list_->highlightRow(row);
}

void BrowseCategoriesAndURL::readAgain()
{
    // The highlighted id and row are arguments, so both are read before fill() starts to rebuild
    // the list.
    categories_->fill(categories_->highlighted().id, categories_->highlightedRow());
    // Compares the category's text, not its id. If "News" is renamed "Press" and stays
    // highlighted, the old range no longer fits, and categoryChanged() moves it to "Press" unless
    // the change signal has already done so. With the same text, the locations are read again in
    // place and keep their highlight.
    if (categories_->highlighted().category.clippedText() == shownCategory_)
        list_->keepingHighlight([this] { model_->refresh(); });
    else
        categoryChanged();
}

bool BrowseCategoriesAndURL::event(QEvent* event)
{
    if (event->type() == RefreshEvent) {
        readAgain();
        return true;
    }
    return QWidget::event(event);
}

void BrowseCategoriesAndURL::closeEvent(QCloseEvent* event)
{
    saveState();
    // A closed widget can live on until it is deleted; taken off the list here, it no longer reads
    // its lists on each notice.
    RefreshThreads::current().remove(this);
    QWidget::closeEvent(event);
}

void BrowseCategoriesAndURL::restoreState()
{
    ListState locations(QLatin1String(procedure), locationListName);
    list_->restoreState(locations, categoryViewDesignedFormat());
    ListState categories(QLatin1String(procedure), categoryListName);
    // The category list has one column, so front() is all that is needed. When no layout comes
    // back, the width set in the constructor stays.
    if (const std::optional<ListLayout> layout = categories.restoreLayout(categoryListFormat, 1))
        categories_->header()->resizeSection(
            0, unitsToPixels(categories_->fontMetrics(), layout->front().width));
    bool ok = false;
    const int width = IniFile(PositionStore::current().path())
                          .value(QLatin1String(procedure), splitterKey)
                          .toInt(&ok);
    // Anything but a positive whole number is ignored, which leaves the split the constructor
    // made.
    if (ok && width > 0) {
        const QList<int> sizes = splitter_->sizes();
        const int pixels = unitsToPixels(fontMetrics(), width);
        // The bar moves within the present total: with sizes 200 and 600 and a saved width of 250
        // pixels, the locations get 550. A saved width at or above the total would give zero or
        // less, so the location list is given at least 1.
        splitter_->setSizes({pixels, std::max(sizes.value(0) + sizes.value(1) - pixels, 1)});
    }
}

void BrowseCategoriesAndURL::saveState()
{
    // closeEvent() and the destructor both call this; the first call saves and the second returns
    // here.
    if (stateSaved_)
        return;
    stateSaved_ = true;
    ListState locations(QLatin1String(procedure), locationListName);
    list_->saveState(locations);
    ListState categories(QLatin1String(procedure), categoryListName);
    categories.saveLayout(
        {{0, pixelsToUnits(categories_->fontMetrics(), categories_->header()->sectionSize(0))}});
    // The bar is converted with the window's font metrics and the column with the category list's,
    // just as restoreState() does. Each pair must use the same metrics, or the widths would drift
    // from one session to the next.
    IniFile(PositionStore::current().path())
        .setValue(QLatin1String(procedure), splitterKey,
                  QString::number(pixelsToUnits(fontMetrics(), splitter_->sizes().value(0))));
}

} // namespace corvalle
