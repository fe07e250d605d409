#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QAbstractTableModel>

class QTimer;

#include "data/records.h"
#include "data/sql_filter.h"
#include "data/table_manager.h"
#include "locations/location_search.h"

// The rows of a location list: every location of an order (a key, perhaps limited to one
// value of its first field) that the list and query filters let through, in that order or
// in the order of a column heading. A table of at most 300 locations is read whole; beyond
// that only a window of rows around the view is held and read again as the view moves,
// while rowCount() stays the true number so that the scroll bar shows the true position.
namespace corvalle {

class LocationsTable;

// The order of a list: a key of the locations table, the rows whose key's first field
// equals `range` (all rows when empty), and the field a typed character is looked up in.
struct ListOrder {
    int key = 0;
    int locatorField = 0;
    std::optional<QString> range;
};

class LocationListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ValidatedColumn,
        DescriptionColumn,
        LocationColumn,
        CategoryColumn,
        RatingColumn,
        KeywordColumn,
        LastVisitColumn,
        LastValidatedColumn,
        CommentsColumn,
        UserNameColumn,
        PasswordColumn,
        Custom1Column,
        Custom2Column,
        Custom3Column,
        ColumnCount
    };
    enum Role {
        IconIndexRole = Qt::UserRole + 1, // column 1: one of IconIndex
        RecordIdRole,
    };
    // The list's icon table.
    enum IconIndex { BlankIcon = 1, CheckIcon = 2, RedCrossIcon = 3 };

    static constexpr qint64 wholeLimit = 300; // tables up to this size are read whole
    static constexpr int pageRows = 64;       // rows read at a time when paged
    static constexpr int windowRows = 256;    // rows held at most when paged

    explicit LocationListModel(LocationsTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // Plain text and a URI list of the rows' addresses.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // The order of a column heading, ascending or descending, ties in the list's order; a
    // column of -1 goes back to the list's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // Each of these reads the list again.
    void setOrder(const ListOrder& order); // also drops a heading's order
    // Another value of the order's range; a heading's order stays.
    void setRange(const std::optional<QString>& range);
    // A filter that always applies, like the range: the index of the order serves it.
    void setStandingFilter(const SqlFilter& filter);
    void setListFilter(const SqlFilter& filter);
    void setQueryFilter(const SqlFilter& filter);
    void refresh();

    // Narrows the list to the locations in which every word of `text` occurs (findWords),
    // keeping its order and filters; an empty text shows the whole list again. Only the
    // first search after a reading of the table reads the searchable text.
    void setFindText(const QString& text);
    // Reads the searchable text (and the ids of a long list) now when they are not held, so
    // that typing starts at once.
    void prepareFind();
    // The same in steps between the events of the window (as the find field takes the focus),
    // so that a long table is read without freezing it; a find typed meanwhile reads the
    // rest at once.
    void prepareFindInSteps();
    // Whether the text is being read in steps; findPrepared() tells when that has ended.
    bool isPreparingFind() const;

Q_SIGNALS:
    void findPrepared();

public:
    // The location shown in `row`; an empty record when there is none.
    LocationRecord record(int row) const;
    RecordId idAt(int row) const { return record(row).id; }
    // The row of location `id`, or -1 when the list does not show it.
    int rowOf(RecordId id) const;
    // The first row whose locator field begins with `c` in any letter case, or -1. The
    // locator field is the heading's column while a heading orders the list.
    int locate(QChar c) const;
    // The first row whose text field `field` begins with `text` in any letter case (trailing
    // blanks aside), or -1.
    int locateBeginning(int field, const QString& text) const;
    // Shows the stored state of location `id` in its row (after a test or a visit).
    void updateRecord(const LocationRecord& stored);

    // The picture of `column` for `r`, as the list shows it.
    static QString cellText(const LocationRecord& r, int column);
    // The field a column shows.
    static int fieldOfColumn(int column);

    // Whether the list is read a window at a time, and how many rows are held.
    bool isPaged() const { return paged_; }
    size_t heldRows() const { return held_.size(); }

private:
    enum class Source { Whole, Keyed, Listed };

    void read();
    // Chooses the rows of the list as read that the find text lets through.
    void showFound();
    bool isFound(RecordId id) const;
    // The ids of a long list in its order.
    std::vector<RecordId> readListIds() const;
    void prepareFindStep();
    void stopFindSteps();
    // The order of the list's key, its range's field held.
    ReadOrder listOrder() const;
    ReadOrder readOrder() const;
    SqlFilter rangeFilter() const;
    const LocationRecord* held(int row) const;
    // Makes `row` one of the held rows: the neighbouring page when it lies next to them,
    // else the page around it.
    void fetch(int row) const;
    std::vector<LocationRecord> readAt(int first, int rows) const;
    int rowOfRecord(const LocationRecord& r) const;
    // The first row of the list that lies in one of `ranges`, tried in turn.
    int firstInRanges(const std::vector<SqlFilter>& ranges) const;

    LocationsTable& table_;
    ListOrder order_;
    SqlFilter standingFilter_;
    SqlFilter listFilter_;
    SqlFilter queryFilter_;
    SqlFilter filter_; // range, standing, list and query filters together
    ReadOrder readOrder_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool paged_ = false;
    Source source_ = Source::Whole;
    qint64 count_ = 0;
    std::vector<RecordId> ids_; // the order of a Listed source
    // The list before the find text: every row of a small table, or the ids of a long list
    // (read when first needed), or the count of a Keyed one.
    std::vector<LocationRecord> whole_;
    std::optional<std::vector<RecordId>> listIds_;
    std::optional<qint64> keyedCount_;
    FindWords findWords_;
    // The values of a numeric heading's field, kept while the table stays as read.
    mutable TableManagerBase::KeptValues sortValues_;
    std::vector<bool> foundIds_;  // by id: the locations the find lets through
    QTimer* findSteps_ = nullptr; // runs prepareFindStep() while the text is read in steps
    LocationSearchText search_;
    mutable std::deque<LocationRecord> held_;
    mutable int heldFirst_ = 0;
};

// The orders of the five tabs of Browse Locations: Description, Location, Category (limited
// to `category`), Rating and Keyword.
std::vector<ListOrder> browseTabOrders(const QString& category);

} // namespace corvalle
