/*
 * Registers with SQLite a file system that keeps the engine's temporary files in memory blocks and
 * passes other files on to the default one. memoryTempFileSystem() registers it once and gives the
 * name by which a connection asks for it. The engine then opens its files through openFile(),
 * which is where the two kinds part: a temporary file gets the method table of the memory
 * functions, while any other gets the default system's table and no longer passes through here.
 * Calls that concern paths, libraries or the clock are forwarded through the pointer kept in
 * pAppData.
 */
#include "data/memory_temp_files.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace corvalle {
namespace {

constexpr char systemName[] = "corvalle-memory-temp";
// Temporary files grow by blocks, so that a large one is never copied to grow it.
constexpr sqlite3_int64 blockSize = 64 * 1024;
constexpr int temporaryKinds = SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL |
                               SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TRANSIENT_DB;

// The engine allocates this storage and runs no constructor or destructor on it. The blocks
// therefore hang on a plain pointer, created in openFile() and deleted in memoryClose().
struct MemoryFile {
    sqlite3_file base; // first: the engine sees a sqlite3_file
    std::vector<std::unique_ptr<char[]>>* blocks;
    sqlite3_int64 size;
};

MemoryFile& memoryFile(sqlite3_file* f)
{
    return *reinterpret_cast<MemoryFile*>(f);
}

// Calls `each(block, offset in it, length)` for the bytes [offset, offset + amount).
template <class Each> void forEachBlockPart(sqlite3_int64 offset, sqlite3_int64 amount, Each each)
{
    // With blocks of 65536 bytes, offset 65000 and amount 1000 give two parts: 536 bytes at 65000
    // in block 0, then 464 bytes at 0 in block 1.
    while (amount > 0) {
        const sqlite3_int64 block = offset / blockSize;
        const sqlite3_int64 within = offset % blockSize;
        const sqlite3_int64 length = std::min(amount, blockSize - within);
        each(size_t(block), size_t(within), size_t(length));
        offset += length;
        amount -= length;
    }
}

int memoryClose(sqlite3_file* f)
{
    delete memoryFile(f).blocks;
    memoryFile(f).blocks = nullptr;
    return SQLITE_OK;
}

int memoryRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset)
{
    MemoryFile& file = memoryFile(f);
    char* to = static_cast<char*>(out);
    // For a size of 100000, reading 4096 bytes at 99000 finds 1000 available. An offset past the
    // end gives 0, so no block is touched and the whole buffer is zeroed below.
    const sqlite3_int64 available = std::clamp<sqlite3_int64>(file.size - offset, 0, amount);
    forEachBlockPart(offset, available, [&](size_t block, size_t within, size_t length) {
        std::memcpy(to, (*file.blocks)[block].get() + within, length);
        to += length;
    });
    if (available == amount)
        return SQLITE_OK;
    // The engine expects the part beyond the end zeroed.
    std::memset(static_cast<char*>(out) + available, 0, size_t(amount - available));
    return SQLITE_IOERR_SHORT_READ;
}

int memoryWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset)
{
    MemoryFile& file = memoryFile(f);
    try {
        // Rounded up to whole blocks: 4096 bytes written at 65536 end at 69632 and need 2. New
        // blocks come zeroed from make_unique.
        const size_t needed = size_t((offset + amount + blockSize - 1) / blockSize);
        while (file.blocks->size() < needed) {
            file.blocks->push_back(std::make_unique<char[]>(blockSize));
        }
    } catch (const std::bad_alloc&) {
        // An exception must not pass through the engine's C code. The size is still unchanged
        // here, so blocks already added are merely spare room.
        return SQLITE_IOERR_NOMEM;
    }
    const char* from = static_cast<const char*>(in);
    forEachBlockPart(offset, amount, [&](size_t block, size_t within, size_t length) {
        std::memcpy((*file.blocks)[block].get() + within, from, length);
        from += length;
    });
    // Writing inside the file must not shorten it.
    file.size = std::max(file.size, offset + amount);
    return SQLITE_OK;
}

int memoryTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    MemoryFile& file = memoryFile(f);
    if (size < file.size) {
        file.size = size;
        // Only whole blocks past the new end are freed: a size of 70000 keeps 2, a size of 0 keeps
        // none. A request to grow is ignored.
        file.blocks->resize(size_t((size + blockSize - 1) / blockSize));
    }
    return SQLITE_OK;
}

int memorySync(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int memoryFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    *size = memoryFile(f).size;
    return SQLITE_OK;
}

int memoryLock(sqlite3_file*, int)
{
    return SQLITE_OK; // a temporary file has one user
}

int memoryCheckReservedLock(sqlite3_file*, int* reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}

int memoryFileControl(sqlite3_file*, int, void*)
{
    // Tells the engine that the request is not handled here.
    return SQLITE_NOTFOUND;
}

