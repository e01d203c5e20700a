#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// One game per save: an exclusive advisory lock (flock) on "<save>.lock" beside the save's
/// real file, held for the object's life and released by the system when the process ends,
/// however it ends. The holder's process id is written into the lock file for the one refused.
class SaveLock {
public:
    /// The outcome of taking the lock.
    struct Result {
        std::unique_ptr<SaveLock> lock;  ///< null when the lock is not ours
        long holder = 0;                 ///< the process holding it (0: not known)
        std::string error;               ///< one line naming the save (and the holder); empty on success
    };

    /// Takes the lock of the save `file` without waiting.
    static Result Acquire(const std::filesystem::path& file);

    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    /// The lock file.
    const std::filesystem::path& File() const { return file_; }

private:
    SaveLock(std::filesystem::path file, int descriptor);

    std::filesystem::path file_;
    int descriptor_;
};

}  // namespace engine
