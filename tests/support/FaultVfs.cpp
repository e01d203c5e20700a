/*
 * Puts a layer between SQLite and the platform's file layer that can refuse, count or cut short
 * what reaches the disk. Install copies the platform layer and registers the copy as default; Open
 * then wraps each file, and the other calls unwrap it and forward. Writes and truncations pass
 * BeforeWrite, which counts them and asks the hook, then Take, which charges growth against the
 * room left. The hook, counters and room are process-wide, shared by all wrapped files, so Reset
 * belongs between tests. Connections opened before Install keep the platform layer.
 */
#include "support/FaultVfs.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace testing_support {
namespace {

sqlite3_vfs* g_real = nullptr;
// SQLite keeps the pointer it is given at registration, so this has to live as long as the
// process.
sqlite3_vfs g_shim;
FaultVfs::Hook g_hook;
int64_t g_writes = 0;
bool g_syncing = true;
int64_t g_free = -1;  // room left on the played disk; < 0: no limit
int64_t g_leastFree = -1;
std::map<std::string, int64_t> g_synced;  // syncs by path

struct ShimFile {
    // Must stay the first member: SQLite hands back a sqlite3_file*, and the casts to ShimFile*
    // rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;  // the platform layer's file, placed right after this struct
    const char* path;
    int64_t sharedBytes;  // bytes of shared memory mapped so far
};

// Takes `growth` bytes of the played disk's room; false when there is not that much left.
bool Take(int64_t growth) {
    // Without a limit, or when nothing grows, the balance stays untouched; callers may pass a
    // negative growth for a shrinking file.
    if (g_free < 0 || growth <= 0) return true;
    // A refusal charges nothing. Growth equal to the room left still fits: 100 from 100 leaves 0.
    if (growth > g_free) return false;
    g_free -= growth;
    g_leastFree = std::min(g_leastFree, g_free);
    return true;
}

void GiveBack(int64_t bytes) {
    // Without the first test, freeing 50 bytes at -1 (no limit) would give 49 and so impose a
    // limit.
    if (g_free >= 0 && bytes > 0) g_free += bytes;
}

int64_t SizeOf(sqlite3_file* real) {
    sqlite3_int64 size = 0;
    return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

// Returns SQLITE_OK to go ahead, or the error to report instead of writing.
int BeforeWrite(sqlite3_file* f) {
    // Counted before the hook runs, so the first write is number 1 and refused writes count too.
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
        // SIGKILL cannot be caught, so no handler, destructor or SQLite rollback runs in this
        // process.
        case FaultVfs::Action::Kill:
            // Whatever reached the files so far stays; nothing after it is written.
            std::raise(SIGKILL);
            return SQLITE_IOERR;
    }
    return SQLITE_OK;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    // A file whose open failed may have no methods, and then there is nothing to close.
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = BeforeWrite(f); rc != SQLITE_OK)
        return rc == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    // Only bytes past the present end are charged: 50 bytes at offset 80 of a 100-byte file take
    // 30, and an overwrite inside the file takes none.
    if (!Take(offset + amount - SizeOf(Real(f)))) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = BeforeWrite(f); rc != SQLITE_OK)
        return rc == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
    // Measured before truncating, since the old size is lost afterwards. Cutting 300 bytes to 100
    // takes nothing and gives back 200, but only once the platform layer has succeeded; growing
    // pays up front.
    const int64_t before = SizeOf(Real(f));
    if (!Take(size - before)) return SQLITE_FULL;
    const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
    if (rc == SQLITE_OK) GiveBack(before - size);
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    const char* path = reinterpret_cast<ShimFile*>(f)->path;
    // Counted even when syncing is off, so tests can check that a sync was asked for without
    // paying for it.
    ++g_synced[path ? path : ""];
    return g_syncing ? Real(f)->pMethods->xSync(Real(f), flags) : SQLITE_OK;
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
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // Regions are numbered from 0, so region 1 of 32768 bytes ends at 65536; if region 0 was
    // already charged, only the other 32768 are taken. Widening before the multiplication keeps
    // large products from overflowing.
    const int64_t end = int64_t{page + 1} * size;
    if (extend && end > shim->sharedBytes) {
        if (!Take(end - shim->sharedBytes)) return SQLITE_FULL;
        shim->sharedBytes = end;
    }
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // The last connection removes the shared-memory file.
    if (deleteFlag) GiveBack(shim->sharedBytes);
    shim->sharedBytes = 0;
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

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // The platform's file lives in the tail of the same allocation, which the szOsFile set in
    // Install makes large enough.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->path = name;  // SQLite keeps the name alive while the file is open
    shim->sharedBytes = 0;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // The layer above calls Close only when pMethods is set.
    shim->base.pMethods = shim->real->pMethods ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    struct stat info {};
    // The size has to be read while the file still exists; a file that cannot be examined gives
    // back nothing.
    const int64_t size = ::stat(name, &info) == 0 ? info.st_size : 0;
    const int rc = g_real->xDelete(g_real, name, syncDirectory);
    if (rc == SQLITE_OK) GiveBack(size);
    return rc;
}

}  // namespace

void FaultVfs::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Has to come before registration: afterwards the default is the shim itself, and
        // forwarding would call back into it endlessly.
        g_real = sqlite3_vfs_find(nullptr);
        // Copying keeps the platform's version, path limit and remaining methods, so only opening
        // and deleting need replacing here.
        g_shim = *g_real;
        g_shim.zName = "cocoa-fault";
        g_shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
        g_shim.xOpen = Open;
        g_shim.xDelete = Delete;
        g_shim.pNext = nullptr;
        sqlite3_vfs_register(&g_shim, 1);
    });
}

void FaultVfs::SetHook(Hook hook) {
    g_hook = std::move(hook);
}

int64_t FaultVfs::Writes() {
    return g_writes;
}

void FaultVfs::SetFreeBytes(int64_t bytes) {
    g_free = bytes;
    g_leastFree = bytes;
}

int64_t FaultVfs::LeastFreeBytes() {
    return g_leastFree;
}

void FaultVfs::SetSyncing(bool syncing) {
    g_syncing = syncing;
}

int64_t FaultVfs::Syncs(const std::string& suffix) {
    int64_t count = 0;
    // The size test keeps the subtraction from wrapping on paths shorter than the suffix. "-wal"
    // matches "a.db-wal" but not "a.db".
    for (const auto& [path, syncs] : g_synced)
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            count += syncs;
    return count;
}

void FaultVfs::Reset() {
    g_writes = 0;
    g_hook = nullptr;
    g_syncing = true;
    g_synced.clear();
    // Lifts the space limit as well; the shim itself stays registered.
    g_free = g_leastFree = -1;
}

}  // namespace testing_support
