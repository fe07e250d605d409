#include "data/new_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace corvalle {

bool isMissingOrEmpty(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || info.size() == 0;
}

NewFileLock::NewFileLock(const QString& dataPath, int waitMs)
    : dataPath_(dataPath)
{
    if (!isMissingOrEmpty(dataPath_))
        return;
    fd_ = ::open(QString(dataPath_ + QStringLiteral("-lock")).toLocal8Bit().constData(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return; // a folder that cannot take the lock cannot take the data file either
    // Polled rather than blocking, so that the wait has the same bound as a busy file's.
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (waited.elapsed() >= waitMs) {
            timedOut_ = true;
            ::close(fd_);
            fd_ = -1;
            return;
        }
        QThread::msleep(5);
    }
}

NewFileLock::~NewFileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool NewFileLock::setsUp() const
{
    return fd_ >= 0 && isMissingOrEmpty(dataPath_);
}

} // namespace corvalle
