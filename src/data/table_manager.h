#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "data/database.h"
#include "data/records.h"
#include "data/table_layout.h"

// A table manager: opens its table (creating it when missing), reads by key and in key
// order, and writes records. The plain operations (add, put, remove) are silent and return
// an error code; the standard ones (insert, change, erase) also show the standard message
// when they fail.
namespace corvalle {

using FieldValue = std::variant<qint64, QString>;

struct Row {
    RecordId id = 0;
    std::vector<FieldValue> values;
};

// Which order to read in: a key of the table, or the stored order.
constexpr int storedOrder = -1;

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
    virtual void close();
    bool isOpen() const { return open_; }

    // The number of records, or -1 when the table is not open.
    qint64 records();

    // Brackets a batch of writes.
    bool stream() { return db_.begin(); }
    bool flush() { return db_.commit(); }

    // Sets the text `field` to `to` in every row where it equals `from`; the number changed,
    // or -1 on failure.
    int replaceText(int field, const QString& from, const QString& to);
    // Removes every row whose text `field` equals `value`; the number removed, or -1.
    int removeMatching(int field, const QString& value);

    ErrorCode lastError() const { return lastError_; }
    QString lastErrorText() const { return lastErrorText_; }

protected:
    TableLayout& mutableLayout() { return layout_; }

    ErrorCode getRow(int key, const Row& probe, Row& out);
    ErrorCode getRowById(RecordId id, Row& out);
    ErrorCode addRow(Row& row);
    ErrorCode putRow(const Row& row);
    ErrorCode removeRow(RecordId id);
    ErrorCode insertRow(Row& row);
    ErrorCode changeRow(const Row& row);
    // Asks for confirmation, then removes; true when the record was removed.
    bool eraseRow(RecordId id);

    // Up to `limit` rows in the order of `key`, after `after` (a stored row: key values and
    // id) or, when `after` has no id, from the first row at or beyond its key values; from
    // the start when `after` is null.
    std::vector<Row> readRows(int key, bool forward, const Row* after, int limit);

private:
    QString qualifiedName() const;
    QString selectList() const;
    QString keyExpression(const KeyComponent& c) const;
    ErrorCode createOrUpgrade(QString* errorText);
    ErrorCode fail(ErrorCode code, const QString& text);
    ErrorCode failFromEngine();
    ErrorCode notOpen();
    void bindValues(Statement& s, const Row& row, int first) const;
    Row readRow(const Statement& s) const;
    // The unique key that `row` would duplicate, or -1.
    int duplicatedKey(const Row& row);

    Database& db_;
    TableLayout layout_;
    bool open_ = false;
    ErrorCode lastError_ = NoError;
    QString lastErrorText_;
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
    ErrorCode remove(const R& r) { return removeRow(r.id); }

    // Standard writes with their messages; insert and change run the table's field rule.
    ErrorCode insert(R& r)
    {
        if (!validate(r))
            return FieldContentsError;
        return withRow(r, [this](Row& row) { return insertRow(row); });
    }
    ErrorCode change(const R& r)
    {
        if (!validate(r))
            return FieldContentsError;
        return changeStored(r);
    }
    // Asks for confirmation, then deletes; true when the record was deleted.
    bool erase(const R& r) { return eraseStored(r); }

    // The table's field rule: true when `r` may be saved (a refusal has been shown).
    virtual bool validate(const R&) { return true; }

    // Reads records in the order of a key (or the stored order), forwards or backwards,
    // from either end or from a key value.
    class Cursor {
    public:
        Cursor(TableManager& table, int key, bool forward, std::optional<R> from)
            : table_(table), key_(key), forward_(forward)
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
                page_ = table_.readRows(key_, forward_, positioned_ ? &position_ : nullptr,
                                        pageSize);
                index_ = 0;
                exhausted_ = page_.size() < pageSize;
                if (page_.empty())
                    return false;
            }
            position_ = page_[index_++];
            positioned_ = true;
            out = fromRow(position_);
            return true;
        }

    private:
        static constexpr size_t pageSize = 512;
        TableManager& table_;
        int key_;
        bool forward_;
        std::vector<Row> page_;
        size_t index_ = 0;
        bool exhausted_ = false;
        Row position_;
        bool positioned_ = false;
    };

    Cursor read(int key, bool forward = true, std::optional<R> from = std::nullopt)
    {
        return Cursor(*this, key, forward, std::move(from));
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
};

} // namespace corvalle
