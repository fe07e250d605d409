#include "data/table_manager.h"

#include <sqlite3.h>

#include <QStringList>

#include "data/messages.h"

namespace corvalle {
namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QString indexName(const TableLayout& layout, const KeyLayout& key)
{
    QString name = key.label;
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    return quoted(layout.table + QLatin1Char('_') + name);
}

const QString versionTable = QStringLiteral("TableVersions");

} // namespace

TableManagerBase::TableManagerBase(Database& db, TableLayout layout)
    : db_(db)
    , layout_(std::move(layout))
{
}

QString TableManagerBase::qualifiedName() const
{
    return layout_.file.alias + QLatin1Char('.') + quoted(layout_.table);
}

QString TableManagerBase::selectList() const
{
    QStringList columns{QStringLiteral("rowid")};
    for (const FieldLayout& f : layout_.fields)
        columns << quoted(f.column);
    return columns.join(QLatin1String(", "));
}

QString TableManagerBase::keyExpression(const KeyComponent& c) const
{
    const QString column = quoted(layout_.fields[c.field].column);
    return c.descending ? QStringLiteral("(-%1)").arg(column) : column;
}

ErrorCode TableManagerBase::fail(ErrorCode code, const QString& text)
{
    lastError_ = code;
    lastErrorText_ = text;
    return code;
}

ErrorCode TableManagerBase::failFromEngine()
{
    const int rc = db_.lastErrorCode();
    const ErrorCode code = (rc == SQLITE_CONSTRAINT) ? DuplicateKeyError
                           : (rc == SQLITE_READONLY || rc == SQLITE_PERM || rc == SQLITE_CANTOPEN)
                               ? AccessDeniedError
                               : FileSystemError;
    return fail(code, db_.lastErrorText());
}

ErrorCode TableManagerBase::notOpen()
{
    return fail(FileNotOpenError, QStringLiteral("File Not Open"));
}

ErrorCode TableManagerBase::open()
{
    QString errorText;
    const ErrorCode code = openQuietly(&errorText);
    if (code != NoError)
        reportFileAccess(layout_.displayName, errorText);
    return code;
}

ErrorCode TableManagerBase::openQuietly(QString* errorText)
{
    if (open_ && db_.isAttached(layout_.file.alias))
        return fail(NoError, {});
    QString text;
    ErrorCode code = db_.attach(layout_.file, &text);
    if (code == NoError)
        code = createOrUpgrade(&text);
    if (code != NoError) {
        if (errorText)
            *errorText = text;
        return fail(code, text);
    }
    open_ = true;
    return fail(NoError, {});
}

ErrorCode TableManagerBase::createOrUpgrade(QString* errorText)
{
    const QString schema = layout_.file.alias;
    const QString versions = schema + QLatin1Char('.') + versionTable;
    if (!db_.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TableName TEXT PRIMARY KEY "
                                    "COLLATE CVNOCASE, Version INTEGER NOT NULL)")
                         .arg(versions),
                     errorText))
        return FileSystemError;

    // Columns a stored table of an older structure lacks are added with their defaults.
    QStringList existing;
    {
        Statement& info = db_.statement(
            QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoted(layout_.table)));
        while (info.step() == SQLITE_ROW)
            existing << info.text(1).toLower();
    }
    const bool created = existing.isEmpty();
    QStringList definitions;
    for (const FieldLayout& f : layout_.fields) {
        const QString definition =
            quoted(f.column) + (f.type == FieldType::Text
                                    ? QStringLiteral(" TEXT NOT NULL DEFAULT '' COLLATE CVNOCASE")
                                    : QStringLiteral(" INTEGER NOT NULL DEFAULT 0"));
        if (created)
            definitions << definition;
        else if (!existing.contains(f.column.toLower())
                 && !db_.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                     .arg(qualifiedName(), definition),
                                 errorText))
            return FileSystemError;
    }
    if (created
        && !db_.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                            .arg(qualifiedName(), definitions.join(QLatin1String(", "))),
                        errorText))
        return FileSystemError;

    for (const KeyLayout& key : layout_.keys) {
        QStringList parts;
        for (const KeyComponent& c : key.components)
            parts << keyExpression(c);
        const QString sql = QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2.%3 ON %4 (%5)")
                                .arg(key.unique ? QStringLiteral("UNIQUE ") : QString(), schema,
                                     indexName(layout_, key), quoted(layout_.table),
                                     parts.join(QLatin1String(", ")));
        if (!db_.execute(sql, errorText))
            return FileSystemError;
    }

    Statement& stored = db_.statement(
        QStringLiteral("SELECT Version FROM %1 WHERE TableName = ?").arg(versions));
    stored.bind(1, layout_.table);
    const bool known = stored.step() == SQLITE_ROW;
    const qint64 version = known ? stored.integer(0) : -1;
    stored.reset();
    if (version < layout_.version) {
        Statement& write = db_.statement(
            QStringLiteral("INSERT OR REPLACE INTO %1 (TableName, Version) VALUES (?, ?)")
                .arg(versions));
        write.bind(1, layout_.table);
        write.bind(2, static_cast<qint64>(layout_.version));
        if (write.step() != SQLITE_DONE) {
            if (errorText)
                *errorText = db_.lastErrorText();
            return FileSystemError;
        }
    }
    return NoError;
}

