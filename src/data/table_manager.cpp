/*
 * Runs SQLite tables from a description of their fields and keys, so that one set of methods
 * creates, upgrades, reads and changes rows for differing layouts. Opening attaches the table's
 * file, compares the stored structure with the layout and mends the differences in one
 * transaction; the row methods work only after that. Reads turn an order into terms, the terms
 * into conditions and an ORDER BY, and then hand rows to a callback or collect ids. Outcomes are
 * recorded through fail(), on which the last error and the once-only read message depend. Damage
 * found in a file is marked on the shared Database, after which writes to that file are refused.
 */
#include "data/table_manager.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include <QStringList>

#include "data/address_key.h"
#include "data/deferred_keys.h"
#include "data/messages.h"
#include "data/new_file_lock.h"
#include "data/ordered_blocks.h"
#include "data/sql_filter.h"

namespace corvalle {
namespace {

// Keeps a name that is also an SQL keyword usable as an identifier. Nothing inside the name is
// escaped, so the names in a layout must hold no double quote.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Key `URL:K_Location` of table `Locations` becomes "Locations_URL_K_Location", quotes included.
// The table's name is part of it because indexes share one set of names within a file.
QString indexName(const TableLayout& layout, const KeyLayout& key)
{
    QString name = key.label;
    name.replace(QLatin1Char(':'), QLatin1Char('_'));
    return quoted(layout.table + QLatin1Char('_') + name);
}

// Each attached file has its own table of this name, with one row for each table name and the
// structure version last written for it.
const QString versionTable = QStringLiteral("TableVersions");

} // namespace

TableManagerBase::TableManagerBase(Database& db, TableLayout layout)
    : db_(db)
    , layout_(std::move(layout))
{
}

QString TableManagerBase::qualifiedName() const
{
    // The alias picks the attached file, so tables of the same name in two files stay apart.
    return layout_.file.alias + QLatin1Char('.') + quoted(layout_.table);
}

QString TableManagerBase::selectList() const
{
    // The rowid comes first, so field i of the layout is result column i + 1. readRow counts on
    // this order.
    QStringList columns{QStringLiteral("rowid")};
    for (const FieldLayout& f : layout_.fields)
        columns << quoted(f.column);
    return columns.join(QLatin1String(", "));
}

QString TableManagerBase::keyExpression(const KeyComponent& c) const
{
    // The same text goes into CREATE INDEX and into the comparison with the stored index, so a
    // change of its form makes existing indexes look outdated.
    const QString column = quoted(layout_.fields[c.field].column);
    return c.descending ? column + QStringLiteral(" DESC") : column;
}

const TableManagerBase::RowSql& TableManagerBase::rowSql()
{
    // The statements are put together at the first use and kept for the life of the manager, so
    // the layout must stay as it was from then on.
    if (rowSql_)
        return *rowSql_;
    RowSql sql;
    QStringList columns, marks, assignments;
    for (const FieldLayout& f : layout_.fields) {
        columns << quoted(f.column);
        marks << QStringLiteral("?");
        assignments << quoted(f.column) + QStringLiteral(" = ?");
    }
    sql.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(qualifiedName(), columns.join(QLatin1String(", ")),
                          marks.join(QLatin1String(", ")));
    // The rowid is the last parameter, after one for each field: with five fields it is number 6.
    // updateStoredRow binds in that order.
    sql.update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                     .arg(qualifiedName(), assignments.join(QLatin1String(", ")));
    sql.getById =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(selectList(), qualifiedName());
    // One statement for each key, in the order of the layout's keys, so that getRow can use the
    // key's number for both lists.
    for (const KeyLayout& k : layout_.keys) {
        QStringList conditions;
        for (const KeyComponent& c : k.components)
            conditions << quoted(layout_.fields[c.field].column) + QStringLiteral(" = ?");
        // Several rows may share the values of a key that is not unique; the lowest rowid is
        // taken, so that repeated calls give the same row.
        sql.getByKey << QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 1")
                            .arg(selectList(), qualifiedName(),
                                 conditions.join(QLatin1String(" AND ")));
    }
    return *(rowSql_ = std::move(sql));
}

// Hands the code back so that callers can record an outcome and return it in one statement.
// Recording a success also arms the read message again: after a good read, the next failure is
// shown anew.
ErrorCode TableManagerBase::fail(ErrorCode code, const QString& text)
{
    lastError_ = code;
    lastErrorText_ = text;
    if (code == NoError)
        readFailureShown_ = false;
    return code;
}

ErrorCode TableManagerBase::failFromEngine()
{
    // Taken before the other calls on the connection, since these may replace the engine's last
    // error.
    const int rc = db_.lastErrorCode();
    // An open file that stops decrypting or reading well is damaged, whatever the engine calls
    // it, unless another process has re-keyed the main file under this one.
    if ((rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) && layout_.file.alias == urlDataFile.alias &&
        !db_.keyStillMatches())
        return fail(FileSystemError, keyChangedText());
    if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) {
        // The mark belongs to the file, not to this manager: the other tables stored in it refuse
        // writes from now on too.
        db_.markDamaged(layout_.file.alias);
        return fail(FileSystemError, damagedFileText());
    }
    // Any broken constraint counts as a duplicate key, and a file that cannot be opened or written
    // as denied access. Everything else, a busy file or a full disk included, becomes a file
    // system error with the engine's own text.
    const ErrorCode code = (rc == SQLITE_CONSTRAINT) ? DuplicateKeyError
                           : (rc == SQLITE_READONLY || rc == SQLITE_PERM || rc == SQLITE_CANTOPEN)
                               ? AccessDeniedError
                               : FileSystemError;
    return fail(code, db_.lastErrorText());
}

// For reads whose failure the user should hear of. Methods that leave the message to their caller
// use failFromEngine instead.
ErrorCode TableManagerBase::failRead()
{
    const ErrorCode code = failFromEngine();
    showReadFailure();
    return code;
}

void TableManagerBase::showReadFailure()
{
    // A list that repaints would otherwise raise the same message for each read. The flag falls
    // when fail() records a success.
    if (!readFailureShown_) {
        readFailureShown_ = true;
        reportReadFailure(layout_.displayName, lastErrorText_);
    }
}

bool TableManagerBase::refusedAsDamaged()
{
    // Also records the error, so a caller that gets true can return lastError_ as it stands.
    if (!db_.isDamaged(layout_.file.alias))
        return false;
    fail(FileSystemError, damagedFileText());
    return true;
}

ErrorCode TableManagerBase::notOpen()
{
    return fail(FileNotOpenError, QStringLiteral("File Not Open"));
}

ErrorCode TableManagerBase::open()
{
    // The same work as openQuietly, with a message to the user on failure.
    QString errorText;
    const ErrorCode code = openQuietly(&errorText);
    if (code != NoError)
        reportFileAccess(layout_.displayName, errorText);
    return code;
}

