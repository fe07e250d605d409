/*
 * Lists the store's categories in key order and keeps their records in categories_, where index i
 * belongs to row i. fill() rebuilds the rows and the records together, and highlighted() and
 * locate() rely on that match. Keys and double-clicks just emit commandRequested; runForm() is
 * what loads the highlighted record, opens the form and refills the list.
 */
#include "categories/category_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "categories/update_categories.h"
#include "data/store.h"

namespace corvalle {
namespace {

constexpr int descriptionShown = 255;

QString oneLine(QString text)
{
    // One blank for each line break, so the length stays the same before the cut.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cutToWidth(text, descriptionShown);
}

} // namespace

CategoryListView::CategoryListView(bool withDescription, QWidget* parent)
    : QTreeWidget(parent)
    , withDescription_(withDescription)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    if (withDescription_)
        setHeaderLabels({QStringLiteral("Category"), QStringLiteral("Description")});
    else
        setHeaderLabels({QStringLiteral("Category")});
    header()->setStretchLastSection(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this] { Q_EMIT commandRequested(ChangeRecord); });
}

void CategoryListView::fill(RecordId id, int row)
{
    const QSignalBlocker quiet(this);
    clear();
    categories_.clear();
    CategoriesTable& table = DataStore::current().categories;
    if (table.open() == NoError) {
        auto cursor = table.read(CategoriesTable::K_Category);
        CategoryRecord c;
        QList<QTreeWidgetItem*> items;
        while (cursor.next(c)) {
            // A category found by its id overrides the row passed in.
            if (c.id == id)
                row = static_cast<int>(categories_.size());
            categories_.push_back(c);
            QStringList texts{c.category.clippedText()};
            if (withDescription_)
                texts << oneLine(c.description);
            items << new QTreeWidgetItem(texts);
        }
        addTopLevelItems(items);
    }
    // With 3 categories a row of 5 becomes 2; an empty list gives -1 and nothing is highlighted.
    row = std::min(row, topLevelItemCount() - 1);
    if (row >= 0)
        setCurrentItem(topLevelItem(row));
}

int CategoryListView::highlightedRow() const
{
    // Qt returns -1 when there is no current item, which highlighted() answers with an empty
    // record.
    return indexOfTopLevelItem(currentItem());
}

CategoryRecord CategoryListView::highlighted() const
{
    const int row = highlightedRow();
    return row < 0 ? CategoryRecord() : categories_[static_cast<size_t>(row)];
}

void CategoryListView::locate(QChar c)
{
    const QChar wanted = c.toUpper();
    for (size_t i = 0; i < categories_.size(); ++i) {
        const QString& name = categories_[i].category;
        if (!name.isEmpty() && name.front().toUpper() == wanted) {
            setCurrentItem(topLevelItem(static_cast<int>(i)));
            return;
        }
    }
}

bool CategoryListView::loadHighlighted() const
{
    const CategoryRecord shown = highlighted();
    CategoriesTable& table = DataStore::current().categories;
    // Reads the category from the table again, as the copy in categories_ is only as recent as the
    // last fill().
    return shown.id != 0 && table.getById(shown.id, table.record) == NoError;
}

Response CategoryListView::runForm(QWidget* parent, Request request)
{
    // Both are taken before the form runs. After a delete in row 4 the old id is no longer found,
    // so fill() falls back on row 4, where the next category now stands.
    const int row = std::max(highlightedRow(), 0);
    const RecordId before = highlighted().id;
    if (request != InsertRecord && !loadHighlighted())
        return RequestCancelled;
    const Response response = UpdateCategories::run(parent, request);
    const CategoryRecord& current = DataStore::current().categories.record;
    fill(response == RequestCompleted && request != DeleteRecord ? current.id : before, row);
    return response;
}

void CategoryListView::keyboardSearch(const QString& search)
{
    // Replaces Qt's search, which joins quickly typed characters into a prefix; here each call
    // jumps by its first character alone.
    if (!search.isEmpty())
        locate(search.front());
}

// Other keys go on to QTreeWidget, which moves the highlight and hands typed characters to
// keyboardSearch().
void CategoryListView::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Insert)
        Q_EMIT commandRequested(InsertRecord);
    else if (event->key() == Qt::Key_Delete)
        Q_EMIT commandRequested(DeleteRecord);
    else if (enter && control)
        Q_EMIT commandRequested(ChangeRecord);
    else
        QTreeWidget::keyPressEvent(event);
}

} // namespace corvalle
