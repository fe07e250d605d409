#pragma once

#include <QIcon>
#include <QTableView>

#include "locations/list_state.h"
#include "locations/location_list_model.h"

class QMenu;
class QPrinter;

// The list of a location window over a LocationListModel: the validation icons, the
// one-character locator, ordering by a click on a column heading (ascending, then
// descending), the right press that highlights the row under the pointer, rows dragged out
// as their addresses, files dropped from the desktop, and the list menu (sort, filter on a
// value, print and export the list, choose columns), opened on the headings and offered to
// the window's own menu.
namespace corvalle {

class LocationListView : public QTableView {
    Q_OBJECT
public:
    LocationListView(LocationListModel* model, ListLayout designed, QWidget* parent = nullptr);

    LocationListModel* locationModel() const { return model_; }

    // The highlighted row and its location (-1 and 0 when there is none).
    int highlightedRow() const;
    RecordId highlightedId() const;
    void highlightRow(int row);
    // Highlights location `id`, or the first row when the list does not show it.
    void highlightRecord(RecordId id);
    // Runs `change` (which reads the list again) and highlights the same location after.
    void keepingHighlight(const std::function<void()>& change);

    // The heading order, with the wait pointer while the list is read; -1 drops it.
    void orderByHeading(int column, Qt::SortOrder order);
    // The list's own order (a heading's order is dropped).
    void showOrder(const ListOrder& order);
    HeaderSort headingOrder() const;

    // The list filter: `expression` in the query language, empty for none.
    void setListFilter(const QString& expression);
    // Adds the condition "the column's field equals its value in the highlighted row".
    void filterOnValue(int column);
    bool hasListFilter() const { return !listFilter_.isEmpty(); }

    // Opens with the layout and heading order kept in `state` (the list designed as
    // `designedFormat`), the first row highlighted; and keeps them there.
    void restoreState(ListState& state, const QString& designedFormat);
    void saveState(ListState& state) const;

    ListLayout columnLayout() const;
    void applyColumnLayout(const ListLayout& layout);
    // `layout` with every column wide enough for its heading (designed widths only grow).
    ListLayout withReadableHeadings(ListLayout layout) const;
    // The model columns shown, in the order shown.
    std::vector<int> shownColumns() const;

    // Adds the list menu's items for `column` to `menu`.
    void addListMenuItems(QMenu* menu, int column);
    // Previews and prints every row of the list, or paints them on `printer`.
    void printList();
    void paintList(QPrinter* printer);
    void exportList();

Q_SIGNALS:
    void filesDropped(const QStringList& files);
    // The keys Insert, Ctrl+Enter and Delete.
    void insertPressed();
    void changePressed();
    void deletePressed();

protected:
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void headingOrderChosen(int column, Qt::SortOrder order);
    void headingMenu(const QPoint& pos);
    void showIndicator(int column, Qt::SortOrder order);
    int widestShortDate() const;
    int designedWidth(int column) const;

    LocationListModel* model_;
    ListLayout designed_;
    QString listFilter_;
    bool settingIndicator_ = false;
};

// The icon of a validation icon index (LocationListModel::IconIndex).
QIcon validationIcon(int iconIndex);

} // namespace corvalle