ErrorCode TableManagerBase::openQuietly(QString* errorText)
{
    // Comes before the test for an open table, so that a manager opened earlier also stops once
    // its file is marked damaged.
    if (refusedAsDamaged()) {
        if (errorText)
            *errorText = lastErrorText_;
        return lastError_;
    }
    // A second open costs nothing while the file is attached. If the file has been detached
    // meanwhile, open_ alone does not count and the whole opening runs again.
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
    // Called with open_ already set, so that an override can use the table's own methods. The
    // success recorded next replaces whatever outcome those calls leave. The early return above
    // and openExisting do not come through here.
    opened();
    return fail(NoError, {});
}

// Opens the table only if it is stored just as the layout says, and changes nothing in the file.
ErrorCode TableManagerBase::openExisting(QString* errorText)
{
    if (open_ && db_.isAttached(layout_.file.alias))
        return fail(NoError, {});
    // An empty file would be set up by the attach.
    const QString missing = QStringLiteral("It does not hold the table %1").arg(layout_.table);
    if (isMissingOrEmpty(layout_.file.fileName)) {
        if (errorText)
            *errorText = missing;
        return fail(FileNotFoundError, missing);
    }
    // Other managers may be working on the same file through this connection, so a failed open
    // detaches it only if this call attached it.
    const bool wasAttached = db_.isAttached(layout_.file.alias);
    QString text;
    bool differs = false;
    ErrorCode code = db_.attach(layout_.file, &text);
    if (code == NoError)
        code = matchStructure(false, &differs, &text);
    if (code == NoError && differs) {
        // Any difference is enough: an index that is missing or an older version is treated like a
        // missing table, because mending it would mean writing.
        code = FileNotFoundError;
        text = missing;
    }
    if (code != NoError) {
        if (!wasAttached)
            db_.detach(layout_.file.alias);
        if (errorText)
            *errorText = text;
        return fail(code, text);
    }
    open_ = true;
    return fail(NoError, {});
}

// Looks first without a lock, and only if something differs takes the write lock and looks again,
// mending on the way. All changes are committed together or rolled back together, so a failed
// upgrade leaves the old structure.
ErrorCode TableManagerBase::createOrUpgrade(QString* errorText)
{
    // The usual open finds the structure as it should be and writes nothing (a file that
    // cannot be written still opens).
    bool differs = false;
    ErrorCode code = matchStructure(false, &differs, errorText);
    if (code != NoError || !differs)
        return code;
    // Another process may be making the same change just now: the structure is looked at
    // again and changed under the write lock.
    if (!db_.begin()) {
        // The lock could not be had, so nothing has been changed and there is nothing to roll
        // back.
        if (errorText)
            *errorText = db_.lastErrorText();
        return FileSystemError;
    }
    // An index built over a large table sorts its keys on top of the main file's page cache:
    // the change runs with a smaller one. Where temporary files stay in memory the keys are
    // sorted in runs of the cache's size, on a few threads, and the runs merged: one list of
    // a million keys sorted at once misses the processor's caches at nearly every step.
    qint64 cacheSize = 0;
    // Read so that it can be put back afterwards. If the read fails the value stays 0, and the
    // restoring step is skipped.
    if (auto cache = db_.statement(QStringLiteral("PRAGMA main.cache_size"));
        cache->isValid() && cache->step() == SQLITE_ROW)
        cacheSize = cache->integer(0);
    // A negative cache_size is counted in KiB, a positive one in pages: this is 4 MiB whatever the
    // page size.
    db_.execute(QStringLiteral("PRAGMA main.cache_size = -4096"));
    db_.releaseMemory();
    const bool inRuns = db_.temporaryFilesInMemory() &&
                        db_.execute(QStringLiteral("PRAGMA temp_store = FILE; PRAGMA threads = 2"));
    // If another process mended the structure between the two looks, this pass finds nothing to do
    // and the commit below is an empty one.
    code = matchStructure(true, &differs, errorText);
    // The connection's settings are put back whether or not the change worked, as they would
    // otherwise hold for all its later work.
    if (inRuns)
        db_.execute(QStringLiteral("PRAGMA temp_store = DEFAULT; PRAGMA threads = 0"));
    if (cacheSize != 0)
        db_.execute(QStringLiteral("PRAGMA main.cache_size = %1").arg(cacheSize));
    if (code == NoError && db_.commit())
        return NoError;
    if (code == NoError && errorText)
        *errorText = db_.lastErrorText();
    db_.rollback();
    // A code that is still NoError here means that the commit itself failed, which must not be
    // reported as success.
    return code == NoError ? FileSystemError : code;
}

