#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include <QList>
#include <QStringList>

#include "data/database.h"
#include "data/records.h"
#include "data/table_layout.h"

// A table manager: opens its table (creating it when missing), reads by key and in key
// order, and writes records. The plain operations (add, put, remove) are silent and return
// an error code; the standard ones (insert, change, erase) also show the standard message
// when they fail.
namespace corvalle {

using FieldValue = std::variant<qint64, QString>;
struct SqlFilter;

struct Row {
    RecordId id = 0;
    std::vector<FieldValue> values;
};

// Which order to read in: a key of the table, or the stored order.
constexpr int storedOrder = -1;

// One term of a read order: a field, ascending or descending.
struct OrderTerm {
    int field = 0; // index into TableLayout::fields
    bool descending = false;
    // The read's filter holds the field to one value (a list's range): the rows are not
    // ordered by it. Ordered by a field held to one value, the planner may take another index
    // on that field and sort every row the filter lets through (all 50,000 locations of a
    // category) to read one page of them.
    bool fixed = false;
    // Text compared letter for letter, capitals first, instead of without regard to case.
    bool keepCase = false;
};
// The rows in the order of its terms, then in stored order, so that every row has one
// place. An empty order is the stored order.
using ReadOrder = std::vector<OrderTerm>;

class TableManagerBase {
public:
    TableManagerBase(Database& db, TableLayout layout);
    virtual ~TableManagerBase() = default;
    TableManagerBase(const TableManagerBase&) = delete;
    TableManagerBase& operator=(const TableManagerBase&) = delete;

    const TableLayout& layout() const { return layout_; }
    Database& database() { return db_; }

    // Opens the table, creating it when missing and upgrading an older structure. An open
    // table opens again with success. A failure shows the file-access message.
    ErrorCode open();
    // The same without any message (for callers that report themselves).
    ErrorCode openQuietly(QString* errorText = nullptr);
    // Opens, without any message, a table that its file (named absolutely) already holds in
    // the present structure, and writes nothing to that file: a file that is missing or
    // empty, or lacks the table or a part of its structure, is refused with
    // FileNotFoundError and left as it was.
    ErrorCode openExisting(QString* errorText = nullptr);
    virtual void close();
    bool isOpen() const { return open_; }

    // The number of records, or -1 when the table is not open.
    qint64 records();
    // The number of records `filter` lets through (every one when null), or -1.
    qint64 count(const SqlFilter* filter);

    // The ids of the records `filter` lets through, in `order`: for an order no index serves,
    // read once and then paged by id.
    std::vector<RecordId> readIds(const ReadOrder& order, const SqlFilter* filter);

    // The same for an order whose first term no index serves: the rest of the order read
    // as ids (an index serving it), then sorted by the first term's values, read in one scan,
    // in memory. The engine takes many times as long to sort a large table by such a term.
    // With `kept`, the values of a numeric first term (the ranks of a text one, for a list of
    // a large part of the table) are read for the whole table once and kept there for the
    // next sorts by it (a list moved to another range); the caller drops them when the table
    // changes.
    struct KeptValues {
        int field = -1;
        std::vector<qint64> byId;
    };
    std::vector<RecordId> readIdsSortedFirst(const ReadOrder& order, const SqlFilter* filter,
                                             KeptValues* kept = nullptr);

    // Calls `each` with the id and the texts of `fields` (text fields) of every record, in
    // the order of their ids: a full scan without building records. False on a failed read.
    bool readTexts(const std::vector<int>& fields,
                   const std::function<void(RecordId, const QStringList&)>& each);
    // The same for up to `limit` records (every one when negative) whose ids follow `after`:
    // a long scan in steps. The number of records read, or -1 on a failed read.
    int readTextsAfter(const std::vector<int>& fields, RecordId after, int limit,
                       const std::function<void(RecordId, const QStringList&)>& each);

    // A read hands each row to a sink as the statement holds it: the rowid in column 0, then
    // the fields in stored order.
    using RowSink = std::function<void(const Statement&)>;

    // The rows of `count` ids from `ids` that `filter` lets through, in that order (an id no
    // longer stored is passed over), in one read transaction. Quiet: a failure sets the error
    // and shows nothing, so that a connection on a thread of its own may call it.
    bool readRowsOfIds(const RecordId* ids, size_t count, const SqlFilter* filter,
                       const RowSink& each);

