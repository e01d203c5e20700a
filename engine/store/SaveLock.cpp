#include "engine/store/SaveLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/store/SaveLocation.h"

namespace engine {

SaveLock::Result SaveLock::Acquire(const std::filesystem::path& file) {
    Result result;
    const std::filesystem::path real = SaveLocation::FollowLinks(file);
    std::filesystem::path lockFile(real.string() + ".lock");
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        result.error = fmt::format("cannot use the save file \"{}\": cannot open its lock \"{}\": {}",
                                   file.string(), lockFile.string(), std::strerror(errno));
        return result;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        char text[32] = {};
        const ssize_t got = ::pread(descriptor, text, sizeof text - 1, 0);
        ::close(descriptor);
        if (why != EWOULDBLOCK) {
            result.error = fmt::format("cannot use the save file \"{}\": cannot lock \"{}\": {}",
                                       file.string(), lockFile.string(), std::strerror(why));
            return result;
        }
        result.holder = got > 0 ? std::strtol(text, nullptr, 10) : 0;
        result.error = result.holder > 0
                           ? fmt::format("the save file \"{}\" is in use by another game (process {})",
                                         file.string(), result.holder)
                           : fmt::format("the save file \"{}\" is in use by another game", file.string());
        return result;
    }
    // Only the holder writes, so the one refused reads either the whole id or nothing.
    const std::string pid = fmt::format("{}\n", static_cast<long>(::getpid()));
    if (::ftruncate(descriptor, 0) != 0 ||
        ::pwrite(descriptor, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds all the same; only the holder's id is missing for the one refused.
    }
    result.lock.reset(new SaveLock(std::move(lockFile), descriptor));
    return result;
}

SaveLock::SaveLock(std::filesystem::path file, int descriptor)
    : file_(std::move(file)), descriptor_(descriptor) {}

SaveLock::~SaveLock() {
    // Closing releases the lock; the file stays, so that a waiting game never locks a removed one.
    ::close(descriptor_);
}

}  // namespace engine