// Walks through the version table, the columns, the collations, the indexes and the version number
// in that order, since each step needs the ones before it. With `apply` false it writes nothing:
// it sets `differs` at the first difference and returns NoError. With `apply` true the caller must
// hold a transaction, because the changes are several statements.
ErrorCode TableManagerBase::matchStructure(bool apply, bool* differs, QString* errorText)
{
    const QString schema = layout_.file.alias;
    const QString versions = schema + QLatin1Char('.') + versionTable;
    // A look at the stored structure that fails stops the open before anything is written.
    auto readFailed = [&] {
        failFromEngine();
        if (errorText)
            *errorText = lastErrorText_;
        return lastError_;
    };
    // A look only ends at the first difference; otherwise the difference is mended.
    auto change = [&](const QString& sql) {
        *differs = true;
        // False has two meanings: the first difference of a mere look, or a change that failed.
        // stopped() tells them apart by `apply`, so each caller leaves with `return stopped()`.
        return apply && db_.execute(sql, errorText);
    };
    auto stopped = [&] { return apply ? FileSystemError : NoError; };
    // Column 1 of table_info is the column's name. The names are put in lower case because SQLite
    // ignores their case. A table that does not exist gives no rows and no error, so an empty list
    // means that it is missing.
    auto columnsOf = [&](const QString& table, QStringList* columns) {
        auto info =
            db_.statement(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoted(table)));
        int rc;
        while ((rc = info->step()) == SQLITE_ROW)
            *columns << info->text(1).toLower();
        // A loop that ends with anything but SQLITE_DONE was cut short, and its list must not be
        // taken for the whole set of columns.
        return rc == SQLITE_DONE;
    };

    // The structure pragmas read the connection's copy of the schema; a read of the schema
    // table brings it up to what another process may have committed.
    if (!db_.execute(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(schema)))
        return readFailed();
    QStringList versionColumns;
    if (!columnsOf(versionTable, &versionColumns))
        return readFailed();
    if (versionColumns.isEmpty() &&
        !change(QStringLiteral("CREATE TABLE %1 (TableName TEXT PRIMARY KEY COLLATE CVNOCASE, "
                               "Version INTEGER NOT NULL)")
                    .arg(versions)))
        return stopped();

    // Columns a stored table of an older structure lacks are added with their defaults.
    QStringList existing;
    if (!columnsOf(layout_.table, &existing))
        return readFailed();
    const bool created = existing.isEmpty();
    QStringList definitions;
    for (const FieldLayout& f : layout_.fields) {
        // SQLite adds a NOT NULL column to an existing table only if it has a default that is not
        // null, so both kinds of field carry one.
        const QString definition =
            quoted(f.column) +
            (f.type == FieldType::Text
                 ? QStringLiteral(" TEXT NOT NULL DEFAULT '' COLLATE ") + f.collation
                 : QStringLiteral(" INTEGER NOT NULL DEFAULT 0"));
        // Collected for an existing table as well: the check of the collations and the moving
        // table below need the full list.
        definitions << definition;
        if (!created && !existing.contains(f.column.toLower()) &&
            !change(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualifiedName(), definition)))
            return stopped();
    }
    if (created && !change(QStringLiteral("CREATE TABLE %1 (%2)")
                               .arg(qualifiedName(), definitions.join(QLatin1String(", ")))))
        return stopped();
    if (!created) {
        // A column that compares otherwise than the layout says (an older structure) takes a
        // new table: the engine changes no column in place. The rows move with their ids, in
        // the open's transaction, and the keys are built again below.
        auto table = db_.statement(
            QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?")
                .arg(schema));
        // The structure is read after the missing columns were added, so their definitions are
        // already part of the stored text.
        table->bind(1, layout_.table);
        if (table->step() != SQLITE_ROW)
            return readFailed();
        const QString stored = table->text(0);
        // Ends the read, since SQLite refuses to drop a table while a statement on it is
        // unfinished.
        table->reset();
        // Only a column that compares otherwise than every text did before is looked for, so
        // that a table written with other spellings of the same structure stays as it is.
        bool outdated = false;
        // A field with the collation CVADDRESS is looked for by its whole definition, such as `"X"
        // TEXT NOT NULL DEFAULT '' COLLATE CVADDRESS`. Fields with the default collation are
        // passed over.
        for (size_t i = 0; i < layout_.fields.size(); ++i)
            outdated = outdated || (layout_.fields[i].collation != FieldLayout().collation &&
                                    !stored.contains(definitions[int(i)], Qt::CaseInsensitive));
        const QString moving = quoted(layout_.table + QStringLiteral("_moving"));
        QStringList columns;
        for (const FieldLayout& f : layout_.fields)
            columns << quoted(f.column);
        const QString list = columns.join(QLatin1String(", "));
        // Every column of the layout can be named in the SELECT because the missing ones were
        // added above. Dropping the old table takes its indexes with it, so the loop over the keys
        // finds them missing. A stored column that the layout does not name is not carried over.
        if (outdated &&
            !change(QStringLiteral("CREATE TABLE %1.%2 (%3); "
                                   "INSERT INTO %1.%2 (rowid, %4) SELECT rowid, %4 FROM %5; "
                                   "DROP TABLE %5; ALTER TABLE %1.%2 RENAME TO %6")
                        .arg(schema, moving, definitions.join(QLatin1String(", ")), list,
                             qualifiedName(), quoted(layout_.table))))
            return stopped();
    }

    // Indexes left out by another process's large batch are built by that process.
    std::optional<bool> deferredElsewhere;
    // Unique keys are not excused, because they guard the data as well as speeding up reads. The
    // question is put at most once per pass, and only when an index is in fact missing, as its
    // answer holds for the whole file.
    auto leftOutElsewhere = [&](const KeyLayout& key) {
        if (key.unique)
            return false;
        if (!deferredElsewhere)
            deferredElsewhere = keysDeferredElsewhere(filePath());
        return *deferredElsewhere;
    };
    for (const KeyLayout& key : layout_.keys) {
        QStringList parts;
        for (const KeyComponent& c : key.components)
            parts << keyExpression(c);
        // For a key of X and a descending Y this is `("X", "Y" DESC)`, the very end of the CREATE
        // INDEX statement below.
        const QString columns =
            QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
        // An index stored in an older form is built again.
        const QString name = indexName(layout_, key);
        auto stored = db_.statement(
            QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'index' AND name = ?")
                .arg(schema));
        // The schema table holds the bare name, so the quotes put on by indexName are cut off
        // again.
        stored->bind(1, name.mid(1, name.size() - 2));
        const int rc = stored->step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return readFailed();
        const bool missing = rc == SQLITE_DONE && !leftOutElsewhere(key);
        // SQLite keeps the text of the CREATE INDEX statement, so its end shows the columns and
        // directions the index was built with. Only that end is compared.
        const bool outdated = rc == SQLITE_ROW && !stored->text(0).endsWith(columns);
        // As with the table above, the read has to be finished before the index can be dropped.
        stored->reset();
        if (outdated && !change(QStringLiteral("DROP INDEX %1.%2").arg(schema, name)))
            return stopped();
        // The schema stands before the index name and the table goes without one, as SQLite's
        // syntax asks. A unique index cannot be built over rows that already share a key; the
        // change then fails and the caller rolls back.
        if ((missing || outdated) &&
            !change(QStringLiteral("CREATE %1INDEX %2.%3 ON %4 %5")
                        .arg(key.unique ? QStringLiteral("UNIQUE ") : QString(), schema, name,
                             quoted(layout_.table), columns)))
            return stopped();
    }

    auto stored =
        db_.statement(QStringLiteral("SELECT Version FROM %1 WHERE TableName = ?").arg(versions));
    stored->bind(1, layout_.table);
    const int rc = stored->step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return readFailed();
    // A table without a version row counts as -1, so that a layout of version 0 gets its row
    // written too.
    const qint64 version = rc == SQLITE_ROW ? stored->integer(0) : -1;
    stored->reset();
    // Written last, so the number stands only for a structure that is complete. A stored version
    // above the layout's is left alone.
    if (version < layout_.version) {
        *differs = true;
        if (!apply)
            return NoError;
        // TableName is the primary key, so REPLACE overwrites the older version's row instead of
        // adding a second one.
        auto write = db_.statement(
            QStringLiteral("INSERT OR REPLACE INTO %1 (TableName, Version) VALUES (?, ?)")
                .arg(versions));
        write->bind(1, layout_.table);
        write->bind(2, static_cast<qint64>(layout_.version));
        if (write->step() != SQLITE_DONE) {
            if (errorText)
                *errorText = db_.lastErrorText();
            return FileSystemError;
        }
    }
    return NoError;
}

QString TableManagerBase::filePath() const
{
    return db_.pathOf(layout_.file.fileName);
}

// Takes positions in the layout's keys and drops their indexes in one transaction, all or none.
// Unique keys in the list are passed over, since without their index duplicates could be stored.
bool TableManagerBase::dropKeys(const std::vector<int>& keys)
{
    if (!open_)
        return notOpen(), false;
    if (!db_.begin())
        return failFromEngine(), false;
    for (const int k : keys) {
        const KeyLayout& key = layout_.keys.at(static_cast<size_t>(k));
        if (!key.unique && !db_.execute(QStringLiteral("DROP INDEX IF EXISTS %1.%2")
                                            .arg(layout_.file.alias, indexName(layout_, key)))) {
            // Recorded before the rollback, which would replace the engine's last error.
            failFromEngine();
            db_.rollback();
            return false;
        }
    }
    if (db_.commit())
        return true;
    failFromEngine();
    db_.rollback();
    return false;
}

// Runs the same comparison as an open: an index that was dropped shows up as a difference and is
// built again. Indexes that are still there are not rebuilt.
bool TableManagerBase::buildMissingKeys()
{
    if (!open_)
        return notOpen(), false;
    QString text;
    const ErrorCode code = createOrUpgrade(&text);
    if (code != NoError)
        return fail(code, text), false;
    return true;
}

