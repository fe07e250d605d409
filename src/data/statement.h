#pragma once

#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A prepared SQL statement: parameters are always bound, never spliced into the text.
namespace corvalle {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return stmt_ != nullptr; }
    int prepareResult() const { return prepareResult_; }

    void bind(int index, const QString& value); // index counts from 1
    void bind(int index, qint64 value);
    void bindNull(int index);

    // One step: SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    void reset();

    QString text(int column) const;
    // The text of `column` as the engine holds it (UTF-8), valid until the next step.
    QByteArrayView utf8(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepareResult_ = 0;
    std::vector<QByteArray> texts_; // the bound texts, by parameter
};

// A kept statement in use: reset when the use ends, so that no read stays open (and holds
// the file's shared lock) once the call that made it has returned.
class StatementUse {
public:
    explicit StatementUse(Statement& statement)
        : statement_(&statement)
    {
    }
    ~StatementUse()
    {
        if (statement_)
            statement_->reset();
    }
    StatementUse(StatementUse&& other) noexcept
        : statement_(std::exchange(other.statement_, nullptr))
    {
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    StatementUse& operator=(StatementUse&&) = delete;

    Statement* operator->() const { return statement_; }
    Statement& operator*() const { return *statement_; }

private:
    Statement* statement_;
};

} // namespace corvalle
