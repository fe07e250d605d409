#pragma once

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include <QHash>
#include <QString>

#include "data/clean_end_marker.h"
#include "data/error_codes.h"
#include "data/statement.h"

struct sqlite3;

// One connection to the data files. URLDATA.TPS is the main database, encrypted with the
// owner password; the plain files are attached to it as they are first needed, so that a
// batch or a cascade that spans several files is one transaction. Other processes (the
// command line tool) use the same files at the same time: no statement stays open between
// calls, a lock another process holds is waited for, and a file the last run did not close
// is checked before use.
namespace corvalle {

// A file the tables live in.
struct DataFile {
    QString alias;    // the schema name on the connection ("main", "cat", ...)
    QString fileName; // relative to the data folder, or absolute
    bool encrypted = false;
};

class Database {
public:
    Database(QString folder, QString ownerPassword);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection on the main file when needed and attaches `file` unless it is
    // attached already. On failure `errorText` says why and nothing on disk has changed. A
    // file whose last run did not end cleanly is checked first; a damaged one does not open.
    ErrorCode attach(const DataFile& file, QString* errorText);
    void detach(const QString& alias);
    bool isAttached(const QString& alias) const;
    QString pathOf(const QString& fileName) const;

    // Runs SQL without parameters (schema statements). False with `errorText` on failure.
    bool execute(const QString& sql, QString* errorText = nullptr);
    // A prepared statement kept for reuse, ready to bind, and reset when the use ends;
    // invalid when the SQL could not be prepared (lastErrorText() says why).
    StatementUse statement(const QString& sql);
    sqlite3* handle() const { return db_; }

    int lastErrorCode() const;
    QString lastErrorText() const;
    // The number of rows the last statement changed.
    int changes() const;

    // Nested batches: the outermost begin starts a transaction, the matching commit ends
    // it; a rollback undoes everything back to the matching begin.
    bool begin();
    bool commit();
    void rollback();
    int batchDepth() const { return depth_; }

    // Closes the connection (every file), dropping the statements.
    void close();

    // Whether nothing is in progress: no statement mid-way and no transaction open, so that
    // the connection holds no lock on any file.
    bool isIdle() const;

    // Whether another connection has committed to one of the open files since the last call
    // or since the file opened, so that what was read at the open and changed before the
    // first call is not missed. Never waits for a lock: a file being written just then is
    // looked at on the next call.
    bool othersCommitted();

    // A file found damaged takes no more writes; the first notice of it returns true.
    bool markDamaged(const QString& alias);
    bool isDamaged(const QString& alias) const { return damaged_.count(alias) > 0; }

private:
    ErrorCode openMain(QString* errorText);
    // Checks the file of `alias` when its marker asks for it; false when it is damaged.
    bool checkIfNeeded(const QString& alias, QString* errorText);
    // Takes note of the file's state as it opens, for othersCommitted().
    void noteDataVersion(const QString& alias);

    QString folder_;
    QString ownerPassword_;
    sqlite3* db_ = nullptr;
    // Found by their text on every call: hashed, as the texts share long beginnings.
    std::unordered_map<QString, std::unique_ptr<Statement>> statements_;
    std::map<QString, QString> attached_; // alias -> file name
    std::map<QString, std::unique_ptr<CleanEndMarker>> markers_;
    std::map<QString, qint64> dataVersions_;
    std::set<QString> damaged_;
    int depth_ = 0;
};

// The error text of a damaged file.
QString damagedFileText();

// The case-insensitive order of every text key, blind to trailing blanks. Exposed for tests.
int compareKeyText(const char* a, int lengthA, const char* b, int lengthB);

// The main file's name and the plain files beside it.
extern const DataFile urlDataFile;
extern const DataFile categoriesFile;
extern const DataFile catHtmlFile;
extern const DataFile historyFile;

} // namespace corvalle