void TableManagerBase::close()
{
    // Only this manager is closed. The file stays attached, as other tables may be using it.
    open_ = false;
}

qint64 TableManagerBase::records()
{
    // The comma records the error first and then gives the method's own failure value. The same
    // form is used throughout for results that are not an ErrorCode.
    if (!open_)
        return notOpen(), -1;
    auto s = db_.statement(QStringLiteral("SELECT count(*) FROM %1").arg(qualifiedName()));
    if (!s->isValid() || s->step() != SQLITE_ROW)
        return failRead(), -1;
    fail(NoError, {});
    return s->integer(0);
}

// Binds the values in the order of the layout's fields, from parameter `first` on. The row must
// hold one value for each field, or the parameters after them shift.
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

// Fits only a statement that selects selectList(). The type is taken from the layout, not from
// what is stored, so each value has the kind its field promises.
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

// `out` is touched only when a row was found. No message is shown: a missing record is an ordinary
// answer here, and callers decide what to do with an error.
ErrorCode TableManagerBase::readOneRow(Statement& s, Row& out)
{
    const int rc = s.step();
    if (rc == SQLITE_ROW) {
        out = readRow(s);
        return fail(NoError, {});
    }
    if (rc == SQLITE_DONE)
        return fail(RecordNotFoundError, QStringLiteral("Record Not Found"));
    return failFromEngine();
}

// Only the key's fields of `probe` are read, but they are looked up by field number, so its values
// must stand at their usual places. Texts match under the column's collation, so a key that is
// blind to case finds other spellings.
ErrorCode TableManagerBase::getRow(int key, const Row& probe, Row& out)
{
    if (!open_)
        return notOpen();
    const KeyLayout& k = layout_.keys.at(key);
    auto s = db_.statement(rowSql().getByKey.at(key));
    int index = 1;
    for (const KeyComponent& c : k.components) {
        const FieldValue& v = probe.values[c.field];
        if (const auto* text = std::get_if<QString>(&v))
            s->bind(index++, *text);
        else
            s->bind(index++, std::get<qint64>(v));
    }
    return readOneRow(*s, out);
}

ErrorCode TableManagerBase::getRowById(RecordId id, Row& out)
{
    if (!open_)
        return notOpen();
    auto s = db_.statement(rowSql().getById);
    s->bind(1, id);
    return readOneRow(*s, out);
}

// A term as the SQL reads it; the stored order is the last term of every order, in the
// direction of the one before it, so that an index (which ends in the stored order) serves it.
struct TableManagerBase::SqlTerm {
    QString expression;
    bool descending = false;
    int field = -1; // -1: the stored order
};

std::vector<TableManagerBase::SqlTerm> TableManagerBase::sqlTerms(const ReadOrder& order,
                                                                  bool withRowId) const
{
    // Terms marked fixed are left out of the SQL, in the ORDER BY as well as in the conditions for
    // a position. A term that keeps case overrides the column's collation with BINARY.
    std::vector<SqlTerm> terms;
    for (const OrderTerm& t : order)
        if (!t.fixed)
            terms.push_back({quoted(layout_.fields[t.field].column) +
                                 (t.keepCase ? QStringLiteral(" COLLATE BINARY") : QString()),
                             t.descending, t.field});
    // With the rowid at the end no two rows are equal in the order, so a position names exactly
    // one place. Leaving it out suits a probe that has key values but no id.
    if (withRowId)
        terms.push_back({QStringLiteral("rowid"), !terms.empty() && terms.back().descending});
    return terms;
}

QString TableManagerBase::orderClause(const std::vector<SqlTerm>& terms, size_t first,
                                      bool forward) const
{
    QStringList parts;
    // DESC is written when a term descends in a forward read or ascends in a backward one. Terms X
    // and descending Y read backward give `X DESC, Y`, the exact reverse of the forward order.
    for (size_t i = first; i < terms.size(); ++i)
        parts << terms[i].expression +
                     (terms[i].descending == forward ? QStringLiteral(" DESC") : QString());
    return parts.join(QLatin1String(", "));
}

namespace {

// Moves the index on, so that successive calls fill successive parameters.
void bindValue(Statement& s, int& index, const FieldValue& v)
{
    if (const auto* text = std::get_if<QString>(&v))
        s.bind(index++, *text);
    else
        s.bind(index++, std::get<qint64>(v));
}

QString whereClause(const SqlFilter* filter, const QString& condition)
{
    QStringList parts;
    // The brackets keep an OR within the filter from splitting the condition that follows it. The
    // filter comes first, so its parameters must be bound before those of the condition.
    if (filter && !filter->isEmpty())
        parts << QLatin1Char('(') + filter->condition + QLatin1Char(')');
    if (!condition.isEmpty())
        parts << condition;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(" AND ");
}

QList<FieldValue> filterParams(const SqlFilter* filter)
{
    // Has to leave out the same filters as whereClause does, or the parameters would not match the
    // question marks.
    return filter && !filter->isEmpty() ? filter->params : QList<FieldValue>();
}

} // namespace

// One condition per term: the terms before it equal to the position, the term itself beyond
// it. Each is served by an index range, where the engine does not seek an index by a
// row-value comparison.
struct TableManagerBase::Branch {
    QString condition;
    QList<FieldValue> params;
    size_t first = 0; // the term beyond the position: the branch reads in the terms from here
};

// With terms X and rowid, a position at X = 5, id 7, read forward, gives first `X = 5 AND rowid >
// 7`, then `X > 5`. The deepest level comes first because its rows lie nearest the position, so
// reading the branches in turn keeps the order. They share no row, which lets rowsBefore add up
// their counts.
std::vector<TableManagerBase::Branch>
TableManagerBase::branchesBeyond(const std::vector<SqlTerm>& terms, const Row& at, bool forward,
                                 bool inclusive) const
{
    std::vector<Branch> branches;
    for (size_t level = terms.size(); level-- > 0;) {
        Branch b;
        b.first = level;
        QStringList parts;
        for (size_t i = 0; i <= level; ++i) {
            const SqlTerm& t = terms[i];
            QString op = QStringLiteral("=");
            if (i == level) {
                // Forward on an ascending term looks for greater values, forward on a descending
                // one for smaller, and backward swaps the two.
                op = (t.descending != forward) ? QStringLiteral(">") : QStringLiteral("<");
                // Only the deepest branch may include the position itself. On a higher level the
                // equality would bring in rows that a deeper branch covers already.
                if (inclusive && level == terms.size() - 1)
                    op += QLatin1Char('=');
            }
            parts << QStringLiteral("%1 %2 ?").arg(t.expression, op);
            // The rowid term has no field number and takes its value from the row's id.
            b.params << (t.field < 0 ? FieldValue(at.id) : at.values[t.field]);
        }
        b.condition = parts.join(QLatin1String(" AND "));
        branches.push_back(std::move(b));
    }
    return branches;
}

