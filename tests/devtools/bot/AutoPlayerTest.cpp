// The bot plays the real program from a fresh save through the joystick and the HUD.
#include "devtools/bot/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/store/SqliteStore.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"

namespace devtools {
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
    EXPECT_GE(opening.store->GetInt("GARDENLV0", 0), 1) << "the first tree is bought (more may follow)";
}

// The shortened journey CI plays: a fresh save to the first gold a customer pays at a counter and
// the first worker hired from the staff panel, both within ten game minutes (the first farmer is
// hired at 1:13 with the first flying reward's gold: the bot saves for a hand before its own
// upgrades).
TEST(AutoPlayerTest, AShortJourneyEarnsTheFirstCounterGoldAndHiresTheFirstWorker) {
    TempFolder folder;
    const std::string save = (folder / "progress.db").string();
    const std::string trace = (folder / "trace.jsonl").string();
    const ProgramRun run =
        testing_support::RunProgram(folder, {"--headless", "--autoplay", "--seconds", "600", "--save", save,
                                             "--trace", trace, "--log-level", "warn"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << "no warning or error: " << run.err;
    const std::string lines = testing_support::ReadFile(trace);
    // A counter's payment is a "currency" event; hiring sends "UnlockFarmer0", "UnlockPorter0" or
    // "UnlockSeller0".
    const size_t gold = lines.find("\"event\":\"currency\"");
    EXPECT_NE(gold, std::string::npos) << "no gold paid at a counter";
    const size_t hire =
        std::min({lines.find("\"event\":\"UnlockFarmer0\""), lines.find("\"event\":\"UnlockPorter0\""),
                  lines.find("\"event\":\"UnlockSeller0\"")});
    EXPECT_NE(hire, std::string::npos) << "no worker hired";
    const size_t hired = run.out.find(": hired row1 (List_");
    EXPECT_NE(hired, std::string::npos) << run.out;
    // A player alone hires a hand before buying fuller or faster hands of its own.
    const size_t ownUpgrade = run.out.find("(List_player) for ");
    if (ownUpgrade != std::string::npos) {
        EXPECT_LT(hired, ownUpgrade) << run.out;
    }
    EXPECT_NE(run.out.find("autoplay summary: 0:09:59 game time"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace devtools
