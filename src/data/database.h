#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include <QHash>
#include <QPair>
#include <QString>

#include "data/clean_end_marker.h"
#include "data/error_codes.h"
#include "data/statement.h"

struct sqlite3;

// One connection to the data files. URLDATA.TPS is the main database, encrypted with the
// owner password or, while access is restricted, with the start-up password; the plain files are
// attached to it as they are first needed, so that a batch or a cascade that spans several files is
// one transaction. Other processes (the command line tool) use the same files at the same time: no
// statement stays open between calls, a lock another process holds is waited for, and a file the
// last run did not close is checked before use.
namespace corvalle {

// A file the tables live in.
struct DataFile {
    QString alias;    // the schema name on the connection ("main", "cat", ...)
    QString fileName; // relative to the data folder, or absolute
    bool encrypted = false;
};

class Database {
public:
    // URLDATA.TPS is opened with `key`, the text the engine derives its key from.
    Database(QString folder, QString key);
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
    const QString& folder() const { return folder_; }

    // The key the main file is opened with; a new one applies from the next open.
    const QString& key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }
    // Whether the last open of the main file failed because the key does not match.
    bool keyRefused() const { return keyRefused_; }
    // Re-encrypts the main file with `newKey` in one transaction: a run that stops half-way
    // leaves the file as it was. False with `errorText` on failure, the old key still valid.
    bool rekey(const QString& newKey, QString* errorText);
    // Whether the main file still opens with the key: false once another process has
    // re-keyed it, which this connection then reads as damage.
    bool keyStillMatches() const;
    // Whether the main file at its path is no longer the one this connection has open: another
    // process has replaced it (re-keyed it, or restored a backup).
    bool mainFileReplaced() const;
    // Closes the connection and opens it again with `key`, the same files attached. False
    // with `errorText` (and keyRefused()) when the main file does not open with it.
    bool reopen(const QString& key, QString* errorText);

    // Replaces the main file, all or nothing, with a copy encrypted with `newKey`: while the
    // file's write lock is held, the copy is written beside it (in a folder of its own),
    // `fillCopy` is given that folder to change the copy further (it closes what it opens),
    // the copy is flushed to disk and renamed over the file, which is then opened again
    // with the new key. A stop at any moment leaves the old file or the new one. False with
    // `errorText` when the old file was kept.
    bool replaceMain(const QString& newKey, const std::function<bool(const QString&)>& fillCopy,
                     QString* errorText);

    // The engine's online backup of the open file of `alias` into a new file at `path`,
    // encrypted as the file is. Runs inside a read transaction when one is open, so that
    // several files copied in it agree. False with `errorText` on failure.
    bool copyTo(const QString& alias, const QString& path, QString* errorText);

    // Runs SQL without parameters (schema statements). False with `errorText` on failure.
    bool execute(const QString& sql, QString* errorText = nullptr);
    // A prepared statement kept for reuse, ready to bind, and reset when the use ends;
    // invalid when the SQL could not be prepared (lastErrorText() says why).
    StatementUse statement(const QString& sql);
    sqlite3* handle() const { return db_; }
    // Gives the pages of the cache that nothing holds, and the memory freed since, back to the
    // system: before work that reads through other means the cache filled earlier is idle.
    void releaseMemory();
    // Whether the engine's temporary files stay in memory (see memory_temp_files.h), so that
    // a sort may run in runs written to them.
    bool temporaryFilesInMemory() const { return temporaryFilesInMemory_; }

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
    QString key_;
    bool keyRefused_ = false;
    sqlite3* db_ = nullptr;
    QPair<quint64, quint64> mainFileId_; // device and inode of the main file opened
    // Found by their text on every call: hashed, as the texts share long beginnings.
    std::unordered_map<QString, std::unique_ptr<Statement>> statements_;
    std::map<QString, QString> attached_; // alias -> file name
    std::map<QString, std::unique_ptr<CleanEndMarker>> markers_;
    std::map<QString, qint64> dataVersions_;
    std::set<QString> damaged_;
    int depth_ = 0;
    bool temporaryFilesInMemory_ = false;
};

// The error text of a damaged file.
QString damagedFileText();
// The error text of a main file another process has re-keyed since it opened here.
QString keyChangedText();

// The case-insensitive order of every text key, blind to trailing blanks. Exposed for tests.
int compareKeyText(const char* a, int lengthA, const char* b, int lengthB);

// The main file's name and the plain files beside it.
extern const DataFile urlDataFile;
extern const DataFile categoriesFile;
extern const DataFile catHtmlFile;
extern const DataFile historyFile;
// All four, the main file first.
extern const std::array<const DataFile*, 4> dataFolderFiles;

} // namespace corvalle