// Gives the number of rows handed to `each`, or -1. On a failure midway the rows read so far have
// already been handed over, so a caller that collects them must throw them away.
int TableManagerBase::readRange(const QString& where, const QString& orderBy,
                                const QList<FieldValue>& params, int limit, qint64 offset,
                                const RowSink& each)
{
    auto s = db_.statement(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ? OFFSET ?")
                               .arg(selectList(), qualifiedName(), where, orderBy));
    if (!s->isValid())
        return failRead(), -1;
    int index = 1;
    for (const FieldValue& v : params)
        bindValue(*s, index, v);
    // Bound after the values of the filter and the position, in the order in which the statement
    // has them.
    s->bind(index++, static_cast<qint64>(limit));
    s->bind(index, offset);
    int rc;
    int read = 0;
    while ((rc = s->step()) == SQLITE_ROW) {
        each(*s);
        ++read;
    }
    if (rc != SQLITE_DONE)
        return failRead(), -1;
    fail(NoError, {});
    return read;
}

bool TableManagerBase::readRows(int key, bool forward, const Row* after, int limit,
                                const RowSink& each)
{
    // The stored order has no terms of its own; the rowid added by sqlTerms is then the whole
    // order.
    return readRows(key == storedOrder ? ReadOrder() : keyOrder(key), nullptr, after, forward,
                    limit, each);
}

bool TableManagerBase::readRows(const ReadOrder& order, const SqlFilter* filter, const Row* after,
                                bool forward, int limit, const RowSink& each)
{
    if (!open_)
        return notOpen(), false;
    const std::vector<SqlTerm> terms = sqlTerms(order, true);
    // An id of 0 with no order to hold key values names no place, so it reads from the start like
    // a missing position.
    if (!after || (after->id == 0 && order.empty()))
        return readRange(whereClause(filter, {}), orderClause(terms, 0, forward),
                         filterParams(filter), limit, 0, each) >= 0;

    // A position of key values only (no id) starts at the first row that has them.
    const bool probe = after->id == 0;
    int read = 0;
    // For a probe the rowid is left out of the conditions but stays in the ORDER BY. `b.first`
    // fits both lists, because the rowid can only be the last term.
    for (const Branch& b : branchesBeyond(sqlTerms(order, !probe), *after, forward, probe)) {
        // Each branch is asked only for what the earlier ones left open: with a limit of 20 and 6
        // rows from the first, the second reads at most 14.
        const int more =
            readRange(whereClause(filter, b.condition), orderClause(terms, b.first, forward),
                      filterParams(filter) + b.params, limit - read, 0, each);
        if (more < 0)
            return false;
        read += more;
        if (read >= limit)
            break;
    }
    return true;
}

// Reads by row number, not from a position. SQLite steps over the skipped rows one by one, so the
// cost grows with `offset`; readRows from a known row avoids this.
bool TableManagerBase::readRowsAt(const ReadOrder& order, const SqlFilter* filter, qint64 offset,
                                  int limit, const RowSink& each)
{
    if (!open_)
        return notOpen(), false;
    return readRange(whereClause(filter, {}), orderClause(sqlTerms(order, true), 0, true),
                     filterParams(filter), limit, offset, each) >= 0;
}

qint64 TableManagerBase::countWhere(const SqlFilter* filter, const QString& condition,
                                    const QList<FieldValue>& params)
{
    auto s = db_.statement(QStringLiteral("SELECT count(*) FROM %1%2")
                               .arg(qualifiedName(), whereClause(filter, condition)));
    if (!s->isValid())
        return failRead(), -1;
    int index = 1;
    // Filter values first, then those of the condition, as whereClause puts them.
    for (const FieldValue& v : filterParams(filter) + params)
        bindValue(*s, index, v);
    if (s->step() != SQLITE_ROW)
        return failRead(), -1;
    fail(NoError, {});
    return s->integer(0);
}

// Gives the zero-based row number of `at` in the order. With X values 1, 2, 2, 3, the second row
// of value 2 gives 2 when its id is known; with id 0 the result is 1, the place where the rows of
// value 2 begin.
qint64 TableManagerBase::rowsBefore(const ReadOrder& order, const SqlFilter* filter, const Row& at)
{
    if (!open_)
        return notOpen(), -1;
    qint64 total = 0;
    for (const Branch& b : branchesBeyond(sqlTerms(order, at.id != 0), at, false, false)) {
        const qint64 n = countWhere(filter, b.condition, b.params);
        if (n < 0)
            return -1;
        total += n;
    }
    return total;
}

qint64 TableManagerBase::count(const SqlFilter* filter)
{
    if (!open_)
        return notOpen(), -1;
    return countWhere(filter, {}, {});
}

// An empty list may mean no rows or a failure; lastError() tells which.
std::vector<RecordId> TableManagerBase::readIds(const ReadOrder& order, const SqlFilter* filter)
{
    std::vector<RecordId> ids;
    if (!open_)
        return notOpen(), ids;
    auto s = db_.statement(QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3")
                               .arg(qualifiedName(), whereClause(filter, {}),
                                    orderClause(sqlTerms(order, true), 0, true)));
    if (!s->isValid())
        return failRead(), ids;
    int index = 1;
    for (const FieldValue& v : filterParams(filter))
        bindValue(*s, index, v);
    int rc;
    while ((rc = s->step()) == SQLITE_ROW)
        ids.push_back(s->integer(0));
    // A partial list is not handed out, as it would look like a shorter but complete one.
    if (rc != SQLITE_DONE)
        return failRead(), std::vector<RecordId>();
    fail(NoError, {});
    return ids;
}

// Hands out rows in the order of `ids`. An id whose row is gone, or no longer passes the filter,
// is skipped without an error, so fewer than `count` rows may arrive. The caller must have no
// transaction open on this connection, since SQLite does not nest BEGIN.
bool TableManagerBase::readRowsOfIds(const RecordId* ids, size_t count, const SqlFilter* filter,
                                     const RowSink& each)
{
    if (!open_)
        return notOpen(), false;
    auto s = db_.statement(
        QStringLiteral("SELECT %1 FROM %2%3")
            .arg(selectList(), qualifiedName(), whereClause(filter, QStringLiteral("rowid = ?"))));
    if (!s->isValid())
        return failFromEngine(), false;
    // One read transaction for the whole block, not one for each row.
    if (!db_.execute(QStringLiteral("BEGIN")))
        return failFromEngine(), false;
    const QList<FieldValue> params = filterParams(filter);
    bool read = true;
    for (size_t i = 0; read && i < count; ++i) {
        // One statement serves all ids; it must be reset before it takes new values.
        s->reset();
        int index = 1;
        for (const FieldValue& v : params)
            bindValue(*s, index, v);
        s->bind(index, ids[i]);
        const int rc = s->step();
        if (rc == SQLITE_ROW)
            each(*s);
        read = rc == SQLITE_ROW || rc == SQLITE_DONE;
    }
    // Recorded before the reset and the COMMIT, which would replace the engine's last error.
    if (!read)
        failFromEngine();
    // An unfinished SELECT would hold the read transaction open beyond the COMMIT.
    s->reset();
    db_.execute(QStringLiteral("COMMIT"));
    return read && fail(NoError, {}) == NoError;
}