    // The order of `key`.
    ReadOrder keyOrder(int key) const;
    // The filter that keeps the rows whose value of `field` equals `value`, or lies at or
    // after `from` and before `below` (text compared as the keys compare it).
    SqlFilter valueEquals(int field, const FieldValue& value) const;
    SqlFilter valueRange(int field, const FieldValue& from, const FieldValue& below) const;

    // Brackets a batch of writes.
    bool stream() { return db_.begin(); }
    bool flush() { return db_.commit(); }

    // The path of the file that holds the table.
    QString filePath() const;
    // Removes the indexes of `keys` (by their numbers; unique ones are kept), in a transaction
    // of its own (see DeferredKeys); false when they could not be removed.
    bool dropKeys(const std::vector<int>& keys);
    // Builds every index of the layout the file lacks, in a transaction of its own; false with
    // the error set when they could not be built.
    bool buildMissingKeys();

    // Sets the text `field` to `to` in every row where it equals `from`; the number changed,
    // or -1 on failure.
    int replaceText(int field, const QString& from, const QString& to);
    // Removes every row whose text `field` equals `value`; the number removed, or -1.
    int removeMatching(int field, const QString& value);

    ErrorCode lastError() const { return lastError_; }
    QString lastErrorText() const { return lastErrorText_; }

protected:
    // Called once a table has opened (not when it was open already).
    virtual void opened() {}
    // Gives a row about to be written the form the table stores: every add and put passes.
    virtual void prepareForWrite(Row&) {}

    TableLayout& mutableLayout()
    {
        rowSql_.reset();
        return layout_;
    }

    ErrorCode getRow(int key, const Row& probe, Row& out);
    ErrorCode getRowById(RecordId id, Row& out);
    ErrorCode addRow(Row& row);
    ErrorCode putRow(const Row& row);
    ErrorCode putRowFields(const Row& row, const std::vector<int>& fields);
    ErrorCode removeRow(RecordId id);
    ErrorCode insertRow(Row& row);
    ErrorCode changeRow(const Row& row);
    // Asks for confirmation, then removes; true when the record was removed.
    bool eraseRow(RecordId id);

    // The reads below hand each row to a sink (see RowSink). Each returns false on a failed
    // read (reported), when the rows handed over are not all there are.

    // Up to `limit` rows in the order of `key`, after `after` (a stored row: key values and
    // id) or, when `after` has no id, from the first row at or beyond its key values; from
    // the start when `after` is null.
    bool readRows(int key, bool forward, const Row* after, int limit, const RowSink& each);

    // Paged reads for long lists, each limited to the rows `filter` lets through (all when
    // null). Up to `limit` rows of `order` after the position `after` (a stored row, or key
    // values only when its id is 0: from the first row at or beyond them), or before it when
    // not `forward` (nearest first); from the first (or last) row when `after` is null.
    bool readRows(const ReadOrder& order, const SqlFilter* filter, const Row* after, bool forward,
                  int limit, const RowSink& each);
    // Up to `limit` rows of `order` from the row at `offset` (counting from 0).
    bool readRowsAt(const ReadOrder& order, const SqlFilter* filter, qint64 offset, int limit,
                    const RowSink& each);
    // The number of rows of `order` before the position `at` (a row, or key values only), so
    // the row number of a stored row; -1 on failure.
    qint64 rowsBefore(const ReadOrder& order, const SqlFilter* filter, const Row& at);

