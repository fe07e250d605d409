/*
 * Keeps the shared bookmark file in a folder and lets one client at a time work on it by means of
 * a lock file. A caller takes the lock, reads, writes against the RemoteFile it read, and unlocks.
 * The lock names its owner, so that one left by a killed process can be taken over, and write()
 * compares content hashes to notice a file changed since the read.
 */
#include "sync/folder_transport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "data/write_target.h"

namespace corvalle {
namespace {

// The version depends on the bytes alone: a file rewritten with the same contents does not count
// as changed.
QString versionOf(const QByteArray& body)
{
    return QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray lockOwner()
{
    // Gives for example "corvalle desk 4211"; ownerIsGone() splits it at the spaces, so both must
    // change together.
    return QByteArrayLiteral("corvalle ") + QSysInfo::machineHostName().toUtf8() + ' ' +
           QByteArray::number(::getpid());
}

// Whether the lock file names a process of this machine that is gone: it was killed.
bool ownerIsGone(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> words = file.readLine(256).trimmed().split(' ');
    // A process number means nothing on another machine, so for a lock made elsewhere only its age
    // can decide.
    if (words.size() != 3 || words[0] != "corvalle" ||
        words[1] != QSysInfo::machineHostName().toUtf8())
        return false;
    bool ok = false;
    const pid_t pid = words[2].toInt(&ok);
    // Signal 0 is not delivered, it only checks the process. ESRCH alone means gone: a living
    // process of another user gives EPERM. Zero and negative numbers would address process groups.
    return ok && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Creates `path` only when it does not exist; false with errno set otherwise.
bool createExclusive(const QString& path)
{
    // O_EXCL makes the check and the creation one step, so two clients cannot both succeed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const QByteArray text = lockOwner() + '\n';
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

} // namespace

FolderTransport::FolderTransport(const QString& folder, const QString& fileName)
    : path_(QDir(folder).absoluteFilePath(fileName))
    , lockPath_(path_ + QStringLiteral(".lock"))
{
}

LockResult FolderTransport::lock(QString* problem)
{
    if (!QFileInfo(QFileInfo(path_).path()).isDir()) {
        *problem = QStringLiteral("The folder %1 does not exist.").arg(QFileInfo(path_).path());
        return LockResult::Failed;
    }
    if (createExclusive(lockPath_)) {
        locked_ = true;
        return LockResult::Taken;
    }
    if (errno != EEXIST) {
        *problem =
            QStringLiteral("The lock file %1 cannot be made: %2").arg(lockPath_, systemError());
        return LockResult::Failed;
    }
    // The lock is respected only while it is young enough and its owner is not known to be gone.
    // If stat() fails, the lock is treated as left over too.
    struct stat info {};
    if (::stat(QFile::encodeName(lockPath_).constData(), &info) == 0 &&
        std::time(nullptr) - info.st_mtime <= staleLockSeconds && !ownerIsGone(lockPath_))
        return LockResult::Busy;
    // Left over by a client that stopped: taken over.
    QFile::remove(lockPath_);
    // Another client may have made its lock since the removal; it then holds the lock and this one
    // reports Busy.
    if (!createExclusive(lockPath_))
        return errno == EEXIST ? LockResult::Busy : LockResult::Failed;
    locked_ = true;
    return LockResult::Taken;
}

std::optional<RemoteFile> FolderTransport::read(QString* problem)
{
    // A missing file is no failure: the empty RemoteFile lets the first write compare against it.
    QFile file(path_);
    if (!file.exists())
        return RemoteFile{};
    if (!QFileInfo(path_).isFile() || !file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("%1 cannot be read: %2").arg(path_, file.errorString());
        return std::nullopt;
    }
    RemoteFile remote{true, file.readAll(), {}};
    remote.version = versionOf(remote.body);
    return remote;
}

WriteResult FolderTransport::write(const QByteArray& body, const RemoteFile& over, QString* problem)
{
    // The file is read again just before writing, so a change by a client that ignores the lock
    // gives Changed and is not overwritten.
    const std::optional<RemoteFile> now = read(problem);
    if (!now)
        return WriteResult::Failed;
    if (now->exists != over.exists || now->version != over.version)
        return WriteResult::Changed;
    // Under the rule of every file written for the user (never one of the program's own
    // files), beside the file and renamed over it, so that readers see the old or the new one.
    TargetFile file(path_);
    if (!file.open() || file.file().write(body) != body.size() || !file.commit()) {
        *problem = file.errorText().isEmpty() ? QStringLiteral("%1 cannot be written.").arg(path_)
                                              : file.errorText();
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

void FolderTransport::unlock()
{
    // Without this check, an unlock() after a Busy answer would delete another client's lock.
    if (locked_)
        QFile::remove(lockPath_);
    locked_ = false;
}

} // namespace corvalle
