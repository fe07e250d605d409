/*
 * Puts a SQLite VFS in front of the default one that counts writes to main databases and their
 * rollback journals and kills the process when a countdown reaches zero. dieAtWrite() registers it
 * on first use and sets the countdown; files opened after that pass through dyingOpen(), whose
 * method table sends writes to dyingWrite() and forwards the rest. The counters and tables are
 * process-wide, and a connection opened before the first dieAtWrite() keeps its old VFS and is not
 * counted.
 */
#include "support/dying_writes.h"

#include <csignal>

#include <sqlite3.h>

namespace {

int writesLeft = 0;
int writesDone_ = 0;
sqlite3_vfs* realVfs = nullptr;
sqlite3_io_methods dyingMethods;
const sqlite3_io_methods* realMethods = nullptr;

// SQLite allocates one block per file: this header, then the real VFS's own file object. `base`
// must stay first, since SQLite's file pointer is cast straight to this type.
struct DyingFile {
    sqlite3_file base;
    bool counted;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

DyingFile* dying(sqlite3_file* file)
{
    return reinterpret_cast<DyingFile*>(file);
}

int dyingWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    if (dying(file)->counted) {
        ++writesDone_;
        // The kill precedes the forwarded write: with n = 3, two counted writes reach the file and
        // the third does not. From 0 the count drops to -1 and misses zero, so nothing is killed.
        if (--writesLeft == 0)
            std::raise(SIGKILL);
    }
    return realMethods->xWrite(dying(file)->real(), data, amount, offset);
}

int dyingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    DyingFile* d = dying(file);
    d->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    const int rc = realVfs->xOpen(realVfs, name, d->real(), flags, outFlags);
    if (rc != SQLITE_OK || !d->real()->pMethods) {
        // A null method table tells SQLite there is nothing to close.
        d->base.pMethods = nullptr;
        return rc;
    }
    realMethods = d->real()->pMethods;
    dyingMethods = *realMethods;
    // Version 1 has no shared-memory or mapping methods; the copied ones would be handed this
    // header instead of the real file.
    dyingMethods.iVersion = 1;
    // Every other method forwards to the real file, which lies right behind this header.
    dyingMethods.xClose = [](sqlite3_file* f) { return realMethods->xClose(dying(f)->real()); };
    dyingMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return realMethods->xRead(dying(f)->real(), b, n, o);
    };
    dyingMethods.xWrite = dyingWrite;
    dyingMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
        return realMethods->xTruncate(dying(f)->real(), s);
    };
    dyingMethods.xSync = [](sqlite3_file* f, int s) {
        return realMethods->xSync(dying(f)->real(), s);
    };
    dyingMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
        return realMethods->xFileSize(dying(f)->real(), s);
    };
    dyingMethods.xLock = [](sqlite3_file* f, int l) {
        return realMethods->xLock(dying(f)->real(), l);
    };
    dyingMethods.xUnlock = [](sqlite3_file* f, int l) {
        return realMethods->xUnlock(dying(f)->real(), l);
    };
    dyingMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return realMethods->xCheckReservedLock(dying(f)->real(), r);
    };
    dyingMethods.xFileControl = [](sqlite3_file* f, int o, void* a) {
        return realMethods->xFileControl(dying(f)->real(), o, a);
    };
    dyingMethods.xSectorSize = [](sqlite3_file* f) {
        return realMethods->xSectorSize(dying(f)->real());
    };
    dyingMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return realMethods->xDeviceCharacteristics(dying(f)->real());
    };
    d->base.pMethods = &dyingMethods;
    return SQLITE_OK;
}

} // namespace

void dieAtWrite(int n)
{
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs vfs;
    if (!realVfs) {
        realVfs = sqlite3_vfs_find(nullptr);
        vfs = *realVfs;
        vfs.iVersion = 1;
        vfs.zName = "dying";
        // Room for the header and the real file behind it, as real() expects.
        vfs.szOsFile = static_cast<int>(sizeof(DyingFile)) + realVfs->szOsFile;
        vfs.xOpen = dyingOpen;
        // The 1 makes it the default, so opens that name no VFS use it.
        sqlite3_vfs_register(&vfs, 1);
    }
    writesDone_ = 0;
    writesLeft = n;
}

int writesDone()
{
    return writesDone_;
}
