/*
 * Puts the rows of a LocationListModel on the screen and turns clicks, keys, menu choices and
 * drops into calls on the model or into signals for the window. Changes of order and of the list
 * filter run inside keepingHighlight(), because the model reads its rows again and a row number
 * from before means nothing after. The arrow in the heading and the order of the model are changed
 * together, with settingIndicator_ stopping the heading's own signal from starting a second sort.
 * Column layouts are lists in visual order with widths in font-based units; saving, printing and
 * exporting all take their columns from them.
 */
#include "locations/location_list_view.h"

#include <QDragEnterEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "data/prompter.h"
#include "data/tables.h"
#include "data/user_folders.h"
#include "locations/list_export.h"
#include "reports/query_filter.h"
#include "widgets/dialog_units.h"
#include "widgets/shared_printer.h"
#include "widgets/wait_cursor.h"

namespace corvalle {
namespace {

// Shows the validation column's icon from the model's icon index.
class ValidationIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills the option from the model first; called later, it could overwrite
        // the decoration set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const QIcon icon = validationIcon(index.data(LocationListModel::IconIndexRole).toInt());
        // An index without a picture, such as BlankIcon or the 0 that a missing value converts to,
        // leaves the cell as the base class made it.
        if (icon.isNull())
            return;
        option->icon = icon;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationAlignment = Qt::AlignCenter;
        // The designed column is narrow: the icon shrinks to fit it.
        const int side = std::max(std::min(option->rect.width(), option->rect.height()) - 4, 8);
        // A cell 14 wide and 20 high gives a side of 10; one 9 wide would give 5 and is held at 8.
        // boundedTo() only shrinks, so a smaller decoration size stays as it is.
        option->decorationSize = option->decorationSize.boundedTo(QSize(side, side));
    }
};

// An empty result is what the three drag handlers take as "refuse this". A mixed drag keeps its
// local files and loses the other URLs.
QList<QString> localFiles(const QMimeData* mime)
{
    QList<QString> files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// The value of the field `column` shows, as the query language takes it.
QString filterValue(const LocationRecord& r, int column)
{
    const int field = LocationListModel::fieldOfColumn(column);
    // The record is turned into a table row so that the value can be picked by field number.
    const FieldValue value = LocationsTable::toRow(r).values[static_cast<size_t>(field)];
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    // A value that is not text must hold a qint64 here; std::get throws for any other type.
    const qint64 number = std::get<qint64>(value);
    // The two date columns hold day numbers, which are written as ISO dates; other numbers go out
    // as plain digits.
    if (column == LocationListModel::LastVisitColumn ||
        column == LocationListModel::LastValidatedColumn)
        return formatIsoDate(static_cast<DayNumber>(number));
    return QString::number(number);
}

// A column without heading text still needs a name in the Columns menu and on the printed heading
// line.
QString columnName(const QAbstractItemModel* model, int column)
{
    const QString heading = model->headerData(column, Qt::Horizontal).toString();
    return heading.isEmpty() ? QStringLiteral("Validated") : heading;
}

} // namespace

// BlankIcon and any unknown index give a null icon, which the delegate tests for.
QIcon validationIcon(int iconIndex)
{
    switch (iconIndex) {
    case LocationListModel::CheckIcon:
        return QIcon(QStringLiteral(":/icons/browse-check.svg"));
    case LocationListModel::RedCrossIcon:
        return QIcon(QStringLiteral(":/icons/browse-redx.svg"));
    default:
        return {};
    }
}

