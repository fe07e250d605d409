/*
 * Shows the categories in a modal list and passes the choice back through
 * DataStore::current().categories.record, which it shares with the caller. That record works both
 * ways: its category decides which row is highlighted at first, and select() overwrites it with
 * the picked one. fill() reads the table in key order into the tree and categories_ together, so a
 * row number is also an index into categories_; positionOn(), locate() and select() depend on
 * this. Refilling drops the highlight, so positionOn() has to follow fill().
 */
#include "locations/select_categories.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "categories/update_categories.h"
#include "data/store.h"
#include "widgets/dialog_units.h"
#include "widgets/window_position.h"

namespace corvalle {
namespace {

// Cuts the text in the list; categories_ keeps the whole description, so the picked record is not
// shortened.
constexpr int descriptionShown = 255;

} // namespace

Response SelectCategories::run(QWidget* parent, Request request)
{
    SelectCategories window(parent, request);
    return window.exec() == QDialog::Accepted ? RequestCompleted : RequestCancelled;
}

SelectCategories::SelectCategories(QWidget* parent, Request request)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Category"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/corval.svg")));

    auto* tabs = new QTabWidget;
    list_ = new QTreeWidget;
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Description")});
    list_->header()->setStretchLastSection(true);
    list_->installEventFilter(this);
    tabs->addTab(list_, QStringLiteral("Category"));

    auto* buttons = new QDialogButtonBox;
    // A new store has no category: the lookup is where a first one is added.
    QPushButton* insert = buttons->addButton(QStringLiteral("&New"), QDialogButtonBox::ActionRole);
    insert->setToolTip(QStringLiteral("Add a new category (Insert)"));
    // An auto-default button becomes the default when it has the focus; Enter on it would then add
    // a category.
    insert->setAutoDefault(false);
    connect(insert, &QPushButton::clicked, this, &SelectCategories::insertCategory);
    select_ = buttons->addButton(QStringLiteral("&Select"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    select_->setDefault(true);
    // Enter does not click a hidden default button, and the double-click below is not connected
    // either, so other requests cannot pick.
    select_->setVisible(request == SelectRecord);
    connect(buttons, &QDialogButtonBox::accepted, this, &SelectCategories::select);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (request == SelectRecord)
        connect(list_, &QTreeWidget::itemDoubleClicked, this, &SelectCategories::select);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    fill();
    list_->header()->resizeSection(0, dialogUnits(this, 120, 0).width());
    positionOn(DataStore::current().categories.record.category.clippedText());
    select_->setEnabled(!categories_.empty());
    list_->setFocus();

    resize(dialogUnits(this, 158, 138));
    new WindowPositionKeeper(this, QStringLiteral("SelectCategories"));
    tabColours_.prepare(this);
    tabColours_.refresh();
}

// Both lists are cleared before the table is opened: if that fails they are empty alike,
// positionOn() returns at once and Select is disabled.
void SelectCategories::fill()
{
    list_->clear();
    categories_.clear();
    CategoriesTable& table = DataStore::current().categories;
    if (!table.isOpen() && table.open() != NoError)
        return;
    auto cursor = table.read(CategoriesTable::K_Category);
    CategoryRecord c;
    QList<QTreeWidgetItem*> items;
    while (cursor.next(c)) {
        const QString description = c.description.clippedText().left(descriptionShown);
        items << new QTreeWidgetItem({c.category.clippedText(), description});
        categories_.push_back(c);
    }
    list_->addTopLevelItems(items);
}

void SelectCategories::positionOn(const QString& category)
{
    if (categories_.empty())
        return;
    // The first category at or after `category` in key order, else the last one.
    CategoryRecord probe;
    probe.category = category;
    auto cursor = DataStore::current().categories.read(CategoriesTable::K_Category, true, probe);
    CategoryRecord at;
    // The last row stands when the cursor finds nothing. With Art, Music and Travel, "Games" reads
    // Music and gives row 1, while "Zoo" reads no record and leaves row 2.
    int row = static_cast<int>(categories_.size()) - 1;
    if (cursor.next(at))
        for (int i = 0; i <= row; ++i)
            if (categories_[static_cast<size_t>(i)].id == at.id) {
                row = i;
                break;
            }
    list_->setCurrentItem(list_->topLevelItem(row));
}

// The search starts at the top each time, so with Art, Media and Music, "m" goes to Media however
// often it is typed. Without a match the highlight stays.
void SelectCategories::locate(QChar c)
{
    const QChar wanted = c.toUpper();
    for (int i = 0; i < static_cast<int>(categories_.size()); ++i) {
        const QString name = categories_[i].category;
        if (!name.isEmpty() && name.front().toUpper() == wanted) {
            list_->setCurrentItem(list_->topLevelItem(i));
            return;
        }
    }
}

bool SelectCategories::eventFilter(QObject* watched, QEvent* event)
{
    // One typed character is the locator; the view's own search would gather several.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is let through so that Insert on the numeric pad counts too;
        // Shift+Insert and the like do not.
        if (key->key() == Qt::Key_Insert && !(key->modifiers() & ~Qt::KeypadModifier)) {
            insertCategory();
            return true;
        }
        const QString text = key->text();
        // Shift is left out, since a capital letter is a locator too; Alt with a letter must still
        // reach the buttons' mnemonics.
        const Qt::KeyboardModifiers chord =
            Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (text.size() == 1 && text.front().isPrint() && !text.front().isSpace() &&
            !(key->modifiers() & chord)) {
            locate(text.front());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SelectCategories::select()
{
    // Without a current item the index is -1, and the dialog stays open.
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0)
        return;
    DataStore::current().categories.record = categories_[static_cast<size_t>(row)];
    accept();
}

} // namespace corvalle

namespace corvalle {

void SelectCategories::insertCategory()
{
    CategoryRecord& record = DataStore::current().categories.record;
    // A copy, not a reference: the category form works on the same shared record, and cancelling
    // it must bring back what was there.
    const CategoryRecord before = record;
    if (UpdateCategories::run(this, InsertRecord) != RequestCompleted) {
        record = before;
        return;
    }
    // The new category is the highlighted one, ready to be picked.
    const QString added = record.category.clippedText();
    fill();
    positionOn(added);
    // The first category added to an empty store makes Select usable.
    select_->setEnabled(!categories_.empty());
    list_->setFocus();
}

} // namespace corvalle
