#include "data/deferred_keys.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "data/table_manager.h"

namespace corvalle {
namespace {

int openLockFile(const QString& dataPath, int flags)
{
    return ::open(QString(dataPath + QStringLiteral("-keys")).toLocal8Bit().constData(),
                  flags | O_CLOEXEC, 0644);
}

} // namespace

bool DeferredKeys::start(TableManagerBase& table, const QString& dataPath,
                         const std::vector<int>& keys)
{
    if (active())
        return true;
    fd_ = openLockFile(dataPath, O_RDWR | O_CREAT);
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        release();
        return false;
    }
    if (!table.dropKeys(keys)) {
        release();
        return false;
    }
    table_ = &table;
    return true;
}

bool DeferredKeys::finish()
{
    if (!active())
        return true;
    TableManagerBase* table = table_;
    // Freed first: the build itself looks for the lock, and would take this process's own
    // lock for another's.
    release();
    return table->buildMissingKeys();
}

DeferredKeys::~DeferredKeys()
{
    finish();
}

void DeferredKeys::release()
{
    if (fd_ >= 0)
        ::close(fd_); // frees the lock
    fd_ = -1;
    table_ = nullptr;
}

bool keysDeferredElsewhere(const QString& dataPath)
{
    const int fd = openLockFile(dataPath, O_RDONLY); // no lock file: nobody ever held it
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace corvalle
