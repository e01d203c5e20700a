/*
 * Checks how a save location is chosen from its inputs and how the folders leading to it are made.
 * The resolver takes the environment values as arguments, so the cases pass them directly and
 * leave the process environment alone. Choosing a location gives a path or an error, while making
 * folders returns an error text that is empty on success. The folder cases work on disk inside a
 * temporary folder.
 */
#include "engine/store/SaveLocation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace engine {
namespace {

using testing_support::TempFolder;
using testing_support::WriteFile;

struct ResolveCase {
    const char* description;
    std::string explicitPath;
    const char* xdgDataHome;
    const char* home;
    std::string expected;  ///< "" when no location can be found
};

TEST(SaveLocationTest, ResolvePrefersTheExplicitPathThenXdgDataHomeThenHome) {
    const ResolveCase cases[] = {
        {"explicit path wins", "saves/mine.db", "/xdg", "/home/p", "saves/mine.db"},
        {"xdg data home", "", "/xdg", "/home/p", "/xdg/game/progress.db"},
        {"empty xdg falls back to home", "", "", "/home/p", "/home/p/.local/share/game/progress.db"},
        {"unset xdg falls back to home", "", nullptr, "/home/p", "/home/p/.local/share/game/progress.db"},
        {"relative xdg is ignored", "", "relative/data", "/home/p", "/home/p/.local/share/game/progress.db"},
        {"nothing set", "", nullptr, "", ""},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.description);
        const auto result =
            SaveLocation::Resolve(c.explicitPath, c.xdgDataHome, c.home, "game", "progress.db");
        EXPECT_EQ(result.file.string(), c.expected);
        // One of the two is filled and the other empty: the last case wants no path, so it must
        // bring an error text.
        EXPECT_EQ(result.error.empty(), !c.expected.empty()) << result.error;
    }
}

TEST(SaveLocationTest, AUserFolderOfAnotherKindFollowsTheSameRulesUnderItsOwnHomeBase) {
    EXPECT_EQ(SaveLocation::UserFolder("/xdg-cache", "/home/p", ".cache", "game").string(),
              "/xdg-cache/game");
    // A relative base counts as unset, so the path is built from home, the kind's own base and the
    // game's folder.
    EXPECT_EQ(SaveLocation::UserFolder("rel", "/home/p", ".cache", "game").string(), "/home/p/.cache/game");
    EXPECT_EQ(SaveLocation::UserFolder(nullptr, "", ".cache", "game").string(), "");
}

TEST(SaveLocationTest, CreateParentFoldersMakesEveryMissingLevel) {
    TempFolder folder;
    const auto file = folder / "a/b/c/progress.db";
    EXPECT_EQ(SaveLocation::CreateParentFolders(file), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b/c"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(SaveLocation::CreateParentFolders(file), "");  // already there
    // A bare file name has no parent folder to make, which counts as success.
    EXPECT_EQ(SaveLocation::CreateParentFolders("progress.db"), "");
}

TEST(SaveLocationTest, CreateParentFoldersReportsAFileInTheWayNamingTheSavePath) {
    TempFolder folder;
    WriteFile(folder / "blocker", "x");
    // The blocking file is the direct parent in one path and a grandparent in the other, where a
    // folder would have to be made below it.
    for (const char* relative : {"blocker/progress.db", "blocker/deeper/progress.db"}) {
        const auto file = folder / relative;
        const std::string error = SaveLocation::CreateParentFolders(file);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
