/*
 * Puts a shim between SQLite and the platform's file layer. Open places the real file object
 * behind the shim's own and installs a method table whose entries forward to it. Write and
 * Truncate first pass through BeforeWrite, which counts the attempt and lets the hook allow it,
 * refuse it or kill the process. The hook and the counter are global and shared by all open files,
 * so a write number refers to the whole process, not to one database.
 */
#include "support/FaultVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstring>
#include <mutex>

namespace testing_support {
namespace {

sqlite3_vfs* g_real = nullptr;
// SQLite keeps a pointer to a registered layer, so this object has to live as long as the process.
sqlite3_vfs g_shim;
FaultVfs::Hook g_hook;
int64_t g_writes = 0;

// `base` must stay the first member: SQLite only knows a sqlite3_file pointer, and the methods
// cast it back to ShimFile.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // the platform layer's file, placed right after this struct
    const char* path;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

// Returns SQLITE_OK to go ahead, or the error to report instead of writing.
int BeforeWrite(sqlite3_file* f) {
    // Counted before the hook is asked, so the first write is number 1 and refused writes count
    // too.
    ++g_writes;
    const FaultVfs::Action action =
        g_hook ? g_hook(g_writes,
                        reinterpret_cast<ShimFile*>(f)->path ? reinterpret_cast<ShimFile*>(f)->path : "")
               : FaultVfs::Action::Proceed;
    switch (action) {
        case FaultVfs::Action::Proceed:
            return SQLITE_OK;
        case FaultVfs::Action::FailDiskFull:
            return SQLITE_FULL;
        case FaultVfs::Action::Kill:
            // Whatever reached the files so far stays; nothing after it is written.
            std::raise(SIGKILL);
            // SIGKILL cannot be caught, so this is reached only if raising it failed; the write is
            // then refused.
            return SQLITE_IOERR;
    }
    return SQLITE_OK;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    // A file whose real open failed may have no methods, and then there is nothing to close.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // A full disk keeps its own code, as SQLite reports it differently from an I/O error; any
    // other refusal becomes the error specific to writing.
    if (const int rc = BeforeWrite(f); rc != SQLITE_OK)
        return rc == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = BeforeWrite(f); rc != SQLITE_OK)
        return rc == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
// Not counted and not offered to the hook: a sync adds no data of its own.
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// Once memory is mapped, SQLite changes it directly, so updates of the WAL index do not pass
// through BeforeWrite.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// Version 3 like the unix layer's, so that WAL (shared memory) and memory-mapped reads work.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

// SQLite allocates szOsFile bytes for `f`, which Install made large enough for the shim and the
// real file together.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // `shim + 1` is the first byte after the struct. With 8-byte pointers, ShimFile takes 24
    // bytes, so the real file starts at offset 24.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // Null for a temporary file without a name; BeforeWrite then gives the hook an empty path.
    shim->path = name;  // SQLite keeps the name alive while the file is open
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // The layer above calls Close only when pMethods is set.
    shim->base.pMethods = shim->real->pMethods ? &kMethods : nullptr;
    return rc;
}

}  // namespace

void FaultVfs::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Must come before the registration below: once the shim is the default, this lookup would
        // return the shim itself and every open would call itself without end.
        g_real = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps the platform's functions and data for everything but
        // opening, such as deleting files or reading the clock.
        g_shim = *g_real;
        g_shim.zName = "cocoa-fault";
        // Room for both objects in one allocation, for example 24 bytes plus the real layer's
        // size. With less, the real file would write past the end.
        g_shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
        g_shim.xOpen = Open;
        g_shim.pNext = nullptr;
        // The 1 makes it the default, so connections opened without a layer name use it. Those
        // already open keep the old one.
        sqlite3_vfs_register(&g_shim, 1);
    });
}

void FaultVfs::SetHook(Hook hook) {
    g_hook = std::move(hook);
}

int64_t FaultVfs::Writes() {
    return g_writes;
}

// The shim itself stays installed; later writes are still counted, from 1 again, and all go ahead.
void FaultVfs::Reset() {
    g_writes = 0;
    g_hook = nullptr;
}

}  // namespace testing_support
