#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

/// Closes a file descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

FileBytesRead FileBytes::Read(const std::filesystem::path& path, size_t maxBytes) {
    const std::string tooLarge = fmt::format("is larger than {} MB", maxBytes >> 20);
    // Opened without waiting, then looked at: a FIFO opens at once this way (and is refused),
    // and what is looked at is what was opened, even if the name changes hands in between.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return {std::nullopt, "cannot be read", errno == ENOENT || errno == ENOTDIR};
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return {std::nullopt, "cannot be read"};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, "is not a regular file"};
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return {std::nullopt, tooLarge};
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    // Read up to one byte past the limit, in case the file grew since it was looked at.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {std::nullopt, "cannot be read"};
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > maxBytes) return {std::nullopt, tooLarge};
    }
    return {std::move(bytes), {}};
}

namespace {

/// Writes every byte to `fd` and closes it; errno's reason when anything failed.
std::string WriteAndClose(Descriptor& file, std::string_view bytes) {
    std::string problem;
    for (size_t done = 0; done < bytes.size() && problem.empty();) {
        const ssize_t n = ::write(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            problem = std::strerror(n < 0 ? errno : EIO);
        else
            done += static_cast<size_t>(n);
    }
    // A file system may report a failed write only when the file closes (NFS, some FUSE).
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    return problem;
}

}  // namespace

std::string FileBytes::Write(const std::filesystem::path& path, std::string_view bytes) {
    const auto fail = [&path](const std::string& reason) {
        return fmt::format("cannot write {}: {}", path.string(), reason);
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        if (std::filesystem::is_directory(status)) return fail("it is a folder");
        // Without waiting for a reader: a FIFO nobody reads fails at once (ENXIO) instead of
        // blocking the game. Once open, writes wait as they would on any pipe.
        Descriptor device{::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)};
        if (device.fd < 0) return fail(std::strerror(errno));
        const int flags = ::fcntl(device.fd, F_GETFL);
        if (flags >= 0) ::fcntl(device.fd, F_SETFL, flags & ~O_NONBLOCK);
        const std::string problem = WriteAndClose(device, bytes);
        return problem.empty() ? std::string() : fail(problem);
    }
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) target = resolved;
    }
    // Named per process: two runs writing the same file at once never write into one temporary.
    std::filesystem::path temp = target;
    temp += fmt::format(".{}.part", static_cast<long>(::getpid()));
    Descriptor file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (file.fd < 0) return fail(std::strerror(errno));
    std::string problem = WriteAndClose(file, bytes);
    if (problem.empty() && ::rename(temp.c_str(), target.c_str()) != 0) problem = std::strerror(errno);
    if (problem.empty()) return {};
    ::unlink(temp.c_str());
    return fail(problem);
}

}  // namespace engine
