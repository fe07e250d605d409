/*
 * Wraps one SQLite prepared statement, which the object owns and finalizes. A use binds
 * parameters, steps, reads columns and then resets. Texts are bound in place without a copy, so
 * `texts_` has to hold them for as long as the engine may read them.
 */
#include "data/statement.h"

#include <sqlite3.h>

#include <utility>

namespace corvalle {

Statement::Statement(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    prepareResult_ =
        sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, nullptr);
    // After a failure isValid() is false and prepareResult() tells why.
    if (prepareResult_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

// Moving the vector hands over the text buffers without relocating them, so pointers already bound
// stay valid.
Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr))
    , prepareResult_(other.prepareResult_)
    , texts_(std::move(other.texts_))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // Finalized while its own texts still exist; they are replaced only afterwards.
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        prepareResult_ = other.prepareResult_;
        texts_ = std::move(other.texts_);
    }
    return *this;
}

void Statement::bind(int index, const QString& value)
{
    // A null QString is bound as empty text as well; SQL NULL takes bindNull().
    if (value.isEmpty()) {
        sqlite3_bind_text(stmt_, index, "", 0, SQLITE_STATIC);
        return;
    }
    // Kept until the reset that ends the use: the engine reads the text in place instead of
    // copying it.
    if (texts_.size() < static_cast<size_t>(index))
        texts_.resize(static_cast<size_t>(index));
    // Parameters count from 1 and the vector from 0, so parameter 3 uses texts_[2]. Growing the
    // vector moves the arrays but not their character data, so earlier bindings hold.
    QByteArray& utf8 = texts_[static_cast<size_t>(index) - 1];
    utf8 = value.toUtf8();
    sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
}

void Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

void Statement::bindNull(int index)
{
    sqlite3_bind_null(stmt_, index);
}

int Statement::step()
{
    return sqlite3_step(stmt_);
}

void Statement::reset()
{
    if (!stmt_)
        return;
    sqlite3_reset(stmt_);
    // The bindings go before the texts they point to.
    sqlite3_clear_bindings(stmt_);
    texts_.clear();
}

QString Statement::text(int column) const
{
    // Fetched before the byte count, since this call may convert the value to UTF-8 and change its
    // length.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, column));
}

QByteArrayView Statement::utf8(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QByteArrayView(data, sqlite3_column_bytes(stmt_, column));
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

} // namespace corvalle
