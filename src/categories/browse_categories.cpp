/*
 * Builds the window that lists the categories and sends its commands on to the category form or
 * the location list. Buttons and the list's own keys meet in runForm(), so both take the same
 * path. The window registers for refresh notices while it lives, and a notice makes it read the
 * list again around the current highlight. Since the list refills without signalling, the methods
 * here that refill it also bring the buttons up to date.
 */
#include "categories/browse_categories.h"

#include <functional>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "categories/category_list_view.h"
#include "data/browse_registry.h"
#include "data/events.h"
#include "data/store.h"
#include "locations/browse_url_by_category.h"
#include "widgets/dialog_units.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

const char* const tipLines[] = {
    "You can optionally add HTML code by hand",  "or paste it in from your favorite editor.",
    "HTML code can be positioned before or",     "after each category or category title.",
    "In addition, if you add a category called", "\"_Before All\", you can position HTML code",
    "before anything is output (great for",      "backgrounds, sounds, frames, etc.)",
};

// The button is made without a parent; the layout it is added to hands it to the window, which
// then owns it.
QPushButton* button(const QString& text, const char* name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

BrowseCategories::BrowseCategories(QWidget* parent)
    : QWidget(parent)
{
    new WindowPositionKeeper(this, QLatin1String(procedure));
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Browse Categories"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));

    list_ = new CategoryListView(true);
    // Insert, Ctrl+Enter, Delete and a double-click in the list arrive here as the same requests
    // the buttons send.
    connect(list_, &CategoryListView::commandRequested, this, &BrowseCategories::runForm);
    // Connected before the buttons are made, which is why updateButtons() tests each pointer.
    connect(list_, &QTreeWidget::currentItemChanged, this, &BrowseCategories::updateButtons);
    auto* tabs = new QTabWidget;
    tabs->addTab(list_, QStringLiteral("Category"));
    // setFocus() is overloaded, so the version without arguments has to be named; the tab index
    // the signal carries is dropped.
    connect(tabs, &QTabWidget::currentChanged, list_, qOverload<>(&QWidget::setFocus));

    auto* tip = new QGroupBox(QStringLiteral("Tip:"));
    QStringList lines;
    for (const char* line : tipLines)
        lines << QLatin1String(line);
    auto* tipText = new QLabel(lines.join(QLatin1Char('\n')));
    tipText->setObjectName(QStringLiteral("tip"));
    auto* tipLayout = new QVBoxLayout(tip);
    tipLayout->addWidget(tipText);
    tipLayout->addStretch();

    auto* insert = button(QStringLiteral("&New"), "insert");
    change_ = button(QStringLiteral("&Edit"), "change");
    delete_ = button(QStringLiteral("&Delete"), "delete");
    locations_ = button(QStringLiteral("Locations for this Category"), "locations");
    auto* close = button(QStringLiteral("Cl&ose"), "close");
    close->setIcon(QIcon(QStringLiteral(":/icons/browse-exit.svg")));
    connect(insert, &QPushButton::clicked, this, [this] { runForm(InsertRecord); });
    connect(change_, &QPushButton::clicked, this, [this] { runForm(ChangeRecord); });
    connect(delete_, &QPushButton::clicked, this, [this] { runForm(DeleteRecord); });
    connect(locations_, &QPushButton::clicked, this, &BrowseCategories::showLocations);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* side = new QVBoxLayout;
    side->addWidget(tip);
    side->addStretch();
    side->addWidget(locations_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(tabs, 1);
    middle->addLayout(side);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : {insert, change_, delete_, close})
        commands->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Add, Edit, or Remove URL Categories here.")));
    layout->addLayout(middle, 1);
    layout->addLayout(commands);

    // The first fill comes after the three buttons exist, so that they start out enabled or
    // disabled to suit the list.
    fill(0);
    RefreshThreads::current().add(this);
    list_->header()->resizeSection(0, dialogUnits(this, 120, 0).width());
    resize(dialogUnits(this, 340, 180));
    tabColours_.prepare(this);
    tabColours_.refresh();
    list_->setFocus();
}

BrowseCategories::~BrowseCategories()
{
    // The registry was given a plain pointer to this window, so it must be taken out before the
    // window is gone.
    RefreshThreads::current().remove(this);
}

bool BrowseCategories::event(QEvent* event)
{
    if (event->type() == RefreshEvent) {
        // The id keeps the highlight on the same category when rows have moved. The row is the
        // fallback: if the category at row 4 was deleted elsewhere, the highlight goes to the row
        // nearest 4.
        fill(highlighted().id, list_->highlightedRow());
        return true;
    }
    return QWidget::event(event);
}

void BrowseCategories::fill(RecordId id, int row)
{
    list_->fill(id, row);
    // Needed here because the list does not signal the highlight it sets while filling, so the
    // connection to currentItemChanged cannot do it.
    updateButtons();
}

// Edit, Delete and the locations command need a highlighted category; New and Close stay enabled
// even for an empty list.
void BrowseCategories::updateButtons()
{
    const bool any = list_->currentItem() != nullptr;
    for (QPushButton* b : {change_, delete_, locations_})
        if (b)
            b->setEnabled(any);
}

CategoryRecord BrowseCategories::highlighted() const
{
    return list_->highlighted();
}

void BrowseCategories::locate(QChar c)
{
    list_->locate(c);
}

void BrowseCategories::runForm(Request request)
{
    list_->runForm(this, request);
    // The form's run reads the list again silently, and deleting the last category leaves nothing
    // highlighted.
    updateButtons();
}

void BrowseCategories::showLocations()
{
    // The highlighted category goes into the shared category record before the locations window
    // runs; with none highlighted, no window is started.
    if (!list_->loadHighlighted())
        return;
    // Taken before the window runs, so that the later fill returns to this category even if the
    // highlight has moved meanwhile.
    const RecordId id = highlighted().id;
    BrowseURL_K_Category::run(this);
    fill(id);
}

} // namespace corvalle
