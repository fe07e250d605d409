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

#include "app/browse_registry.h"
#include "app/dialog_units.h"
#include "app/events.h"
#include "app/window_position.h"
#include "categories/update_categories.h"
#include "data/store.h"
#include "locations/browse_url_by_category.h"

namespace corvalle {
namespace {

constexpr int descriptionShown = 255;

const char* const tipLines[] = {
    "You can optionally add HTML code by hand",  "or paste it in from your favorite editor.",
    "HTML code can be positioned before or",     "after each category or category title.",
    "In addition, if you add a category called", "\"_Before All\", you can position HTML code",
    "before anything is output (great for",      "backgrounds, sounds, frames, etc.)",
};

// The list of categories: one typed character is its locator, and Insert, Ctrl+Enter and
// Delete are its New, Edit and Delete.
class CategoryList : public QTreeWidget {
public:
    std::function<void(QChar)> locate;
    std::function<void(Request)> command;

protected:
    void keyboardSearch(const QString& search) override
    {
        if (!search.isEmpty())
            locate(search.front());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool control = event->modifiers() & Qt::ControlModifier;
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (event->key() == Qt::Key_Insert)
            command(InsertRecord);
        else if (event->key() == Qt::Key_Delete)
            command(DeleteRecord);
        else if (enter && control)
            command(ChangeRecord);
        else
            QTreeWidget::keyPressEvent(event);
    }
};

QPushButton* button(const QString& text, const char* name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cutToWidth(text, descriptionShown);
}

} // namespace

BrowseCategories::BrowseCategories(QWidget* parent)
    : QWidget(parent)
{
    new WindowPositionKeeper(this, QLatin1String(procedure));
    setObjectName(QLatin1String(procedure));
    setWindowTitle(QStringLiteral("Browse Categories"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));

    auto* list = new CategoryList;
    list->locate = [this](QChar c) { locate(c); };
    list->command = [this](Request request) { runForm(request); };
    list_ = list;
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Description")});
    list_->header()->setStretchLastSection(true);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { runForm(ChangeRecord); });
    connect(list_, &QTreeWidget::currentItemChanged, this, &BrowseCategories::updateButtons);
    auto* tabs = new QTabWidget;
    tabs->addTab(list_, QStringLiteral("Category"));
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
    RefreshThreads::current().remove(this);
}

bool BrowseCategories::event(QEvent* event)
{
    if (event->type() == RefreshEvent) {
        fill(highlighted().id, list_->currentIndex().row());
        return true;
    }
    return QWidget::event(event);
}

void BrowseCategories::fill(RecordId id, int row)
{
    list_->clear();
    categories_.clear();
    CategoriesTable& table = DataStore::current().categories;
    if (table.open() == NoError) {
        auto cursor = table.read(CategoriesTable::K_Category);
        CategoryRecord c;
        while (cursor.next(c)) {
            if (c.id == id)
                row = static_cast<int>(categories_.size());
            categories_.push_back(c);
            new QTreeWidgetItem(list_, {c.category.clippedText(), oneLine(c.description)});
        }
    }
    row = std::min(row, list_->topLevelItemCount() - 1);
    if (row >= 0)
        list_->setCurrentItem(list_->topLevelItem(row));
    updateButtons();
}

void BrowseCategories::updateButtons()
{
    const bool any = list_->currentItem() != nullptr;
    for (QPushButton* b : {change_, delete_, locations_})
        if (b)
            b->setEnabled(any);
}

CategoryRecord BrowseCategories::highlighted() const
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    return row < 0 ? CategoryRecord() : categories_[static_cast<size_t>(row)];
}

void BrowseCategories::locate(QChar c)
{
    const QChar wanted = c.toUpper();
    for (size_t i = 0; i < categories_.size(); ++i) {
        const QString& name = categories_[i].category;
        if (!name.isEmpty() && name.front().toUpper() == wanted) {
            list_->setCurrentItem(list_->topLevelItem(static_cast<int>(i)));
            return;
        }
    }
}

bool BrowseCategories::loadHighlighted()
{
    const CategoryRecord shown = highlighted();
    CategoriesTable& table = DataStore::current().categories;
    return shown.id != 0 && table.getById(shown.id, table.record) == NoError;
}

void BrowseCategories::runForm(Request request)
{
    const int row = std::max(list_->indexOfTopLevelItem(list_->currentItem()), 0);
    if (request != InsertRecord && !loadHighlighted())
        return;
    const Response response = UpdateCategories::run(this, request);
    const CategoryRecord& current = DataStore::current().categories.record;
    fill(response == RequestCompleted && request != DeleteRecord ? current.id : highlighted().id,
         row);
}

void BrowseCategories::showLocations()
{
    if (!loadHighlighted())
        return;
    const RecordId id = highlighted().id;
    BrowseURL_K_Category::run(this);
    fill(id);
}

} // namespace corvalle