    // readIds() on a connection of its own with a small page cache, so that the pages of a
    // long index scanned through push nothing out of this connection's cache; reported.
    bool readIdsAside(const ReadOrder& order, const SqlFilter* filter, std::vector<RecordId>& ids);
    // Runs `read` on each of `blocks` blocks, on connections of their own to this table's file
    // (and the files of `alsoOpen`), each on a thread of its own and at most `window` blocks
    // ahead, and `take` for each block in turn on the calling thread. False (reported) when a
    // connection could not open or a read failed; false when `take` stopped the run.
    using BlockRead = std::function<bool(TableManagerBase& reader, size_t block)>;
    bool readBlocksInParallel(const std::vector<TableLayout>& alsoOpen, size_t blocks,
                              size_t window, const BlockRead& read,
                              const std::function<bool(size_t block)>& take);

private:
    struct SqlTerm;
    struct Branch;
    // A row's value of a sorted term (a number, or where its text starts in a buffer) and
    // its place in the rest of the order.
    struct SortEntry {
        qint64 value;
        quint32 length;
        quint32 place;
    };
    // The values of `field` of the `rows` rows `filter` lets through that have a place.
    bool readSortValues(const FieldLayout& field, const SqlFilter* filter,
                        const std::vector<quint32>& placeOf, qint64 rows, QByteArray& texts,
                        std::vector<SortEntry>& entries);
    qint64 lastRowId();
    // Hands every row's id (column 0) and `field` (column 1) to `each`, in one pass.
    bool readColumn(int field, const RowSink& each);
    // The values of the numeric `field` of every row, by id.
    bool keepNumbers(int field, KeptValues& kept);
    // The text `field`'s place in the order of every row's text, by id, equal texts in one.
    using TextCompare = int (*)(const char*, int, const char*, int);
    bool keepRanks(int field, TextCompare compare, KeptValues& kept);
    std::vector<SqlTerm> sqlTerms(const ReadOrder& order, bool withRowId) const;
    QString orderClause(const std::vector<SqlTerm>& terms, size_t first, bool forward) const;
    // The rows beyond `at` in the order of `terms` (after it when `forward`, else before it)
    // as branches that, read in turn, give them in order; the last branch includes the rows
    // equal to `at` when `inclusive`.
    std::vector<Branch> branchesBeyond(const std::vector<SqlTerm>& terms, const Row& at,
                                       bool forward, bool inclusive) const;
    // The number of rows read, or -1 on a failed read.
    int readRange(const QString& where, const QString& orderBy, const QList<FieldValue>& params,
                  int limit, qint64 offset, const RowSink& each);
    qint64 countWhere(const SqlFilter* filter, const QString& condition,
                      const QList<FieldValue>& params);
    // The text of the statements that read or write one row, built once: a batch runs them
    // for every row, and the kept statements are found by their text.
    struct RowSql {
        QString insert;
        QString update;
        QString getById;
        QStringList getByKey; // by the index of the key
    };
    const RowSql& rowSql();
    QString qualifiedName() const;
    QString selectList() const;
    QString keyExpression(const KeyComponent& c) const;
    ErrorCode createOrUpgrade(QString* errorText);
    // Compares the stored structure with the layout; with `apply` it mends every difference,
    // without it it stops at the first one. `differs` tells whether one was found.
    ErrorCode matchStructure(bool apply, bool* differs, QString* errorText);
    ErrorCode fail(ErrorCode code, const QString& text);
    ErrorCode failFromEngine();
    // A list or count the engine failed to read: reported, once until a call succeeds again,
    // so that a list never ends early as if it were complete. (A keyed get returns its code
    // and leaves the report to its caller.)
    ErrorCode failRead();
    // Shows the error set as a failed read, once until a call succeeds again.
    void showReadFailure();
    // True (and the error set) when the table's file was found damaged: it takes no writes.
    bool refusedAsDamaged();
    // Writes `fields` of a stored row (every field when null) with `sql`, an update that sets
    // them in that order and then names the row's id.
    ErrorCode updateStoredRow(const Row& stored, const QString& sql,
                              const std::vector<int>* fields);
    // Runs a change of one stored row: record-not-found when it touched none.
    ErrorCode stepOnStoredRow(Statement& s);
    ErrorCode notOpen();
    void bindValues(Statement& s, const Row& row, int first) const;
    Row readRow(const Statement& s) const;
    // Steps a look-up of one row into out: Record Not Found when it has none.
    ErrorCode readOneRow(Statement& s, Row& out);
    // The unique key that `row` would duplicate, or -1.
    int duplicatedKey(const Row& row);

