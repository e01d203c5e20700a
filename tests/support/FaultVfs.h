#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

/// A SQLite file layer for tests only: forwards everything to the platform's own layer and,
/// before every write to any file (a write or a truncation of the database or its journal),
/// asks a hook whether to go ahead, to fail that write as a full disk would, or to end the
/// process there as a kill would. It can also play a disk with little room left, and count
/// syncs. Installed as SQLite's default, so stores opened afterwards
/// use it without knowing.
class FaultVfs {
public:
    enum class Action { Proceed, FailDiskFull, Kill };
    /// Called with the 1-based number of the write since the last Reset and the file's path.
    using Hook = std::function<Action(int64_t write, const std::string& file)>;

    /// Makes the shim SQLite's default layer (once per process; later calls do nothing).
    static void Install();
    /// Replaces the hook (an empty hook lets every write through).
    static void SetHook(Hook hook);
    /// Writes asked for since the last Reset, failed ones included.
    static int64_t Writes();
    /// Makes the disk hold only `bytes` more than it does now: a write or a shared-memory map
    /// that would grow the files past that fails as a full disk does, and shrinking or
    /// deleting files gives room back. A negative value lifts the limit (the default).
    static void SetFreeBytes(int64_t bytes);
    /// The least room left since SetFreeBytes (its value when nothing grew).
    static int64_t LeastFreeBytes();
    /// Whether syncs reach the disk (they do until this is called): tests that open thousands
    /// of saves check what the files hold, not that they outlive a power cut.
    static void SetSyncing(bool syncing);
    /// Syncs asked for since the last Reset of files whose path ends with `suffix` ("" for all).
    static int64_t Syncs(const std::string& suffix);
    /// Starts counting from 0 again, removes the hook and lets syncs through again.
    static void Reset();
};

}  // namespace testing_support
