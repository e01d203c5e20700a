/*
 * Checks FileBytes::Read and FileBytes::Write against real files, links, FIFOs and device files in
 * a temporary folder. A read returns either the bytes or a reason, with a flag for a path that
 * does not exist; a write returns an empty string on success and an error text otherwise. Calls
 * that could block on a FIFO run on a second thread with a time limit, and a stuck one is released
 * by opening the other end, so a failure is reported and the test run does not hang.
 */
#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "support/TempFolder.h"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// 3 * 1,048,576 = 3,145,728 bytes, which the error text gives as 3 MB.
constexpr size_t kLimit = 3u << 20;

/// Reads `path` on another thread; a read still blocked after a few seconds fails the test and
/// is let go by opening the FIFO for writing.
FileBytesRead ReadWithoutHanging(const std::filesystem::path& path) {
    auto read = std::async(std::launch::async, [path] { return FileBytes::Read(path, kLimit); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the read waits for a writer";
        // With O_NONBLOCK this open fails at once when no reader is there. When it succeeds,
        // closing it again gives the reader an end of file, so the get() below can return.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    return read.get();
}

TEST(FileBytesTest, ReadsARegularFileUpToTheLimitAndRefusesAnythingElseUnread) {
    TempFolder folder;
    WriteFile(folder / "limit.txt", std::string(kLimit, 'a'));
    WriteFile(folder / "over.txt", std::string(kLimit + 1, 'a'));
    WriteFile(folder / "empty.txt", "");
    std::filesystem::create_symlink(folder / "limit.txt", folder / "link.txt");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    // An empty reason marks a case that must be read. The sizes at kLimit and kLimit + 1 pin the
    // limit as inclusive, and a path that goes through a regular file counts as missing, just like
    // an absent one.
    const struct {
        std::filesystem::path path;
        size_t size;         ///< bytes read, when read
        const char* reason;  ///< else why not
        bool missing;
    } cases[] = {
        {folder / "limit.txt", kLimit, "", false},
        {folder / "link.txt", kLimit, "", false},
        {folder / "empty.txt", 0, "", false},
        {folder / "over.txt", 0, "is larger than 3 MB", false},
        {folder / "absent.txt", 0, "cannot be read", true},
        {folder / "empty.txt" / "below", 0, "cannot be read", true},
        {folder.Path(), 0, "is not a regular file", false},
        {folder / "fifo", 0, "is not a regular file", false},
        {"/dev/zero", 0, "is not a regular file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const FileBytesRead read = ReadWithoutHanging(c.path);
        EXPECT_EQ(read.error, c.reason);
        EXPECT_EQ(read.missing, c.missing);
        // An empty file still yields a value, of size 0; only a refused read has none.
        EXPECT_EQ(read.bytes.has_value(), std::string(c.reason).empty());
        if (read.bytes) {
            EXPECT_EQ(read.bytes->size(), c.size);
        }
    }
}

TEST(FileBytesTest, AWriteReplacesTheWholeFileOrLeavesTheOldOneAndNoTemporary) {
    TempFolder folder;
    const std::filesystem::path file = folder / "shot.png";
    EXPECT_EQ(FileBytes::Write(file, "first"), "");
    EXPECT_EQ(ReadFile(file), "first");
    EXPECT_EQ(FileBytes::Write(file, "second, longer"), "");
    EXPECT_EQ(ReadFile(file), "second, longer");
    // Onto the target of a link: the link stays a link.
    std::filesystem::create_symlink(file, folder / "link.png");
    EXPECT_EQ(FileBytes::Write(folder / "link.png", "third"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.png"));
    EXPECT_EQ(ReadFile(file), "third");
    // The two entries are shot.png and link.png.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2)
        << "no temporary file is left";

    // On Linux, writing to /dev/full fails with "no space left", which shows that an error in the
    // writing itself, not just in the opening, reaches the caller.
    const std::string full = FileBytes::Write("/dev/full", std::string(1 << 16, 'x'));
    EXPECT_NE(full.find("cannot write /dev/full: No space left on device"), std::string::npos) << full;
    EXPECT_NE(FileBytes::Write(file / "below.png", "x"), "") << "a file is no folder";
    EXPECT_NE(FileBytes::Write(folder.Path(), "x"), "");
    EXPECT_EQ(ReadFile(file), "third");
    EXPECT_EQ(FileBytes::Write("/dev/null", "gone"), "");
}

TEST(FileBytesTest, AFolderThatRefusesWritesLeavesNothingAndTheOldFileWhole) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
    TempFolder folder;
    const std::filesystem::path file = folder / "shot.png";
    WriteFile(file, "old");
    // Without write permission entries can still be looked up, but none can be created, renamed or
    // removed.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_NE(FileBytes::Write(file, "new"), "");
    // Removing entries needs write permission on the folder, so it is given back before the test
    // ends.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FileBytesTest, AFifoThatNobodyReadsIsAFailureNotAWait) {
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    auto write = std::async(std::launch::async, [&] { return FileBytes::Write(folder / "fifo", "x"); });
    if (write.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the write waits for a reader";
        // A non-blocking open for reading succeeds without a writer and wakes one that is blocked
        // in its own open. The reader stays open until write.get() returns, because writing to a
        // FIFO with no reader left raises SIGPIPE.
        const int reader = ::open((folder / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_EQ(write.get(), "");
        if (reader >= 0) ::close(reader);
        return;
    }
    EXPECT_NE(write.get(), "");
    EXPECT_FALSE(std::filesystem::is_regular_file(folder / "fifo")) << "a FIFO is never replaced";
}

}  // namespace
}  // namespace engine
