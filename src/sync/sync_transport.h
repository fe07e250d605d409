#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

// Where the shared bookmark file lives: a WebDAV folder or a folder of the file system that a
// file-sync program keeps in step. Both follow one protocol: take the lock file beside the
// bookmark file, read the file with its version, write it only over the version read, give
// the lock back.
namespace corvalle {

// A lock file older than this is left over from a client that stopped: it may be taken over.
inline constexpr int staleLockSeconds = 15 * 60;

struct RemoteFile {
    bool exists = false;
    QByteArray body;
    QString version; // the server's ETag, or the content's hash in a folder
};

enum class LockResult { Taken, Busy, Failed };
enum class WriteResult { Written, Changed, Failed };

class SyncTransport {
public:
    virtual ~SyncTransport() = default;

    // What the state of the last sync belongs to: a sync with another target starts afresh.
    virtual QString target() const = 0;
    virtual LockResult lock(QString* problem) = 0;
    virtual std::optional<RemoteFile> read(QString* problem) = 0;
    // Writes `body` unless the file is no longer the version `over` read: Changed then.
    virtual WriteResult write(const QByteArray& body, const RemoteFile& over, QString* problem) = 0;
    virtual void unlock() = 0;
};

} // namespace corvalle