namespace {

// The page cache of each connection of a parallel read: its rows come in no order of the
// file, so a cache finds few of them, and the connections together hold no more than the
// caller's own.
constexpr int readerCacheKiB = 2048;
// Four caches of 2048 KiB make 8 MiB for a whole parallel read.
constexpr int parallelReaders = 4;

// A connection of a parallel read's own, with the tables it reads opened as stored: nothing
// is written to the files.
struct ReaderConnection {
    ReaderConnection(const Database& like, const TableLayout& layout)
        : db(like.folder(), like.key())
        , table(db, layout)
    {
    }
    // Stops at the first table that cannot be opened as it is stored, leaving its text in `error`.
    // The cache is set last, once the files are known to be usable.
    ErrorCode open(const std::vector<TableLayout>& alsoOpen, QString* error)
    {
        ErrorCode code = table.openExisting(error);
        for (const TableLayout& other : alsoOpen) {
            if (code != NoError)
                return code;
            others.push_back(std::make_unique<TableManagerBase>(db, other));
            code = others.back()->openExisting(error);
        }
        if (code == NoError)
            db.execute(QStringLiteral("PRAGMA main.cache_size = -%1").arg(readerCacheKiB));
        return code;
    }
    // Declared before the tables, which keep a reference to it: it is built first and destroyed
    // last.
    Database db;
    TableManagerBase table;
    std::vector<std::unique_ptr<TableManagerBase>> others;
};

} // namespace

// Does the work of readIds on a connection of its own, opened for this one call. That connection
// sees only what has been committed, so changes still pending in this one's transaction are
// missing from the list.
bool TableManagerBase::readIdsAside(const ReadOrder& order, const SqlFilter* filter,
                                    std::vector<RecordId>& ids)
{
    if (!open_)
        return notOpen(), false;
    ReaderConnection reader(db_, layout_);
    QString error;
    if (reader.open({}, &error) != NoError) {
        fail(FileSystemError, error);
        showReadFailure();
        return false;
    }
    ids = reader.table.readIds(order, filter);
    if (reader.table.lastError() == NoError)
        return fail(NoError, {}), true;
    // The reader goes away with this call, so its error is copied to this manager, where the
    // caller will ask for it.
    fail(reader.table.lastError(), reader.table.lastErrorText());
    readFailureShown_ = true; // the reader has shown it
    return false;
}

bool TableManagerBase::readBlocksInParallel(const std::vector<TableLayout>& alsoOpen, size_t blocks,
                                            size_t window, const BlockRead& read,
                                            const std::function<bool(size_t block)>& take)
{
    if (!open_)
        return notOpen(), false;
    // This connection reads nothing meanwhile.
    db_.releaseMemory();
    // Makes one worker's connection together with the function that uses it. An open that fails
    // gives an empty function, and its reason goes back through `error`.
    const auto start = [&](QString* error) -> BlockWork {
        auto reader = std::make_shared<ReaderConnection>(db_, layout_);
        if (reader->open(alsoOpen, error) != NoError)
            return {};
        // The shared pointer keeps the connection alive as long as any copy of the function
        // exists. `read` is held by reference, so it must outlive the work.
        return [reader, &read](size_t block, QString* why) {
            if (read(reader->table, block))
                return true;
            *why = reader->table.lastErrorText();
            return false;
        };
    };
    QString error;
    if (doBlocksInOrder(blocks, parallelReaders, window, start, take, &error))
        return fail(NoError, {}), true;
    // A run that ended early without an error text returns false with no message and no error
    // recorded.
    if (!error.isEmpty()) {
        fail(FileSystemError, error);
        showReadFailure();
    }
    return false;
}

// Serves as a quick upper estimate of the number of rows, since finding the highest rowid takes
// one step where a count walks the whole table. Gaps left by deleted rows make it too high. An
// empty table and a failed read both give 0.
qint64 TableManagerBase::lastRowId()
{
    auto last = db_.statement(QStringLiteral("SELECT max(rowid) FROM %1").arg(qualifiedName()));
    return last->isValid() && last->step() == SQLITE_ROW ? last->integer(0) : 0;
}

bool TableManagerBase::readSortValues(const FieldLayout& field, const SqlFilter* filter,
                                      const std::vector<quint32>& placeOf, qint64 rows,
                                      QByteArray& texts, std::vector<SortEntry>& entries)
{
    constexpr quint32 absent = std::numeric_limits<quint32>::max();
    const bool isText = field.type == FieldType::Text;
    // Beyond one row in eight of the table, reading it through is quicker than looking up
    // each row that the filter's index finds.
    const qint64 lastId = lastRowId();
    // With a highest id of 8000, a list of 1000 rows still goes through the index and one of 1001
    // reads the table. NOT INDEXED then keeps SQLite from choosing an index for the filter.
    const bool throughTable = rows * 8 > lastId;
    auto s = db_.statement(QStringLiteral("SELECT rowid, %1 FROM %2%3%4")
                               .arg(quoted(field.column), qualifiedName(),
                                    throughTable ? QStringLiteral(" NOT INDEXED") : QString(),
                                    whereClause(filter, {})));
    if (!s->isValid())
        return failRead(), false;
    int index = 1;
    for (const FieldValue& v : filterParams(filter))
        bindValue(*s, index, v);
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
        const RecordId id = s->integer(0);
        if (id < 0 || size_t(id) >= placeOf.size() || placeOf[size_t(id)] == absent)
            continue; // stored since the ids were read
        SortEntry e{0, 0, placeOf[size_t(id)]};
        if (isText) {
            const QByteArrayView text = s->utf8(1);
            // For a text, `value` is where it begins in the buffer. A pointer would not do, as the
            // buffer moves when it grows.
            e.value = texts.size();
            e.length = quint32(text.size());
            texts.append(text);
        } else {
            e.value = s->integer(1);
        }
        entries.push_back(e);
    }
    if (rc != SQLITE_DONE)
        return failRead(), false;
    fail(NoError, {});
    return true;
}

// Hands out every row in no set order, with the rowid in column 0 and the value in column 1. A
// failure is recorded and shown, while a success leaves the last outcome as it was.
bool TableManagerBase::readColumn(int field, const RowSink& each)
{
    auto s = db_.statement(QStringLiteral("SELECT rowid, %1 FROM %2")
                               .arg(quoted(layout_.fields[field].column), qualifiedName()));
    if (!s->isValid())
        return failRead(), false;
    int rc;
    while ((rc = s->step()) == SQLITE_ROW)
        each(*s);
    if (rc != SQLITE_DONE)
        return failRead(), false;
    return true;
}

bool TableManagerBase::keepNumbers(int field, KeptValues& kept)
{
    // Emptied first, so that a failed read does not leave the values of an earlier field behind.
    kept = {};
    // One slot for each id from 0 to the highest: six slots for a highest id of 5. Ids without a
    // row stay 0.
    std::vector<qint64> byId(size_t(std::max<qint64>(lastRowId(), 0)) + 1);
    const bool read = readColumn(field, [&](const Statement& s) {
        const RecordId id = s.integer(0);
        // A row may have been added since the highest id was read, and its id would lie past the
        // end.
        if (id >= 0 && size_t(id) < byId.size())
            byId[size_t(id)] = s.integer(1);
    });
    if (read)
        kept = {field, std::move(byId)};
    return read;
}

