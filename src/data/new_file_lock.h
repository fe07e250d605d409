#pragma once

#include <QString>

// Serialises the setting up of a data file that is missing or still empty. The first process
// to open such a file writes its header (an encrypted file's salt with it) while it holds an
// exclusive lock on a small file beside it ("URLDATA.TPS-lock"); every other process that
// finds the file missing or empty waits for that lock and then opens what the first one
// wrote, instead of taking an empty file for its own and making a header of its own.
namespace corvalle {

class NewFileLock {
public:
    // Waits up to `waitMs` for the lock when the file at `dataPath` is missing or empty;
    // takes no lock for a file that has content.
    NewFileLock(const QString& dataPath, int waitMs);
    ~NewFileLock(); // releases the lock
    NewFileLock(const NewFileLock&) = delete;
    NewFileLock& operator=(const NewFileLock&) = delete;

    // Whether the lock could not be had in time: another process is still setting the file up.
    bool timedOut() const { return timedOut_; }
    // Whether the file is to be set up by this process: it is held and the file still empty.
    bool setsUp() const;

private:
    QString dataPath_;
    int fd_ = -1;
    bool timedOut_ = false;
};

// Whether the file at `path` is missing or holds nothing.
bool isMissingOrEmpty(const QString& path);

} // namespace corvalle
