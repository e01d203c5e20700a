#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

/// A SQLite file layer for tests only: forwards everything to the platform's own layer and,
/// before every write to any file (a write or a truncation of the database or its journal),
/// asks a hook whether to go ahead, to fail that write as a full disk would, or to end the
/// process there as a kill would. Installed as SQLite's default, so stores opened afterwards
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
    /// Starts counting from 0 again and removes the hook.
    static void Reset();
};

}  // namespace testing_support