int memorySectorSize(sqlite3_file*)
{
    return 4096;
}

int memoryDeviceCharacteristics(sqlite3_file*)
{
    // Nothing written here outlives the process, so no half-done or reordered write can be found
    // after a crash.
    return SQLITE_IOCAP_ATOMIC | SQLITE_IOCAP_SAFE_APPEND | SQLITE_IOCAP_SEQUENTIAL |
           SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

// Entries count by position; memoryLock stands twice, for locking and unlocking.
const sqlite3_io_methods memoryMethods = {
    1, // no shared memory, no mapping: the engine reads and writes through the calls
    memoryClose,
    memoryRead,
    memoryWrite,
    memoryTruncate,
    memorySync,
    memoryFileSize,
    memoryLock,
    memoryLock,
    memoryCheckReservedLock,
    memoryFileControl,
    memorySectorSize,
    memoryDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

sqlite3_vfs* systemFiles(sqlite3_vfs* vfs)
{
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int openFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    // A file without a name is temporary to the engine whatever its flags, so it stays in memory
    // too.
    if (name && !(flags & temporaryKinds))
        return systemFiles(vfs)->xOpen(systemFiles(vfs), name, f, flags, outFlags);
    MemoryFile& file = memoryFile(f);
    file.base.pMethods = nullptr; // not opened until the blocks are there
    file.blocks = new (std::nothrow) std::vector<std::unique_ptr<char[]>>();
    if (!file.blocks)
        return SQLITE_NOMEM;
    file.size = 0;
    file.base.pMethods = &memoryMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

// The rest is the system's own.
int deleteFile(sqlite3_vfs* vfs, const char* name, int syncDirectory)
{
    // The system's functions must be given their own vfs, not this one, since they may read their
    // own data from it.
    return systemFiles(vfs)->xDelete(systemFiles(vfs), name, syncDirectory);
}
int access(sqlite3_vfs* vfs, const char* name, int flags, int* result)
{
    return systemFiles(vfs)->xAccess(systemFiles(vfs), name, flags, result);
}
int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out)
{
    return systemFiles(vfs)->xFullPathname(systemFiles(vfs), name, size, out);
}
void* dlOpen(sqlite3_vfs* vfs, const char* name)
{
    return systemFiles(vfs)->xDlOpen(systemFiles(vfs), name);
}
void dlError(sqlite3_vfs* vfs, int size, char* out)
{
    systemFiles(vfs)->xDlError(systemFiles(vfs), size, out);
}
void (*dlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void)
{
    return systemFiles(vfs)->xDlSym(systemFiles(vfs), handle, symbol);
}
void dlClose(sqlite3_vfs* vfs, void* handle)
{
    systemFiles(vfs)->xDlClose(systemFiles(vfs), handle);
}
int randomness(sqlite3_vfs* vfs, int size, char* out)
{
    return systemFiles(vfs)->xRandomness(systemFiles(vfs), size, out);
}
int sleepFor(sqlite3_vfs* vfs, int microseconds)
{
    return systemFiles(vfs)->xSleep(systemFiles(vfs), microseconds);
}
int currentTime(sqlite3_vfs* vfs, double* now)
{
    return systemFiles(vfs)->xCurrentTime(systemFiles(vfs), now);
}
int lastError(sqlite3_vfs* vfs, int size, char* out)
{
    return systemFiles(vfs)->xGetLastError(systemFiles(vfs), size, out);
}
int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
{
    return systemFiles(vfs)->xCurrentTimeInt64(systemFiles(vfs), now);
}

sqlite3_vfs* registered()
{
    sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which is forwarded below.
    if (!system || system->iVersion < 2)
        return nullptr;
    // Static because the engine keeps the pointer after registration.
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // The same storage holds either kind of file, so it must fit the larger.
    vfs.szOsFile = std::max(system->szOsFile, int(sizeof(MemoryFile)));
    vfs.mxPathname = system->mxPathname;
    vfs.zName = systemName;
    vfs.pAppData = system;
    vfs.xOpen = openFile;
    vfs.xDelete = deleteFile;
    vfs.xAccess = access;
    vfs.xFullPathname = fullPathname;
    vfs.xDlOpen = dlOpen;
    vfs.xDlError = dlError;
    vfs.xDlSym = dlSym;
    vfs.xDlClose = dlClose;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleepFor;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = lastError;
    vfs.xCurrentTimeInt64 = currentTimeInt64;
    // The 0 leaves the default file system as it is; only connections that name this one use it.
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? &vfs : nullptr;
}

} // namespace

const char* memoryTempFileSystem()
{
    // Runs once, even with several threads calling; a failure is kept as well, and later calls
    // return null again.
    static sqlite3_vfs* vfs = registered();
    return vfs ? vfs->zName : nullptr;
}

} // namespace corvalle
