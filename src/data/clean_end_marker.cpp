#include "data/clean_end_marker.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

namespace corvalle {
namespace {

constexpr char openState[] = "open";
constexpr char closedState[] = "closed";
constexpr char damagedState[] = "damaged";

QByteArray readState(int fd)
{
    char buffer[16] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    return n > 0 ? QByteArray(buffer, static_cast<int>(n)).trimmed() : QByteArray();
}

int openMarker(const QString& dataPath)
{
    return ::open(QString(dataPath + QStringLiteral("-run")).toLocal8Bit().constData(),
                  O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

CleanEndMarker::CleanEndMarker(const QString& dataPath)
    : fd_(openMarker(dataPath))
{
    if (fd_ < 0)
        return; // a folder that cannot take the marker: nothing is known of earlier runs
    const bool alone = ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    const QByteArray state = readState(fd_);
    damaged_ = state == damagedState;
    // While other processes have the file open, "open" is theirs and says nothing.
    needsCheck_ = damaged_ || (alone && state == openState);
    if (alone && !damaged_)
        write(openState);
    ::flock(fd_, LOCK_SH);
}

CleanEndMarker::~CleanEndMarker()
{
    if (fd_ < 0)
        return;
    if (!damaged_ && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && readState(fd_) == openState)
        write(closedState);
    ::close(fd_); // releases the lock
}

void CleanEndMarker::noteSound()
{
    needsCheck_ = false;
    damaged_ = false;
    write(openState);
}

void CleanEndMarker::noteDamaged()
{
    damaged_ = true;
    write(damagedState);
}

void CleanEndMarker::write(const char* state)
{
    if (fd_ < 0)
        return;
    const size_t length = std::strlen(state);
    if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, state, length, 0) == ssize_t(length))
        ::fdatasync(fd_);
}

// A process opening the file waits on the marker's shared lock until this one lets go.
SoleUse::SoleUse(const QString& dataPath)
    : fd_(openMarker(dataPath))
    , held_(fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
{
}

SoleUse::~SoleUse()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace corvalle