// Turns texts into numbers that sort the same way, so that later sorts compare integers only. If
// `compare` holds "Apple" and "apple" equal, then "pear", "apple" and "Apple" get the ranks 1, 0
// and 0.
bool TableManagerBase::keepRanks(int field, TextCompare compare, KeptValues& kept)
{
    kept = {};
    std::vector<qint64> byId(size_t(std::max<qint64>(lastRowId(), 0)) + 1);
    struct Text {
        qint64 at;
        int length;
        RecordId id;
    };
    QByteArray texts;
    std::vector<Text> all;
    if (!readColumn(field, [&](const Statement& s) {
            const QByteArrayView text = s.utf8(1);
            all.push_back({texts.size(), int(text.size()), s.integer(0)});
            texts.append(text);
        }))
        return false;
    const auto order = [&](const Text& a, const Text& b) {
        return compare(texts.constData() + a.at, a.length, texts.constData() + b.at, b.length);
    };
    std::sort(all.begin(), all.end(),
              [&](const Text& a, const Text& b) { return order(a, b) < 0; });
    qint64 rank = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        // The rank rises only where a text differs from the one before it. Equal texts must share
        // a rank, or the later terms of the order would not get to decide between them.
        if (i > 0 && order(all[i - 1], all[i]) != 0)
            ++rank;
        if (all[i].id >= 0 && size_t(all[i].id) < byId.size())
            byId[size_t(all[i].id)] = rank;
    }
    kept = {field, std::move(byId)};
    return true;
}

// Reads the ids in the order of the remaining terms and then sorts them in memory by the first
// one, which helps where no index serves the whole order. If the rest gives ids 5, 2, 9 with first
// values B, A, A, the result is 2, 9, 5. An empty list may again stand for a failure.
std::vector<RecordId> TableManagerBase::readIdsSortedFirst(const ReadOrder& order,
                                                           const SqlFilter* filter,
                                                           KeptValues* kept)
{
    // These orders are left to the engine: there is no first term to sort by, or it is fixed, or
    // it compares by case, which the functions chosen below do not do.
    if (order.empty() || order.front().fixed || order.front().keepCase)
        return readIds(order, filter);
    const OrderTerm first = order.front();
    const FieldLayout& field = layout_.fields[first.field];
    // The function must order texts just as the column's collation does in the engine, or this
    // list would disagree with the one from readIds.
    const TextCompare compareTexts = field.collation == QLatin1String("CVNOCASE") ? compareKeyText
                                     : field.collation == QLatin1String("CVADDRESS")
                                         ? compareAddresses
                                         : nullptr;
    const ReadOrder rest(order.begin() + 1, order.end());
    // With a single term there is nothing to gain over a plain read, and a text with some other
    // collation has no function to compare it here.
    if (rest.empty() || (field.type == FieldType::Text && !compareTexts))
        return readIds(order, filter);

    std::vector<RecordId> ids = readIds(rest, filter);
    if (ids.empty())
        return ids;
    // Every id's place in the rest of the order.
    constexpr quint32 absent = std::numeric_limits<quint32>::max();
    const RecordId highest = *std::max_element(ids.begin(), ids.end());
    // Indexed by id, so the size follows the highest id and not the number of rows: ids 3 and 9
    // take ten slots, eight of them marked absent.
    std::vector<quint32> placeOf(size_t(highest) + 1, absent);
    for (size_t i = 0; i < ids.size(); ++i)
        placeOf[size_t(ids[i])] = quint32(i);

    // The values of the first term, texts side by side in one buffer.
    std::vector<SortEntry> entries;
    entries.reserve(ids.size());
    QByteArray texts;
    const bool isText = field.type == FieldType::Text;
    // A text's values are kept as the ranks of the whole table's texts, which takes a sort of
    // all of them: worth it where the list holds a large part of the table.
    const bool useKept = kept && (!isText || qint64(ids.size()) * 8 > lastRowId());
    if (useKept) {
        // Kept values are used again when they belong to this field and reach the highest id;
        // otherwise they are read anew. A value edited since then is not noticed here, so the
        // owner of `kept` has to clear it after such a change.
        if ((kept->field != first.field || qint64(kept->byId.size()) <= highest) &&
            !(isText ? keepRanks(first.field, compareTexts, *kept)
                     : keepNumbers(first.field, *kept)))
            return {};
        for (RecordId id : ids) // a row stored since the values were kept sorts as 0
            entries.push_back({size_t(id) < kept->byId.size() ? kept->byId[size_t(id)] : 0, 0,
                               placeOf[size_t(id)]});
    } else if (!readSortValues(field, filter, placeOf, qint64(ids.size()), texts, entries)) {
        // The error has been recorded by the read.
        return {};
    }

    // Ties keep the rest of the order, whichever way the first term goes.
    const bool descending = first.descending;
    // Kept ranks already stand for the texts, so they are compared as numbers and `texts` stays
    // empty.
    const bool byText = isText && !useKept;
    auto before = [&](const SortEntry& a, const SortEntry& b) {
        int c = 0;
        if (byText)
            c = compareTexts(texts.constData() + a.value, int(a.length),
                             texts.constData() + b.value, int(b.length));
        else
            c = a.value < b.value ? -1 : a.value > b.value ? 1 : 0;
        if (descending)
            c = -c;
        // Places are all different, so no two entries are equal and the sort need not be a stable
        // one.
        return c != 0 ? c < 0 : a.place < b.place;
    };
    std::sort(entries.begin(), entries.end(), before);
    std::vector<RecordId> sorted;
    sorted.reserve(ids.size());
    for (const SortEntry& e : entries) {
        sorted.push_back(ids[e.place]);
        // From here on the table tells which ids have not been placed yet, for the loop below.
        placeOf[size_t(ids[e.place])] = absent;
    }
    // A row removed (or changed past the filter) between the two reads keeps its place at
    // the end until the list is read again.
    for (RecordId id : ids)
        if (placeOf[size_t(id)] != absent)
            sorted.push_back(id);
    return sorted;
}

bool TableManagerBase::readTexts(const std::vector<int>& fields,
                                 const std::function<void(RecordId, const QStringList&)>& each)
{
    // Rowids given out by SQLite start at 1, so 0 means from the first row on, and SQLite takes a
    // negative LIMIT as none.
    return readTextsAfter(fields, 0, -1, each) >= 0;
}

