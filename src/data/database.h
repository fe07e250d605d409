#pragma once

#include <map>
#include <memory>

#include <QString>

#include "data/error_codes.h"
#include "data/statement.h"

struct sqlite3;

// One connection to the data files. URLDATA.TPS is the main database, encrypted with the
// owner password; the plain files are attached to it as they are first needed, so that a
// batch or a cascade that spans several files is one transaction.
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
    // attached already. On failure `errorText` says why and nothing on disk has changed.
    ErrorCode attach(const DataFile& file, QString* errorText);
    void detach(const QString& alias);
    bool isAttached(const QString& alias) const;
    QString pathOf(const QString& fileName) const;

    // Runs SQL without parameters (schema statements). False with `errorText` on failure.
    bool execute(const QString& sql, QString* errorText = nullptr);
    // A prepared statement kept for reuse, reset and ready to bind; invalid when the SQL
    // could not be prepared (lastErrorText() says why).
    Statement& statement(const QString& sql);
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

private:
    ErrorCode openMain(QString* errorText);

    QString folder_;
    QString ownerPassword_;
    sqlite3* db_ = nullptr;
    std::map<QString, std::unique_ptr<Statement>> statements_;
    std::map<QString, QString> attached_; // alias -> file name
    int depth_ = 0;
};

// The case-insensitive order of every text key, blind to trailing blanks. Exposed for tests.
int compareKeyText(const char* a, int lengthA, const char* b, int lengthB);

// The main file's name and the plain files beside it.
extern const DataFile urlDataFile;
extern const DataFile categoriesFile;
extern const DataFile catHtmlFile;
extern const DataFile historyFile;

} // namespace corvalle
