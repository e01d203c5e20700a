#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FileBytesRead;

/// Whole files read and written as a damaged disk, a full disk or a hand may have them.
/// Reading takes only a regular file (after symbolic links), and only up to a size: a FIFO
/// would block its reader until some writer came, and a device such as /dev/zero never ends;
/// both are refused without a byte read. Writing never leaves half a file in the place of the
/// old one, and says so when any byte did not reach the disk.
class FileBytes {
public:
    /// The contents of `path`, or the reason it was not read: "cannot be read", "is not a
    /// regular file" or "is larger than N MB" (N = `maxBytes` in whole MB, rounded down).
    static FileBytesRead Read(const std::filesystem::path& path, size_t maxBytes);

    /// Writes `bytes` as the whole of `path`: into a temporary file beside it (beside the
    /// target of a symbolic link), renamed over the path once every byte is written and the
    /// file closed, so that a failure leaves the old file or none. Something in place that is
    /// not a regular file (a device, a FIFO) is written into as it stands; a FIFO that nobody
    /// reads is a failure, not a wait. Returns "" on
    /// success, else "cannot write PATH: reason" (and nothing of the temporary file is left).
    static std::string Write(const std::filesystem::path& path, std::string_view bytes);
};

struct FileBytesRead {
    std::optional<std::string> bytes;  ///< set when the whole file was read
    std::string error;                 ///< why not, as the end of a sentence naming the file
    bool missing = false;              ///< nothing is at the path (the error says "cannot be read")
};

}  // namespace engine
