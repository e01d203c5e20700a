/*
 * Checks that a save can be locked by one holder at a time, and that a refusal names the save and
 * the process holding it. Both attempts come from this one process, so the lock has to conflict
 * within a process too, which POSIX fcntl record locks would not do.
 */
#include "engine/store/SaveLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/TempFolder.h"

namespace engine {
namespace {

using testing_support::TempFolder;

TEST(SaveLockTest, ASecondLockOfTheSameSaveIsRefusedNamingTheSaveAndTheHolder) {
    TempFolder folder;
    const auto save = folder / "progress.db";
    SaveLock::Result first = SaveLock::Acquire(save);
    ASSERT_TRUE(first.lock) << first.error;

    const SaveLock::Result second = SaveLock::Acquire(save);

    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.holder, static_cast<long>(getpid()));
    EXPECT_NE(second.error.find(save.string()), std::string::npos) << second.error;
    EXPECT_NE(second.error.find(std::to_string(getpid())), std::string::npos) << second.error;
    // Released with its holder, and free for the next game.
    first.lock.reset();
    EXPECT_TRUE(SaveLock::Acquire(save).lock);
}

TEST(SaveLockTest, ALinkToALockedSaveIsTheSameSave) {
    TempFolder folder;
    const auto save = folder / "progress.db";
    // The link is made before anything has created progress.db, so its target need not exist yet.
    std::filesystem::create_symlink(save, folder / "link.db");
    const SaveLock::Result first = SaveLock::Acquire(save);
    ASSERT_TRUE(first.lock) << first.error;

    EXPECT_FALSE(SaveLock::Acquire(folder / "link.db").lock);
    // A different name in the same folder stays free: the lock covers one save, not its folder.
    EXPECT_TRUE(SaveLock::Acquire(folder / "other.db").lock);
}

}  // namespace
}  // namespace engine
