#include "data/database.h"

#include <malloc.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "data/address_key.h"
#include "data/memory_temp_files.h"
#include "data/new_file_lock.h"
#include "data/private_files.h"

#include <QDir>
#include <QFileInfo>

namespace corvalle {

const DataFile urlDataFile{QStringLiteral("main"), QStringLiteral("URLDATA.TPS"), true};
const DataFile categoriesFile{QStringLiteral("cat"), QStringLiteral("URL_C.TPS"), false};
const DataFile catHtmlFile{QStringLiteral("htm"), QStringLiteral("URL_H.TPS"), false};
const DataFile historyFile{QStringLiteral("his"), QStringLiteral("URL_Y.TPS"), false};
const std::array<const DataFile*, 4> dataFolderFiles{&urlDataFile, &categoriesFile, &catHtmlFile,
                                                     &historyFile};

namespace {

constexpr int busyTimeoutMs = 10'000; // wait this long for a lock another process holds
constexpr char mainFileSettings[] = "PRAGMA cipher_page_size = 4096; PRAGMA cache_size = -65536;";
constexpr qint64 encryptedPageSize = 4096; // as mainFileSettings sets it

// The engine's own wait sleeps up to 100 ms between tries. A process committing one row after
// another leaves the lock free for a fraction of a millisecond between its commits, so a reader
// trying that seldom could wait out the whole timeout without once finding it free.
int retryEveryMillisecond(void*, int tries)
{
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point waitingSince; // a connection is used by one thread only
    const Clock::time_point now = Clock::now();
    if (tries == 0)
        waitingSince = now;
    if (now - waitingSince >= std::chrono::milliseconds(busyTimeoutMs))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

void waitForLocks(sqlite3* db)
{
    sqlite3_busy_handler(db, retryEveryMillisecond, nullptr);
}

// The engine counts every allocation under one lock for the whole process, for statistics
// nothing here reads: connections reading on several threads at once would queue on it. Set
// before the engine's first use (later it is refused, and the counting stays).
void leaveOutMemoryCounts()
{
    static const bool set = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(set);
}

int trimmedLength(const char* text, int length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

unsigned char upperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

int collate(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareKeyText(static_cast<const char*>(a), lengthA, static_cast<const char*>(b),
                          lengthB);
}

int collateAddresses(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return compareAddresses(static_cast<const char*>(a), lengthA, static_cast<const char*>(b),
                            lengthB);
}

bool isAscii(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// cv_contains(a, b), cv_begins(a, b), cv_ends(a, b): whether text a contains, begins with or
// ends with b, blind to letter case (as the keys are) and to trailing blanks.
enum class TextMatch { Contains, Begins, Ends };

template <class S> bool textMatches(TextMatch how, const S& a, const S& b, Qt::CaseSensitivity cs)
{
    switch (how) {
    case TextMatch::Contains:
        return a.contains(b, cs);
    case TextMatch::Begins:
        return a.startsWith(b, cs);
    case TextMatch::Ends:
        return a.endsWith(b, cs);
    }
    return false;
}

template <TextMatch How> void matchText(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* a = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const auto* b = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
    if (!a || !b) {
        sqlite3_result_null(context);
        return;
    }
    const int lengthA = trimmedLength(a, sqlite3_value_bytes(args[0]));
    const int lengthB = trimmedLength(b, sqlite3_value_bytes(args[1]));
    // Beyond ASCII the upper-cased copies compare, as in the key order.
    const bool matched =
        isAscii(a, lengthA) && isAscii(b, lengthB)
            ? textMatches(How, QLatin1String(a, lengthA), QLatin1String(b, lengthB),
                          Qt::CaseInsensitive)
            : textMatches(How, QString::fromUtf8(a, lengthA).toUpper(),
                          QString::fromUtf8(b, lengthB).toUpper(), Qt::CaseSensitive);
    sqlite3_result_int(context, matched ? 1 : 0);
}

int addTextMatchFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(db, "cv_contains", 2, flags, nullptr,
                                     matchText<TextMatch::Contains>, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "cv_begins", 2, flags, nullptr,
                                     matchText<TextMatch::Begins>, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(db, "cv_ends", 2, flags, nullptr, matchText<TextMatch::Ends>,
                                     nullptr, nullptr);
    return rc;
}

// The engine's complaints about a statement too large for it, which only a filter of very
// many terms can cause.
bool isTooLarge(const QString& engineText)
{
    return engineText.startsWith(QLatin1String("too many SQL variables")) ||
           engineText.startsWith(QLatin1String("Expression tree is too large")) ||
           engineText.startsWith(QLatin1String("parser stack overflow"));
}

QString describe(int code, const QString& engineText)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("Not a data file, or its owner password does not match");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Access Denied");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("Access Denied (the file cannot be written)");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("File is in use by another program; try again when it has finished");
    case SQLITE_CORRUPT:
        return damagedFileText();
    case SQLITE_FULL:
        return QStringLiteral("Disk full");
    case SQLITE_ERROR:
        if (isTooLarge(engineText))
            return QStringLiteral("The filter has more terms than can be searched at once");
        return engineText;
    default:
        return engineText;
    }
}

// Writes the header of a file this process sets up, so that the others, waiting for the set-up
// lock, find its salt and page size on disk.
int writeHeader(sqlite3* db, const QString& alias)
{
    const QByteArray sql = QStringLiteral("PRAGMA %1.user_version = 0").arg(alias).toUtf8();
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

// Another process is setting up the new file for longer than a busy file is waited for.
bool setUpOutlastsTheWait(const NewFileLock& setUp, QString* errorText)
{
    if (setUp.timedOut() && errorText)
        *errorText = describe(SQLITE_BUSY, {});
    return setUp.timedOut();
}

// Whether a file the engine could not read may be one encrypted with another key: it is made
// of whole encrypted pages and is not a plain database. Anything else is damaged.
bool mayHaveAnotherKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || file.size() % encryptedPageSize != 0)
        return false;
    return !file.read(16).startsWith("SQLite format 3");
}

QPair<quint64, quint64> fileIdOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

bool isDataFolderFile(const DataFile& file)
{
    for (const DataFile* own : dataFolderFiles)
        if (file.alias == own->alias && file.fileName == own->fileName)
            return true;
    return false;
}

} // namespace

QString damagedFileText()
{
    return QStringLiteral("File is damaged; restore it from a backup");
}

QString keyChangedText()
{
    return QStringLiteral("The file's password was changed by another program; start Corvalle "
                          "again to go on working with it");
}

namespace {

bool isContinuationByte(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The upper-cased texts from `from` on, compared as the order beyond ASCII has it.
int compareUpperCasedRest(const char* a, int lengthA, const char* b, int lengthB, int from)
{
    const QString restA = QString::fromUtf8(a + from, lengthA - from).toUpper();
    const QString restB = QString::fromUtf8(b + from, lengthB - from).toUpper();
    const int c = restA.compare(restB);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

// Equal bytes are equal in any letter case, so they are passed over eight at a time; only
// where the texts differ does the case count. A difference beyond ASCII compares the
// upper-cased rest from the start of its character on: the equal text before it upper-cases
// to the same, so the result is that of comparing the whole upper-cased texts.
int compareKeyText(const char* a, int lengthA, const char* b, int lengthB)
{
    lengthA = trimmedLength(a, lengthA);
    lengthB = trimmedLength(b, lengthB);
    const int common = std::min(lengthA, lengthB);
    int i = 0;
    while (i < common) {
        for (quint64 wordA, wordB; i + 8 <= common; i += 8) {
            std::memcpy(&wordA, a + i, 8);
            std::memcpy(&wordB, b + i, 8);
            if (wordA != wordB)
                break;
        }
        while (i < common && a[i] == b[i])
            ++i;
        if (i == common)
            break;
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) {
            int start = i;
            while (start > 0 && (isContinuationByte(static_cast<unsigned char>(a[start])) ||
                                 isContinuationByte(static_cast<unsigned char>(b[start]))))
                --start;
            return compareUpperCasedRest(a, lengthA, b, lengthB, start);
        }
        const unsigned char ua = upperAscii(ca);
        const unsigned char ub = upperAscii(cb);
        if (ua != ub)
            return ua < ub ? -1 : 1;
        ++i;
    }
    return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
}

Database::Database(QString folder, QString key)
    : folder_(std::move(folder))
    , key_(std::move(key))
{
}

Database::~Database()
{
    close();
}

QString Database::pathOf(const QString& fileName) const
{
    return QDir(folder_).absoluteFilePath(fileName);
}

ErrorCode Database::openMain(QString* errorText)
{
    const QString path = pathOf(urlDataFile.fileName);
    const NewFileLock setUp(path, busyTimeoutMs);
    if (setUpOutlastsTheWait(setUp, errorText))
        return FileSystemError;
    const bool existed = QFileInfo::exists(path);
    leaveOutMemoryCounts();
    sqlite3* db = nullptr;
    const char* fileSystem = memoryTempFileSystem();
    // The connection is only ever used by the thread that opened it: the engine's own lock
    // around every call is left out.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             fileSystem);
    temporaryFilesInMemory_ = fileSystem != nullptr;
    // The wait for another process's lock covers every statement from the first one on.
    if (db)
        waitForLocks(db);
    if (rc == SQLITE_OK) {
        const QByteArray key = key_.toUtf8();
        rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    }
    // Larger encrypted pages and a cache that holds a large collection's indexes: every page
    // read from the file is decrypted again.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, mainFileSettings, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "CVNOCASE", SQLITE_UTF8, nullptr, collate, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "CVADDRESS", SQLITE_UTF8, nullptr, collateAddresses,
                                         nullptr);
    if (rc == SQLITE_OK)
        rc = addTextMatchFunctions(db);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && setUp.setsUp())
        rc = writeHeader(db, urlDataFile.alias);
    keyRefused_ = rc == SQLITE_NOTADB && existed && mayHaveAnotherKey(path);
    if (rc != SQLITE_OK) {
        if (errorText)
            *errorText = describe(rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        if (!existed)
            QFile::remove(path); // leave no empty file behind a failed first open
        return rc == SQLITE_CANTOPEN ? AccessDeniedError : FileSystemError;
    }
    db_ = db;
    mainFileId_ = fileIdOf(path);
    makePrivateFile(path);
    attached_[urlDataFile.alias] = urlDataFile.fileName;
    markers_[urlDataFile.alias] = std::make_unique<CleanEndMarker>(path);
    if (!checkIfNeeded(urlDataFile.alias, errorText)) {
        close();
        return FileSystemError;
    }
    noteDataVersion(urlDataFile.alias);
    return NoError;
}

void Database::noteDataVersion(const QString& alias)
{
    auto version = statement(QStringLiteral("PRAGMA %1.data_version").arg(alias));
    if (version->isValid() && version->step() == SQLITE_ROW)
        dataVersions_[alias] = version->integer(0);
}

bool Database::checkIfNeeded(const QString& alias, QString* errorText)
{
    const auto marker = markers_.find(alias);
    if (marker == markers_.end() || !marker->second->needsCheck())
        return true;
    auto check = statement(QStringLiteral("PRAGMA %1.quick_check(1)").arg(alias));
    const int rc = check->isValid() ? check->step() : SQLITE_ERROR;
    if (rc == SQLITE_ROW && check->text(0) == QLatin1String("ok")) {
        marker->second->noteSound();
        return true;
    }
    // A check that could not run (the file busy) says nothing about the file itself.
    const int cause = rc == SQLITE_ROW ? SQLITE_CORRUPT : lastErrorCode();
    if (cause == SQLITE_CORRUPT || cause == SQLITE_NOTADB)
        markDamaged(alias);
    if (errorText)
        *errorText = isDamaged(alias) ? damagedFileText() : lastErrorText();
    return false;
}

ErrorCode Database::attach(const DataFile& file, QString* errorText)
{
    if (!db_) {
        const ErrorCode opened = openMain(errorText);
        if (opened != NoError)
            return opened;
    }
    if (isAttached(file.alias))
        return NoError;

    const QString path = pathOf(file.fileName);
    const NewFileLock setUp(path, busyTimeoutMs);
    if (setUpOutlastsTheWait(setUp, errorText))
        return FileSystemError;
    const bool existed = QFileInfo::exists(path);
    Statement attachStatement(db_, QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(file.alias));
    attachStatement.bind(1, path);
    attachStatement.bind(2, file.encrypted ? key_ : QString());
    int rc = attachStatement.isValid() ? attachStatement.step() : attachStatement.prepareResult();
    if (rc == SQLITE_DONE) {
        Statement probe(db_,
                        QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(file.alias));
        rc = probe.isValid() ? probe.step() : probe.prepareResult();
        probe.reset();
        if (rc == SQLITE_ROW && setUp.setsUp())
            rc = writeHeader(db_, file.alias) == SQLITE_OK ? SQLITE_ROW : lastErrorCode();
        if (rc == SQLITE_ROW) {
            attached_[file.alias] = file.fileName;
            // A file from elsewhere (an older version's, opened to import it) gets no marker
            // beside it.
            if (isDataFolderFile(file)) {
                markers_[file.alias] = std::make_unique<CleanEndMarker>(path);
                makePrivateFile(path);
            }
            if (!checkIfNeeded(file.alias, errorText)) {
                detach(file.alias);
                return FileSystemError;
            }
            execute(QStringLiteral("PRAGMA %1.cache_size = -16384").arg(file.alias));
            noteDataVersion(file.alias);
            return NoError;
        }
        const QString text = lastErrorText();
        execute(QStringLiteral("DETACH DATABASE %1").arg(file.alias));
        if (errorText)
            *errorText = describe(rc, text);
    } else if (errorText) {
        *errorText = describe(rc, lastErrorText());
    }
    if (!existed)
        QFile::remove(path);
    return (rc & 0xff) == SQLITE_CANTOPEN ? AccessDeniedError : FileSystemError;
}

void Database::detach(const QString& alias)
{
    if (!isAttached(alias) || alias == urlDataFile.alias)
        return;
    // Statements that name the schema keep it busy; drop them first.
    for (auto it = statements_.begin(); it != statements_.end();) {
        if (it->first.contains(alias + QLatin1Char('.')))
            it = statements_.erase(it);
        else
            ++it;
    }
    execute(QStringLiteral("DETACH DATABASE %1").arg(alias));
    attached_.erase(alias);
    markers_.erase(alias);
    dataVersions_.erase(alias);
    damaged_.erase(alias);
}

bool Database::isAttached(const QString& alias) const
{
    return attached_.count(alias) > 0;
}

bool Database::rekey(const QString& newKey, QString* errorText)
{
    if (!db_ || depth_ > 0) {
        if (errorText)
            *errorText = QStringLiteral("File not open, or a change is in progress");
        return false;
    }
    const QByteArray key = newKey.toUtf8();
    const int rc = sqlite3_rekey(db_, key.constData(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) {
        if (errorText)
            *errorText = lastErrorText();
        return false;
    }
    key_ = newKey;
    return true;
}

bool Database::keyStillMatches() const
{
    sqlite3* probe = nullptr;
    int rc = sqlite3_open_v2(pathOf(urlDataFile.fileName).toUtf8().constData(), &probe,
                             SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        waitForLocks(probe);
        const QByteArray key = key_.toUtf8();
        rc = sqlite3_key(probe, key.constData(), static_cast<int>(key.size()));
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(probe, mainFileSettings, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(probe, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close(probe);
    return rc != SQLITE_NOTADB;
}

namespace {

// Holds the write lock of the main file on a connection of its own, so that the connection
// of the store may go on reading it (and attach a copy, which a transaction would forbid).
class MainWriteLock {
public:
    MainWriteLock(const QString& path, const QString& key)
    {
        int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            waitForLocks(db_);
            const QByteArray k = key.toUtf8();
            rc = sqlite3_key(db_, k.constData(), static_cast<int>(k.size()));
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, mainFileSettings, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        held_ = rc == SQLITE_OK;
        if (!held_)
            error_ = describe(rc, QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory"));
    }
    ~MainWriteLock()
    {
        if (held_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); // nothing was written
        sqlite3_close(db_);
    }
    MainWriteLock(const MainWriteLock&) = delete;
    MainWriteLock& operator=(const MainWriteLock&) = delete;

    bool held() const { return held_; }
    const QString& error() const { return error_; }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
    QString error_;
};

bool syncFile(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool Database::replaceMain(const QString& newKey,
                           const std::function<bool(const QString&)>& fillCopy, QString* errorText)
{
    const auto fail = [errorText](const QString& why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (!db_ && openMain(errorText) != NoError)
        return false;
    if (!isIdle())
        return fail(QStringLiteral("A change is in progress"));
    const QString path = pathOf(urlDataFile.fileName);
    const QString copyFolder = pathOf(QStringLiteral(".URLDATA.TPS.rekey"));
    const QString copyPath = copyFolder + QLatin1Char('/') + urlDataFile.fileName;
    QDir(copyFolder).removeRecursively(); // left by a re-key that was stopped
    if (!makePrivateFolder(copyFolder))
        return fail(QStringLiteral("The folder %1 could not be made").arg(copyFolder));
    const auto removeCopy = [&copyFolder] { QDir(copyFolder).removeRecursively(); };

    bool replaced = false;
    {
        const MainWriteLock lock(path, key_);
        if (!lock.held()) {
            removeCopy();
            return fail(lock.error());
        }
        Statement attachCopy(db_, QStringLiteral("ATTACH DATABASE ? AS rekey KEY ?"));
        attachCopy.bind(1, copyPath);
        attachCopy.bind(2, newKey);
        const bool attached = attachCopy.isValid() && attachCopy.step() == SQLITE_DONE;
        attachCopy.reset();
        QString why;
        bool copied =
            attached &&
            execute(QStringLiteral("PRAGMA rekey.cipher_page_size = %1").arg(encryptedPageSize),
                    &why) &&
            execute(QStringLiteral("SELECT sqlcipher_export('rekey')"), &why);
        if (attached && !copied && why.isEmpty())
            why = lastErrorText();
        if (!attached)
            why = lastErrorText();
        if (attached)
            execute(QStringLiteral("DETACH DATABASE rekey"));
        copied = copied && fillCopy(copyFolder);
        if (copied && !syncFile(copyPath, O_RDONLY))
            why = QString::fromLocal8Bit(std::strerror(errno));
        else if (copied)
            replaced = std::rename(QFile::encodeName(copyPath).constData(),
                                   QFile::encodeName(path).constData()) == 0;
        if (copied && !replaced && why.isEmpty())
            why = QString::fromLocal8Bit(std::strerror(errno));
        if (!replaced) {
            removeCopy();
            return fail(why.isEmpty() ? QStringLiteral("The copy could not be written") : why);
        }
        syncFile(folder_, O_RDONLY | O_DIRECTORY);
    }
    removeCopy();
    // The new file is in place whatever follows: a failure to open it again shows at the
    // next use of a table.
    reopen(newKey, errorText);
    return true;
}

bool Database::mainFileReplaced() const
{
    return db_ && fileIdOf(pathOf(urlDataFile.fileName)) != mainFileId_;
}

bool Database::reopen(const QString& key, QString* errorText)
{
    std::vector<DataFile> files;
    for (const auto& [alias, fileName] : attached_)
        if (alias != urlDataFile.alias)
            files.push_back({alias, fileName, false});
    close();
    key_ = key;
    if (openMain(errorText) != NoError)
        return false;
    for (const DataFile& file : files)
        if (attach(file, errorText) != NoError)
            return false;
    return true;
}

bool Database::copyTo(const QString& alias, const QString& path, QString* errorText)
{
    const auto file = attached_.find(alias);
    if (!db_ || file == attached_.end()) {
        if (errorText)
            *errorText = QStringLiteral("File not open");
        return false;
    }
    const bool encrypted = alias == urlDataFile.alias;
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && encrypted) {
        const QByteArray key = key_.toUtf8();
        rc = sqlite3_key(copy, key.constData(), static_cast<int>(key.size()));
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(copy, mainFileSettings, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, alias.toUtf8().constData());
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    if (rc != SQLITE_OK && errorText)
        *errorText = describe(rc, QString::fromUtf8(copy ? sqlite3_errmsg(copy) : "out of memory"));
    sqlite3_close(copy);
    if (rc != SQLITE_OK)
        QFile::remove(path);
    return rc == SQLITE_OK;
}

bool Database::execute(const QString& sql, QString* errorText)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK && errorText)
        *errorText = describe(rc, QString::fromUtf8(message ? message : ""));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

void Database::releaseMemory()
{
    if (db_)
        sqlite3_db_release_memory(db_);
    malloc_trim(0);
}

StatementUse Database::statement(const QString& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.emplace(sql, std::make_unique<Statement>(db_, sql)).first;
    return StatementUse(*it->second);
}

int Database::lastErrorCode() const
{
    return db_ ? sqlite3_errcode(db_) : SQLITE_MISUSE;
}

QString Database::lastErrorText() const
{
    return db_ ? describe(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)))
               : QStringLiteral("File not open");
}

int Database::changes() const
{
    return db_ ? sqlite3_changes(db_) : 0;
}

// The outermost batch takes the write lock at once, waiting for it: a transaction that read
// first could not wait for a writer that holds it (the engine refuses at once to avoid a
// deadlock).
bool Database::begin()
{
    if (!db_)
        return false;
    if (!execute(depth_ == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                             : QStringLiteral("SAVEPOINT batch")))
        return false;
    ++depth_;
    return true;
}

bool Database::commit()
{
    if (depth_ == 0)
        return false;
    if (!execute(depth_ == 1 ? QStringLiteral("COMMIT")
                             : QStringLiteral("RELEASE SAVEPOINT batch")))
        return false;
    --depth_;
    return true;
}

void Database::rollback()
{
    if (depth_ == 0)
        return;
    if (depth_ == 1) {
        execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT batch"));
        execute(QStringLiteral("RELEASE SAVEPOINT batch"));
    }
    --depth_;
}

void Database::close()
{
    statements_.clear();
    attached_.clear();
    dataVersions_.clear();
    damaged_.clear();
    depth_ = 0;
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    markers_.clear(); // after the files have closed: the last one out marks a clean end
}

bool Database::isIdle() const
{
    if (!db_)
        return true;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        if (sqlite3_stmt_busy(s))
            return false;
    return sqlite3_get_autocommit(db_) != 0;
}

bool Database::othersCommitted()
{
    if (!db_ || depth_ > 0)
        return false;
    sqlite3_busy_handler(db_, nullptr, nullptr);
    bool committed = false;
    for (const auto& entry : attached_) {
        auto version = statement(QStringLiteral("PRAGMA %1.data_version").arg(entry.first));
        if (!version->isValid() || version->step() != SQLITE_ROW)
            continue; // being written just now
        const auto [known, added] = dataVersions_.try_emplace(entry.first, version->integer(0));
        if (!added && known->second != version->integer(0)) {
            known->second = version->integer(0);
            committed = true;
        }
    }
    waitForLocks(db_);
    return committed;
}

bool Database::markDamaged(const QString& alias)
{
    if (!damaged_.insert(alias).second)
        return false;
    if (const auto marker = markers_.find(alias); marker != markers_.end())
        marker->second->noteDamaged();
    return true;
}

} // namespace corvalle