// Reads a table in portions: the last id received is the next call's `after`, and fewer rows than
// `limit` mean the end. Continuing by id stays quick however far the reading has come, and rows
// deleted in between do not shift the next portion.
int TableManagerBase::readTextsAfter(const std::vector<int>& fields, RecordId after, int limit,
                                     const std::function<void(RecordId, const QStringList&)>& each)
{
    if (!open_)
        return notOpen(), -1;
    QStringList columns{QStringLiteral("rowid")};
    for (int f : fields)
        columns << quoted(layout_.fields.at(static_cast<size_t>(f)).column);
    auto s =
        db_.statement(QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT ?")
                          .arg(columns.join(QLatin1String(", ")), qualifiedName()));
    if (!s->isValid())
        return failRead(), -1;
    s->bind(1, static_cast<qint64>(after));
    s->bind(2, static_cast<qint64>(limit));
    // One list is filled again for each row, so a receiver that wants to keep the texts has to
    // copy them.
    QStringList texts;
    int read = 0;
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
        texts.clear();
        for (int i = 1; i <= static_cast<int>(fields.size()); ++i)
            texts << s->text(i);
        each(s->integer(0), texts);
        ++read;
    }
    if (rc != SQLITE_DONE)
        return failRead(), -1;
    fail(NoError, {});
    return read;
}

// Gives the key's own components, without the rowid; sqlTerms adds that where it is needed.
ReadOrder TableManagerBase::keyOrder(int key) const
{
    ReadOrder order;
    for (const KeyComponent& c : layout_.keys.at(key).components)
        order.push_back({c.field, c.descending});
    return order;
}

SqlFilter TableManagerBase::valueEquals(int field, const FieldValue& value) const
{
    // Compared under the column's collation, so a text field that is blind to case also matches
    // other spellings.
    return {quoted(layout_.fields[field].column) + QStringLiteral(" = ?"), {value}};
}

// Takes in `from` but not `below`, so that neighbouring ranges such as 0 to 10 and 10 to 20 share
// no row.
SqlFilter TableManagerBase::valueRange(int field, const FieldValue& from,
                                       const FieldValue& below) const
{
    return {QStringLiteral("(%1 >= ? AND %1 < ?)").arg(quoted(layout_.fields[field].column)),
            {from, below}};
}

// Finds out which unique key a refused write ran into, since the engine's error code does not say.
// The first key held by another row wins, and -1 means that none was found. The lookups replace
// the last error.
int TableManagerBase::duplicatedKey(const Row& row)
{
    for (size_t k = 0; k < layout_.keys.size(); ++k) {
        if (!layout_.keys[k].unique)
            continue;
        Row found;
        // A row being changed finds itself under its own unchanged keys, which is no conflict.
        if (getRow(static_cast<int>(k), row, found) == NoError && found.id != row.id)
            return static_cast<int>(k);
    }
    return -1;
}

ErrorCode TableManagerBase::addRow(Row& row)
{
    if (!open_)
        return notOpen();
    if (refusedAsDamaged())
        return lastError_;
    // Works on the caller's own row, so that the caller afterwards holds what was stored.
    // updateStoredRow uses a copy instead.
    prepareForWrite(row);
    auto s = db_.statement(rowSql().insert);
    bindValues(*s, row, 1);
    const int rc = s->step();
    if (rc != SQLITE_DONE)
        return failFromEngine();
    // Belongs to the connection and not to the statement, so it has to be read before anything
    // else is inserted.
    row.id = sqlite3_last_insert_rowid(db_.handle());
    return fail(NoError, {});
}

ErrorCode TableManagerBase::putRow(const Row& stored)
{
    return updateStoredRow(stored, rowSql().update, nullptr);
}

// Writes only the named fields, leaving the other columns as they are stored, even if they have
// changed since the row was read. The list must not be empty, as an UPDATE needs at least one
// assignment.
ErrorCode TableManagerBase::putRowFields(const Row& stored, const std::vector<int>& fields)
{
    QStringList assignments;
    for (const int field : fields)
        assignments << quoted(layout_.fields[size_t(field)].column) + QStringLiteral(" = ?");
    return updateStoredRow(stored,
                           QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                               .arg(qualifiedName(), assignments.join(QLatin1String(", "))),
                           &fields);
}

// `sql` must take the values first and the rowid last. With `fields` null the values are those of
// the whole row; otherwise they are the listed ones in the list's order, which must be the order
// of the assignments in `sql`.
ErrorCode TableManagerBase::updateStoredRow(const Row& stored, const QString& sql,
                                            const std::vector<int>* fields)
{
    if (!open_)
        return notOpen();
    if (refusedAsDamaged())
        return lastError_;
    Row row = stored;
    prepareForWrite(row);
    auto s = db_.statement(sql);
    int index = 1;
    if (fields) {
        for (const int field : *fields)
            bindValue(*s, index, row.values[size_t(field)]);
    } else {
        bindValues(*s, row, index);
        index += static_cast<int>(row.values.size());
    }
    s->bind(index, row.id);
    return stepOnStoredRow(*s);
}

ErrorCode TableManagerBase::stepOnStoredRow(Statement& s)
{
    if (s.step() != SQLITE_DONE)
        return failFromEngine();
    // SQLite counts each row the WHERE matched, even if its values stay the same, so 0 means that
    // the row is gone.
    if (db_.changes() == 0)
        return fail(RecordNotFoundError, QStringLiteral("Record Not Found"));
    return fail(NoError, {});
}

ErrorCode TableManagerBase::removeRow(RecordId id)
{
    if (!open_)
        return notOpen();
    if (refusedAsDamaged())
        return lastError_;
    auto s = db_.statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedName()));
    s->bind(1, id);
    return stepOnStoredRow(*s);
}

// addRow with messages to the user. A duplicate names the key by its description, or by an empty
// text if the other row can no longer be found.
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
        // The lookups of duplicatedKey may have recorded a success, so the failure's code is put
        // back for callers that ask lastError().
        return fail(code, lastErrorText_);
    }
    if (code != NoError)
        reportChangeFailure(layout_.displayName, lastErrorText_);
    return code;
}

bool TableManagerBase::eraseRow(RecordId id)
{
    // Asked before anything is touched. False therefore means either that the user declined or
    // that the removal failed, and only the second shows a failure message.
    if (!confirmDelete())
        return false;
    if (removeRow(id) != NoError) {
        reportDeleteFailure(layout_.displayName, lastErrorText_);
        return false;
    }
    return true;
}

// Changes all rows whose field equals `from` under the column's collation and gives their number;
// 0 is not a failure, -1 is. It is one statement, so if a unique key stands in the way of one row,
// none is changed.
int TableManagerBase::replaceText(int field, const QString& from, const QString& to)
{
    if (!open_)
        return notOpen(), -1;
    if (refusedAsDamaged())
        return -1;
    const QString column = quoted(layout_.fields[field].column);
    auto s = db_.statement(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(qualifiedName(), column));
    s->bind(1, clipped(to));
    s->bind(2, clipped(from));
    if (s->step() != SQLITE_DONE)
        return failFromEngine(), -1;
    return db_.changes();
}

// Deletes all matching rows without asking and without a message, unlike eraseRow. Gives their
// number, or -1 with the error recorded.
int TableManagerBase::removeMatching(int field, const QString& value)
{
    if (!open_)
        return notOpen(), -1;
    if (refusedAsDamaged())
        return -1;
    auto s = db_.statement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                               .arg(qualifiedName(), quoted(layout_.fields[field].column)));
    s->bind(1, clipped(value));
    if (s->step() != SQLITE_DONE)
        return failFromEngine(), -1;
    return db_.changes();
}

} // namespace corvalle
