#pragma once

#include <QString>

// Tells whether the last run that had a data file open ended without closing it. Every
// process that opens the file holds a shared lock on a small marker file beside it
// ("URLDATA.TPS-run") while the file is open: the first one in writes "open", the last one
// out writes "closed". A marker that says "open" while no process holds it was left by a run
// that ended without closing; one that says "damaged" was left by a run that found the file
// damaged, and stays so until a check finds the file sound.
namespace corvalle {

class CleanEndMarker {
public:
    explicit CleanEndMarker(const QString& dataPath);
    ~CleanEndMarker(); // ends the run
    CleanEndMarker(const CleanEndMarker&) = delete;
    CleanEndMarker& operator=(const CleanEndMarker&) = delete;

    // Whether the file should be checked before use: the last run did not end cleanly, or
    // the file was found damaged.
    bool needsCheck() const { return needsCheck_; }
    // The check found the file sound (or damaged): the marker says so from now on.
    void noteSound();
    void noteDamaged();

private:
    void write(const char* state);

    int fd_ = -1;
    bool needsCheck_ = false;
    bool damaged_ = false;
};

// Keeps other processes from opening the data file while its files are replaced: held only
// when no other process has the file open, and then until it is destroyed.
class SoleUse {
public:
    explicit SoleUse(const QString& dataPath);
    ~SoleUse();
    SoleUse(const SoleUse&) = delete;
    SoleUse& operator=(const SoleUse&) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

} // namespace corvalle