    Database& db_;
    TableLayout layout_;
    bool open_ = false;
    ErrorCode lastError_ = NoError;
    QString lastErrorText_;
    bool readFailureShown_ = false;
    std::optional<RowSql> rowSql_;
};

// The typed manager over one record type.
template <class R> class TableManager : public TableManagerBase {
public:
    using Record = R;
    using TableManagerBase::TableManagerBase;

    // The table's process-wide record buffer, shared by every window.
    R record;

    // The record whose `key` values equal those of `probe`.
    ErrorCode get(int key, const R& probe, R& out)
    {
        Row row;
        const ErrorCode code = getRow(key, toRow(probe), row);
        if (code == NoError)
            out = fromRow(row);
        return code;
    }
    // The stored record `id`.
    ErrorCode getById(RecordId id, R& out)
    {
        Row row;
        const ErrorCode code = getRowById(id, row);
        if (code == NoError)
            out = fromRow(row);
        return code;
    }
    // Loads the buffer by the key values it holds.
    ErrorCode fetch(int key) { return get(key, record, record); }
    std::optional<R> find(int key, const R& probe)
    {
        R out;
        return get(key, probe, out) == NoError ? std::optional<R>(out) : std::nullopt;
    }

    // Silent writes.
    ErrorCode add(R& r)
    {
        return withRow(r, [this](Row& row) { return addRow(row); });
    }
    ErrorCode put(const R& r) { return putRow(toRow(r)); }
    // Writes only `fields` (by their numbers) of the stored record: an index over none of them
    // is not looked at, where a whole record's write changes every index of a large table.
    ErrorCode putFields(const R& r, const std::vector<int>& fields)
    {
        return putRowFields(toRow(r), fields);
    }
    ErrorCode remove(const R& r) { return removeRow(r.id); }

    // Standard writes with their messages. A new record must pass the table's field rule; a
    // stored one is changed without it, so that its visit or test result can always be saved
    // (the forms run the rule themselves before either).
    ErrorCode insert(R& r)
    {
        if (!validate(r))
            return FieldContentsError;
        return withRow(r, [this](Row& row) { return insertRow(row); });
    }
    ErrorCode change(const R& r) { return changeStored(r); }
    // Asks for confirmation, then deletes; true when the record was deleted.
    bool erase(const R& r) { return eraseStored(r); }

    // The table's field rule: true when `r` may be saved (a refusal has been shown).
    virtual bool validate(const R&) { return true; }

    // Reads records in the order of a key (or the stored order), forwards or backwards,
    // from either end or from a key value.
    class Cursor {
    public:
        Cursor(TableManager& table, int key, bool forward, std::optional<R> from)
            : table_(table)
            , key_(key)
            , forward_(forward)
        {
            if (from) {
                from->id = 0;
                position_ = table.toRow(*from);
                positioned_ = true;
            }
        }
        bool next(R& out)
        {
            if (index_ >= page_.size()) {
                if (exhausted_)
                    return false;
                const size_t limit = pageSize_;
                page_.clear();
                page_.reserve(limit); // room for the whole page: no record is moved as it fills
                index_ = 0;
                if (!table_.readRows(key_, forward_, positioned_ ? &position_ : nullptr,
                                     static_cast<int>(limit), into(page_)))
                    page_.clear(); // never a part of a page as if it were all of it
                exhausted_ = page_.size() < limit;
                if (page_.empty())
                    return false;
                // The next page goes on after the last row of this one, as stored: a text
                // longer than its field has been cut in the record.
                if (table_.getRowById(page_.back().id, position_) != NoError)
                    position_ = toRow(page_.back());
                positioned_ = true;
                pageSize_ = std::min(pageSize_ * 2, maxPageSize);
            }
            out = std::move(page_[index_++]);
            return true;
        }

    private:
        // A long read takes ever larger pages, each read while the file's shared lock is
        // held, so that a short one stays quick and a whole table takes few range reads,
        // without holding the lock long for any one of them.
        static constexpr size_t firstPageSize = 512;
        static constexpr size_t maxPageSize = 4096;
        TableManager& table_;
        int key_;
        bool forward_;
        std::vector<R> page_;
        size_t pageSize_ = firstPageSize;
        size_t index_ = 0;
        bool exhausted_ = false;
        Row position_;
        bool positioned_ = false;
    };

    Cursor read(int key, bool forward = true, std::optional<R> from = std::nullopt)
    {
        return Cursor(*this, key, forward, std::move(from));
    }

    // The paged reads of a long list (TableManagerBase::readRows and the others above).
    std::vector<R> readPage(const ReadOrder& order, const SqlFilter* filter, const R* after,
                            bool forward, int limit)
    {
        const Row position = after ? toRow(*after) : Row();
        std::vector<R> out;
        if (!readRows(order, filter, after ? &position : nullptr, forward, limit, into(out)))
            out.clear();
        return out;
    }
    std::vector<R> readPageAt(const ReadOrder& order, const SqlFilter* filter, qint64 offset,
                              int limit)
    {
        std::vector<R> out;
        if (!readRowsAt(order, filter, offset, limit, into(out)))
            out.clear();
        return out;
    }
    // The records of `order` within `range` (a filter an index serves, such as one category in
    // a category order; every record when null) that `filter` lets through, handed to `each`
    // on the calling thread (false from it stops the read). A few connections beside this one
    // read them, a block each at a time, on threads of their own: a long list in an order
    // unrelated to where its rows are stored reads and decrypts its pages on several
    // processors. `alsoOpen`: the tables the filter reads besides this one. False on a failed
    // read (reported) or when `each` stopped it.
    bool readInParallel(const ReadOrder& order, const SqlFilter* range, const SqlFilter* filter,
                        const std::vector<TableLayout>& alsoOpen,
                        const std::function<bool(R&)>& each)
    {
        std::vector<RecordId> ids;
        if (!readIdsAside(order, range, ids))
            return false;
        constexpr size_t blockSize = 1024;
        constexpr size_t window = 16;
        std::vector<std::vector<R>> slots(window);
        const auto read = [&](TableManagerBase& reader, size_t block) {
            std::vector<R>& slot = slots[block % window];
            slot.clear();
            const size_t first = block * blockSize;
            return reader.readRowsOfIds(ids.data() + first, std::min(blockSize, ids.size() - first),
                                        filter, into(slot));
        };
        const auto take = [&](size_t block) {
            for (R& r : slots[block % window])
                if (!each(r))
                    return false;
            return true;
        };
        return readBlocksInParallel(alsoOpen, (ids.size() + blockSize - 1) / blockSize, window,
                                    read, take);
    }
    qint64 countBefore(const ReadOrder& order, const SqlFilter* filter, const R& at)
    {
        return rowsBefore(order, filter, toRow(at));
    }

    static Row toRow(const R& r)
    {
        Row row;
        row.id = r.id;
        R::forEachField(r, [&row](const auto& field) { row.values.push_back(valueOf(field)); });
        return row;
    }
    static R fromRow(const Row& row)
    {
        R r;
        r.id = row.id;
        size_t i = 0;
        R::forEachField(r, [&](auto& field) { assign(field, row.values[i++]); });
        return r;
    }

protected:
    virtual ErrorCode changeStored(const R& r) { return changeRow(toRow(r)); }
    virtual bool eraseStored(const R& r) { return eraseRow(r.id); }

private:
    // The record a read's statement holds, its texts taken straight from the columns.
    static R fromStatement(const Statement& s)
    {
        R r;
        r.id = s.integer(0);
        int column = 1;
        R::forEachField(r, [&](auto& field) { load(field, s, column++); });
        return r;
    }
    static RowSink into(std::vector<R>& out)
    {
        return [&out](const Statement& s) { out.push_back(fromStatement(s)); };
    }
    template <class Op> ErrorCode withRow(R& r, Op&& op)
    {
        Row row = toRow(r);
        const ErrorCode code = op(row);
        if (code == NoError)
            r.id = row.id;
        return code;
    }

    template <int W> static FieldValue valueOf(const Text<W>& t) { return clipped(t.str()); }
    template <class I> static FieldValue valueOf(const I& n) { return static_cast<qint64>(n); }
    template <int W> static void assign(Text<W>& t, const FieldValue& v)
    {
        t = std::get<QString>(v);
    }
    template <class I> static void assign(I& n, const FieldValue& v)
    {
        n = static_cast<I>(std::get<qint64>(v));
    }
    template <int W> static void load(Text<W>& t, const Statement& s, int column)
    {
        t = s.text(column);
    }
    template <class I> static void load(I& n, const Statement& s, int column)
    {
        n = static_cast<I>(s.integer(column));
    }
};

} // namespace corvalle