LocationListView::LocationListView(LocationListModel* model, ListLayout designed, QWidget* parent)
    : QTableView(parent)
    , model_(model)
    , designed_(std::move(designed))
{
    setModel(model_);
    // The view does not take ownership of a column delegate, so the delegate is given the view as
    // its parent and goes with it.
    setItemDelegateForColumn(LocationListModel::ValidatedColumn, new ValidationIconDelegate(this));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    // Tab leaves the list for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setDragEnabled(true);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    QHeaderView* heading = horizontalHeader();
    heading->setSectionsMovable(true);
    heading->setSectionsClickable(true);
    heading->setHighlightSections(false);
    heading->setStretchLastSection(false);
    // The icon column is designed narrower than the style's usual least width.
    heading->setMinimumSectionSize(fontMetrics().averageCharWidth());
    heading->setSortIndicatorShown(true);
    // Set before the signal is connected, so that building the view does not ask for a sort. The
    // view's own setSortingEnabled() is not used: a click reaches the model through
    // headingOrderChosen().
    heading->setSortIndicator(-1, Qt::AscendingOrder);
    heading->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(heading, &QHeaderView::sortIndicatorChanged, this,
            &LocationListView::headingOrderChosen);
    connect(heading, &QHeaderView::customContextMenuRequested, this,
            &LocationListView::headingMenu);
    // This comes last because the sections exist only once the model is set, and a section's size
    // hint leaves room for the arrow only when the sort indicator is shown.
    applyColumnLayout(withReadableHeadings(designed_));
}

// The designed widths were made for a narrower font and a shorter date: a column is widened
// so that its heading, with the sort arrow beside it, and a date in the system's short format
// can be read; it is never narrowed.
ListLayout LocationListView::withReadableHeadings(ListLayout layout) const
{
    const QHeaderView* heading = horizontalHeader();
    // The margin is added on both sides of the date, as item views pad their text: with a style
    // margin of 2 the date gets 6 pixels more.
    const int dateWidth =
        widestShortDate() +
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    for (ListColumn& c : layout) {
        // A column with no heading text starts from 0, so that a narrow icon column is not widened
        // for a heading it lacks.
        int pixels = 0;
        if (!model()->headerData(c.column, Qt::Horizontal).toString().isEmpty())
            pixels = heading->sectionSizeHint(c.column);
        if (c.column == LocationListModel::LastVisitColumn ||
            c.column == LocationListModel::LastValidatedColumn)
            pixels = std::max(pixels, dateWidth);
        // Rounded up, so that the width set is never below the width needed.
        c.width = std::max(
            c.width, pixelsToUnits(fontMetrics(), pixels + fontMetrics().averageCharWidth() / 4));
    }
    return layout;
}

// The widest short date of a year in the list's font: a two-digit day in every month.
int LocationListView::widestShortDate() const
{
    int widest = 0;
    // Day 30 exists in every month but February, which takes 28; an invalid date would have no
    // text to measure.
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, fontMetrics().horizontalAdvance(formatShortDate(
                                      dayOfDate(QDate(2088, month, month == 2 ? 28 : 30)))));
    return widest;
}

int LocationListView::highlightedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

RecordId LocationListView::highlightedId() const
{
    const int row = highlightedRow();
    return row < 0 ? 0 : model_->idAt(row);
}

void LocationListView::highlightRow(int row)
{
    // Also taken for row 0 of an empty list, so callers may ask for the first row without checking
    // that there is one.
    if (row < 0 || row >= model_->rowCount()) {
        clearSelection();
        setCurrentIndex({});
        return;
    }
    // The current cell is put in the column at the left edge of the view, so that scrollTo() has
    // little reason to move the list sideways. logicalIndexAt() gives -1 when no column lies
    // there, hence the lower bound of 0.
    const int column = std::max(horizontalHeader()->logicalIndexAt(0), 0);
    const QModelIndex index = model_->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index);
}

void LocationListView::highlightRecord(RecordId id)
{
    const int row = model_->rowOf(id);
    highlightRow(row >= 0 ? row : 0);
}

// The id is taken before the change because the row may hold another location afterwards. `change`
// must finish its work before it returns: the row is looked up at once, and the callers' lambdas
// refer to their local variables.
void LocationListView::keepingHighlight(const std::function<void()>& change)
{
    const RecordId id = highlightedId();
    change();
    highlightRecord(id);
}