void TableManagerBase::close() { open_ = false; }

qint64 TableManagerBase::records()
{
    if (!open_)
        return notOpen(), -1;
    Statement& s = db_.statement(QStringLiteral("SELECT count(*) FROM %1").arg(qualifiedName()));
    if (s.step() != SQLITE_ROW)
        return failFromEngine(), -1;
    return s.integer(0);
}

void TableManagerBase::bindValues(Statement& s, const Row& row, int first) const
{
    for (size_t i = 0; i < row.values.size(); ++i) {
        const int index = first + static_cast<int>(i);
        if (const auto* text = std::get_if<QString>(&row.values[i]))
            s.bind(index, *text);
        else
            s.bind(index, std::get<qint64>(row.values[i]));
    }
}

Row TableManagerBase::readRow(const Statement& s) const
{
    Row row;
    row.id = s.integer(0);
    row.values.reserve(layout_.fields.size());
    for (size_t i = 0; i < layout_.fields.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        if (layout_.fields[i].type == FieldType::Text)
            row.values.emplace_back(s.text(column));
        else
            row.values.emplace_back(s.integer(column));
    }
    return row;
}

ErrorCode TableManagerBase::getRow(int key, const Row& probe, Row& out)
{
    if (!open_)
        return notOpen();
    const KeyLayout& k = layout_.keys.at(key);
    QStringList conditions;
    for (const KeyComponent& c : k.components)
        conditions << quoted(layout_.fields[c.field].column) + QStringLiteral(" = ?");
    Statement& s = db_.statement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 1")
                                     .arg(selectList(), qualifiedName(),
                                          conditions.join(QLatin1String(" AND "))));
    int index = 1;
    for (const KeyComponent& c : k.components) {
        const FieldValue& v = probe.values[c.field];
        if (const auto* text = std::get_if<QString>(&v))
            s.bind(index++, *text);
        else
            s.bind(index++, std::get<qint64>(v));
    }
    const int rc = s.step();
    if (rc == SQLITE_ROW) {
        out = readRow(s);
        s.reset();
        return fail(NoError, {});
    }
    s.reset();
    if (rc == SQLITE_DONE)
        return fail(RecordNotFoundError, QStringLiteral("Record Not Found"));
    return failFromEngine();
}

ErrorCode TableManagerBase::getRowById(RecordId id, Row& out)
{
    if (!open_)
        return notOpen();
    Statement& s = db_.statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(selectList(), qualifiedName()));
    s.bind(1, id);
    const int rc = s.step();
    if (rc == SQLITE_ROW)
        out = readRow(s);
    s.reset();
    if (rc == SQLITE_ROW)
        return fail(NoError, {});
    if (rc == SQLITE_DONE)
        return fail(RecordNotFoundError, QStringLiteral("Record Not Found"));
    return failFromEngine();
}

std::vector<Row> TableManagerBase::readRows(int key, bool forward, const Row* after, int limit)
{
    std::vector<Row> rows;
    if (!open_) {
        notOpen();
        return rows;
    }
    QStringList expressions;
    if (key != storedOrder)
        for (const KeyComponent& c : layout_.keys.at(key).components)
            expressions << keyExpression(c);
    const bool fromStoredRow = after && after->id != 0;
    QStringList bounded = expressions;
    if (fromStoredRow || expressions.isEmpty())
        bounded << QStringLiteral("rowid");

    QString where;
    if (after) {
        const QString op = forward ? (fromStoredRow ? QStringLiteral(">") : QStringLiteral(">="))
                                   : (fromStoredRow ? QStringLiteral("<") : QStringLiteral("<="));
        QStringList marks;
        for (int i = 0; i < bounded.size(); ++i)
            marks << QStringLiteral("?");
        where = QStringLiteral(" WHERE (%1) %2 (%3)")
                    .arg(bounded.join(QLatin1String(", ")), op, marks.join(QLatin1String(", ")));
    }
    QStringList order = expressions;
    order << QStringLiteral("rowid");
    const QString direction = forward ? QString() : QStringLiteral(" DESC");
    Statement& s = db_.statement(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?")
                                     .arg(selectList(), qualifiedName(), where,
                                          order.join(direction + QLatin1String(", ")) + direction));
    int index = 1;
    if (after) {
        if (key != storedOrder)
            for (const KeyComponent& c : layout_.keys.at(key).components) {
                const FieldValue& v = after->values[c.field];
                if (const auto* text = std::get_if<QString>(&v))
                    s.bind(index++, *text);
                else
                    s.bind(index++, c.descending ? -std::get<qint64>(v) : std::get<qint64>(v));
            }
        if (fromStoredRow || key == storedOrder)
            s.bind(index++, after->id);
    }
    s.bind(index, static_cast<qint64>(limit));
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        rows.push_back(readRow(s));
    s.reset();
    if (rc != SQLITE_DONE)
        failFromEngine();
    return rows;
}

