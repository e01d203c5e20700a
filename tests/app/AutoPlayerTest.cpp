// The bot plays the real program from a fresh save through the joystick and the HUD.
#include "app/AutoPlayer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/store/SqliteStore.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"

namespace app {
namespace {

using testing_support::ProgramRun;
using testing_support::TempFolder;

TEST(AutoPlayerTest, FromAFreshSaveTheBotBuysATreeOpensTheFactoryAndCarriesCocoaToTheGrinder) {
    TempFolder folder;
    const std::string save = (folder / "progress.db").string();
    const ProgramRun run = testing_support::RunProgram(
        folder, {"--headless", "--autoplay", "--seconds", "120", "--save", save, "--log-level", "warn"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Progress lines name each purchase with its game time and the gold left.
    const size_t tree = run.out.find("gold 45: bought 0/cocoaBase at (");
    ASSERT_NE(tree, std::string::npos) << run.out;
    EXPECT_EQ(run.out.rfind("autoplay 0:00:0", tree), run.out.rfind("autoplay ", tree))
        << "within ten seconds";
    EXPECT_NE(run.out.find(") for 5\n", tree), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(": bought 0/flowLine/0/Lock"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("autoplay 0:01:00 gold "), std::string::npos) << "a status line every game minute";
    EXPECT_NE(run.out.find("autoplay summary: 0:01:59 game time, world 1"), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << "no warning or error: " << run.err;

    engine::SqliteStoreOpening opening = engine::SqliteStore::Open(save);
    ASSERT_TRUE(opening.store) << opening.error;
    EXPECT_EQ(opening.store->GetInt("GARDENLV0", 0), 1);
}

}  // namespace
}  // namespace app