// setSortIndicator() emits sortIndicatorChanged before it returns, so the flag covers just that
// call. Without it headingOrderChosen() would order the list a second time, or read it needlessly
// when the arrow is only being removed.
void LocationListView::showIndicator(int column, Qt::SortOrder order)
{
    settingIndicator_ = true;
    horizontalHeader()->setSortIndicator(column, order);
    settingIndicator_ = false;
}

void LocationListView::showOrder(const ListOrder& order)
{
    showIndicator(-1, Qt::AscendingOrder);
    keepingHighlight([&] { model_->setOrder(order); });
}

void LocationListView::orderByHeading(int column, Qt::SortOrder order)
{
    // After a click the arrow is already there; for the menu and restoreState() this call puts it
    // there.
    showIndicator(column, order);
    const WaitCursor busy;
    keepingHighlight([&] { model_->sort(column, order); });
}

void LocationListView::headingOrderChosen(int column, Qt::SortOrder order)
{
    if (!settingIndicator_)
        orderByHeading(column, order);
}

HeaderSort LocationListView::headingOrder() const
{
    return {model_->sortColumn(), model_->sortOrder() == Qt::DescendingOrder};
}

void LocationListView::setListFilter(const QString& expression)
{
    QString error;
    // Compiled before anything is changed: an expression with an error leaves the old filter, its
    // text and the rows as they were, so listFilter_ always matches the filter the model was
    // given.
    const SqlFilter filter = compileLocationFilter(expression, &error);
    if (!error.isEmpty()) {
        Prompter::current().show(error, QStringLiteral("Filter"), PromptIcon::Warning);
        return;
    }
    listFilter_ = expression;
    keepingHighlight([&] { model_->setListFilter(filter); });
}

void LocationListView::filterOnValue(int column)
{
    const int row = highlightedRow();
    // The column is negative when the menu was opened away from the columns.
    if (row < 0 || column < 0)
        return;
    const QString label = locationsLayout().fields[LocationListModel::fieldOfColumn(column)].label;
    const QString condition =
        filterForValue(label, QStringLiteral("="), filterValue(model_->record(row), column));
    // The condition is joined to the filter in force, so repeated use narrows the list further; an
    // empty condition changes nothing.
    if (!condition.isEmpty())
        setListFilter(joinFilters(listFilter_, condition));
}