int TableManagerBase::duplicatedKey(const Row& row)
{
    for (size_t k = 0; k < layout_.keys.size(); ++k) {
        if (!layout_.keys[k].unique)
            continue;
        Row found;
        if (getRow(static_cast<int>(k), row, found) == NoError && found.id != row.id)
            return static_cast<int>(k);
    }
    return -1;
}

ErrorCode TableManagerBase::addRow(Row& row)
{
    if (!open_)
        return notOpen();
    QStringList columns, marks;
    for (const FieldLayout& f : layout_.fields) {
        columns << quoted(f.column);
        marks << QStringLiteral("?");
    }
    Statement& s = db_.statement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(qualifiedName(), columns.join(QLatin1String(", ")),
                                          marks.join(QLatin1String(", "))));
    bindValues(s, row, 1);
    const int rc = s.step();
    s.reset();
    if (rc != SQLITE_DONE)
        return failFromEngine();
    row.id = sqlite3_last_insert_rowid(db_.handle());
    return fail(NoError, {});
}

ErrorCode TableManagerBase::putRow(const Row& row)
{
    if (!open_)
        return notOpen();
    QStringList assignments;
    for (const FieldLayout& f : layout_.fields)
        assignments << quoted(f.column) + QStringLiteral(" = ?");
    Statement& s = db_.statement(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                     .arg(qualifiedName(), assignments.join(QLatin1String(", "))));
    bindValues(s, row, 1);
    s.bind(static_cast<int>(row.values.size()) + 1, row.id);
    const int rc = s.step();
    s.reset();
    if (rc != SQLITE_DONE)
        return failFromEngine();
    if (db_.changes() == 0)
        return fail(RecordNotFoundError, QStringLiteral("Record Not Found"));
    return fail(NoError, {});
}

ErrorCode TableManagerBase::removeRow(RecordId id)
{
    if (!open_)
        return notOpen();
    Statement& s =
        db_.statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedName()));
    s.bind(1, id);
    const int rc = s.step();
    s.reset();
    if (rc != SQLITE_DONE)
        return failFromEngine();
    if (db_.changes() == 0)
        return fail(RecordNotFoundError, QStringLiteral("Record Not Found"));
    return fail(NoError, {});
}

ErrorCode TableManagerBase::insertRow(Row& row)
{
    const ErrorCode code = addRow(row);
    if (code == DuplicateKeyError) {
        const int key = duplicatedKey(row);
        reportDuplicateKey(key >= 0 ? layout_.keys[key].description : QString());
    } else if (code != NoError) {
        reportInsertFailure(layout_.displayName, lastErrorText_);
    }
    return code;
}

ErrorCode TableManagerBase::changeRow(const Row& row)
{
    const ErrorCode code = putRow(row);
    if (code == DuplicateKeyError) {
        const int key = duplicatedKey(row);
        reportDuplicateKey(key >= 0 ? layout_.keys[key].description : QString());
        return fail(code, lastErrorText_);
    }
    if (code != NoError)
        reportChangeFailure(layout_.displayName, lastErrorText_);
    return code;
}

bool TableManagerBase::eraseRow(RecordId id)
{
    if (!confirmDelete())
        return false;
    if (removeRow(id) != NoError) {
        reportDeleteFailure(layout_.displayName, lastErrorText_);
        return false;
    }
    return true;
}

int TableManagerBase::replaceText(int field, const QString& from, const QString& to)
{
    if (!open_)
        return notOpen(), -1;
    const QString column = quoted(layout_.fields[field].column);
    Statement& s = db_.statement(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(qualifiedName(), column));
    s.bind(1, clipped(to));
    s.bind(2, clipped(from));
    const int rc = s.step();
    s.reset();
    if (rc != SQLITE_DONE)
        return failFromEngine(), -1;
    return db_.changes();
}

int TableManagerBase::removeMatching(int field, const QString& value)
{
    if (!open_)
        return notOpen(), -1;
    Statement& s = db_.statement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                     .arg(qualifiedName(), quoted(layout_.fields[field].column)));
    s.bind(1, clipped(value));
    const int rc = s.step();
    s.reset();
    if (rc != SQLITE_DONE)
        return failFromEngine(), -1;
    return db_.changes();
}

} // namespace corvalle