// Without a kept layout the one applied by the constructor stays, and without a kept heading order
// the list keeps its own. The first row is highlighted last because ordering by a heading follows
// the location highlighted before, wherever it lands.
void LocationListView::restoreState(ListState& state, const QString& designedFormat)
{
    if (const std::optional<ListLayout> layout =
            state.restoreLayout(designedFormat, LocationListModel::ColumnCount))
        applyColumnLayout(*layout);
    const HeaderSort sort = state.sort(LocationListModel::ColumnCount);
    if (sort.column >= 0)
        orderByHeading(sort.column, sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    highlightRow(0);
}

void LocationListView::saveState(ListState& state) const
{
    state.saveSort(headingOrder());
    state.saveLayout(columnLayout());
}

// Gives 0 for a column that the designed layout does not contain.
int LocationListView::designedWidth(int column) const
{
    const auto it = std::find_if(designed_.begin(), designed_.end(),
                                 [column](const ListColumn& c) { return c.column == column; });
    return it == designed_.end() ? 0 : it->width;
}

ListLayout LocationListView::columnLayout() const
{
    const QHeaderView* heading = horizontalHeader();
    ListLayout layout;
    // Walked by visual position, so that an entry's place in the layout is the column's place on
    // the screen; applyColumnLayout() relies on the same rule.
    for (int visual = 0; visual < heading->count(); ++visual) {
        const int column = heading->logicalIndex(visual);
        const bool hidden = heading->isSectionHidden(column);
        // A hidden column has no width of its own: it comes back at its designed one.
        const int width = hidden ? designedWidth(column)
                                 : pixelsToUnits(fontMetrics(), heading->sectionSize(column));
        layout.push_back({column, width, hidden});
    }
    return layout;
}

void LocationListView::applyColumnLayout(const ListLayout& layout)
{
    QHeaderView* heading = horizontalHeader();
    for (int visual = 0; visual < static_cast<int>(layout.size()); ++visual) {
        const ListColumn& c = layout[static_cast<size_t>(visual)];
        // Places are filled from the left, and each move takes a column from further right, so
        // those already placed stay put. With columns 0, 1, 2 and a layout of 2, 0, 1, the first
        // step gives 2, 0, 1 and the others move nothing. This needs each column at most once in
        // the layout; columns it leaves out end up after the listed ones.
        heading->moveSection(heading->visualIndex(c.column), visual);
        // Hidden columns are given a width too: the heading keeps it and uses it when the column
        // is shown again.
        heading->resizeSection(c.column, unitsToPixels(fontMetrics(), c.width));
        heading->setSectionHidden(c.column, c.hidden);
    }
}

std::vector<int> LocationListView::shownColumns() const
{
    std::vector<int> columns;
    for (const ListColumn& c : columnLayout())
        if (!c.hidden)
            columns.push_back(c.column);
    return columns;
}

// A negative column disables the items that need one. The lambdas hold the column by value, since
// they run after this function has returned.
void LocationListView::addListMenuItems(QMenu* menu, int column)
{
    const bool onColumn = column >= 0;
    QAction* ascending = menu->addAction(QStringLiteral("Sort &Ascending"), this, [this, column] {
        orderByHeading(column, Qt::AscendingOrder);
    });
    QAction* descending = menu->addAction(QStringLiteral("Sort Des&cending"), this, [this, column] {
        orderByHeading(column, Qt::DescendingOrder);
    });
    ascending->setEnabled(onColumn);
    descending->setEnabled(onColumn);
    menu->addSeparator();
    QAction* filter = menu->addAction(QStringLiteral("&Filter on This Value"), this,
                                      [this, column] { filterOnValue(column); });
    // The value comes from the highlighted row, so there must be one, even when the menu was
    // opened on a heading.
    filter->setEnabled(onColumn && highlightedRow() >= 0);
    QAction* clear =
        menu->addAction(QStringLiteral("Clea&r Filter"), this, [this] { setListFilter({}); });
    clear->setEnabled(!listFilter_.isEmpty());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Print the &List..."), this, &LocationListView::printList);
    menu->addAction(QStringLiteral("E&xport the List..."), this, &LocationListView::exportList);
    menu->addSeparator();
    QMenu* columns = menu->addMenu(QStringLiteral("C&olumns"));
    const std::vector<int> shown = shownColumns();
    for (int c = 0; c < model_->columnCount(); ++c) {
        QAction* item = columns->addAction(columnName(model_, c));
        item->setCheckable(true);
        // Checked before the signal is connected, so that filling the menu does not show or hide
        // anything.
        item->setChecked(!horizontalHeader()->isSectionHidden(c));
        // The last column shown stays.
        item->setEnabled(!(item->isChecked() && shown.size() == 1));
        connect(item, &QAction::toggled, this,
                [this, c](bool on) { horizontalHeader()->setSectionHidden(c, !on); });
    }
}

void LocationListView::headingMenu(const QPoint& pos)
{
    QMenu menu(this);
    // Right of the last heading logicalIndexAt() gives -1, and the menu opens with its sort and
    // filter items disabled.
    addListMenuItems(&menu, horizontalHeader()->logicalIndexAt(pos));
    menu.exec(horizontalHeader()->mapToGlobal(pos));
}

void LocationListView::printList()
{
    QPrintPreviewDialog preview(&sharedPrinter(), this);
    // The preview asks for painting whenever it needs the pages, and again to print them, so
    // paintList() must be able to run repeatedly with the same result.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &LocationListView::paintList);
    preview.exec();
}

// Every row of the list as it stands (its order, range and filters), not only those in view.
void LocationListView::paintList(QPrinter* printer)
{
    const std::vector<int> columns = shownColumns();
    const WaitCursor busy;
    {
        QPainter painter(printer);
        const QRect page = painter.viewport();
        const int lineHeight = painter.fontMetrics().height() * 3 / 2;
        int totalWidth = 0;
        // At least 1 for each column, so that the total can serve as a divisor.
        for (int c : columns)
            totalWidth += std::max(columnWidth(c), 1);
        auto drawLine = [&](int y, const std::function<QString(int)>& text) {
            int x = page.left();
            for (int c : columns) {
                // Screen widths are scaled to fill the page: columns of 100 and 300 pixels on a
                // page 8000 wide get 2000 and 6000.
                const int width = columnWidth(c) * page.width() / std::max(totalWidth, 1);
                // The rectangle stops 4 short of the next column and drawText() clips to it, so
                // long texts do not run into each other.
                painter.drawText(QRect(x, y, width - 4, lineHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter, text(c));
                x += width;
            }
        };
        int y = page.top();
        drawLine(y, [this](int c) { return columnName(model_, c); });
        y += lineHeight;
        for (int row = 0; row < model_->rowCount(); ++row) {
            // A row that would cross the bottom edge goes to the next page whole.
            if (y + lineHeight > page.bottom()) {
                printer->newPage();
                y = page.top();
            }
            // Rows are asked for in ascending order, which lets a paged model read on from one
            // page to the next.
            const LocationRecord r = model_->record(row);
            drawLine(y, [&](int c) {
                // The validation column shows a picture in the list, so its tooltip text is
                // printed instead.
                return c == LocationListModel::ValidatedColumn
                           ? model_->index(row, c).data(Qt::ToolTipRole).toString()
                           : LocationListModel::cellText(r, c);
            });
            y += lineHeight;
        }
    }
}

void LocationListView::exportList()
{
    const QString kind = QStringLiteral("List");
    const QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("Export the List"), userFolder(kind),
                                     QStringLiteral("Comma-delimited text (*.csv);;All files (*)"));
    // The name is empty when the dialog is cancelled.
    if (fileName.isEmpty())
        return;
    // Remembered before writing, so the folder is kept even when the file cannot be written.
    rememberUserFolder(kind, fileName);
    QString error;
    bool written;
    {
        // The inner block ends the wait pointer before a warning can appear.
        const WaitCursor busy;
        written = exportListCsv(*model_, shownColumns(), fileName, &error);
    }
    if (!written)
        Prompter::current().show(QStringLiteral("Could not write ") + fileName +
                                     QStringLiteral(": ") + error,
                                 QStringLiteral("Export the List"), PromptIcon::Warning);
}

// Replaces the base class's search through the items: the model looks up the first character in
// its locator field. When nothing matches, the highlight stays where it is.
void LocationListView::keyboardSearch(const QString& search)
{
    if (search.isEmpty())
        return;
    const int row = model_->locate(search.front());
    if (row >= 0)
        highlightRow(row);
}

void LocationListView::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Insert:
        Q_EMIT insertPressed();
        return;
    case Qt::Key_Delete:
        Q_EMIT deletePressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter without Ctrl goes on to the base class.
        if (control) {
            Q_EMIT changePressed();
            return;
        }
        break;
    default:
        break;
    }
    // Besides moving the highlight, the base class passes typed characters on to keyboardSearch().
    QTableView::keyPressEvent(event);
}

// The right press is not passed on, but it moves the highlight first, so that a menu opened by it
// acts on the row under the pointer. A press below the last row leaves the highlight alone.
void LocationListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            highlightRow(index.row());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void LocationListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (localFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

// The same test as on entering, since Qt asks again as the pointer moves and the base class would
// judge by what the model accepts.
void LocationListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (localFiles(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

// The base class is not called, so the model is never handed the drop; the window receives the
// local file paths through the signal.
void LocationListView::dropEvent(QDropEvent* event)
{
    const QList<QString> files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT filesDropped(files);
}

} // namespace corvalle
