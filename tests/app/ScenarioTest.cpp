// Plays the first minutes of the game through the real program with scripted input, then reads
// what happened back from the save file and the scene and interface dumps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "support/BusyMarketSave.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"

namespace app {
namespace {

using testing_support::DumpEntry;
using testing_support::ProgramRun;
using testing_support::ScriptFile;
using testing_support::TempFolder;

// HudText puts this prefix before its paths; nodes outside the battle window have to be looked up
// with DumpEntry and a full path.
const std::string Hud = "UIRoot/normalCanvas/Win_BattleWindow/";
// All trees of the first world's garden share this path, so a tree is picked by passing its index,
// counted from 0, to DumpEntry.
const std::string Tree = "GardenF/garden/0(Clone)/cocoaBase(Clone)";

/// One save played by one or more scripted runs, each leaving its dumps.
class ScenarioTest : public ::testing::Test {
protected:
    /// Plays `script` headless on this test's save; the dumps describe the run's last frame.
    void Play(const std::string& script, std::vector<std::string> extra = {}) {
        // The save path is the same for each call, so a second Play in one test acts as a restart
        // of the program on the progress of the first. A test that wants a fresh start must delete
        // the save files in between.
        std::vector<std::string> args{"--headless",
                                      "--script",
                                      ScriptFile(script),
                                      "--save",
                                      Save(),
                                      "--dump-scene",
                                      (folder / "scene.json").string(),
                                      "--dump-ui",
                                      (folder / "ui.json").string()};
        // Added last, for flags a single test needs, such as --seed or --seconds.
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = testing_support::RunProgram(folder, args);
        // Kept before the exit code is checked, so the log is there even for a run that failed.
        log = run.err;
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Both dumps are replaced by each run. Values a test wants to compare across runs must be
        // copied out before the next Play.
        scene = testing_support::ReadJson(folder / "scene.json");
        ui = testing_support::ReadJson(folder / "ui.json");
        ASSERT_TRUE(scene.is_array());
        ASSERT_TRUE(ui.is_array());
    }
    // The analytics log appears in the same folder, which is where the tests read it.
    std::string Save() const { return (folder / "progress.db").string(); }
    /// A saved integer (`fallback` when the key is absent).
    int Saved(const std::string& key, int fallback = -1) {
        // Reads the file after the program has exited, so the value is what really reached the
        // disk. The default of -1 tells an absent key from a saved 0; a store that fails to open
        // records a failure and also gives the fallback.
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(Save());
        EXPECT_TRUE(opening.store) << opening.error;
        return opening.store ? opening.store->GetInt(key, fallback) : fallback;
    }
    /// The text of interface node `path` below the HUD, or "(missing)"; "(hidden)" when inactive.
    std::string HudText(const std::string& path) {
        // The bracketed answers can't be mistaken for a number, and a failed comparison shows at
        // once whether the node was absent, inactive or without text. An entry with no "active"
        // field counts as hidden.
        const auto entry = DumpEntry(ui, Hud + path);
        if (!entry) return "(missing)";
        if (!entry->value("active", false)) return "(hidden)";
        return entry->value("text", "(no text)");
    }
    /// The world label of tree `n`'s node at `child`, as HudText reads it.
    std::string TreeText(int n, const std::string& child) {
        // `n` chooses among entries with the same path: 0 is the first tree, 1 the second.
        const auto entry = DumpEntry(scene, Tree + "/" + child, n);
        if (!entry) return "(missing)";
        if (!entry->value("active", false)) return "(hidden)";
        return entry->value("text", "(no text)");
    }
    // An absent node gives false just like an inactive one, so a false answer doesn't prove that
    // the node exists.
    bool TreeNodeActive(int n, const std::string& child) {
        const auto entry = DumpEntry(scene, Tree + "/" + child, n);
        return entry && entry->value("active", false);
    }
    /// Writes integers into this test's save before the first run.
    void Seed(std::initializer_list<std::pair<const char*, int>> values) {
        // Has to come before Play, since the program reads its progress from this file. Keys not
        // listed stay absent and the game falls back on its own starting values.
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(Save());
        ASSERT_TRUE(opening.store) << opening.error;
        for (const auto& [key, value] : values) opening.store->SetInt(key, value);
    }
    /// Whether scene node `path` (below the factory scene of world 0) is active in the last dump.
    bool FactoryNodeActive(const std::string& path) {
        // As with the trees, an absent node reads as inactive.
        const auto entry = DumpEntry(scene, "FactoryF/factory/0(Clone)/flowLine/" + path);
        return entry && entry->value("active", false);
    }
    /// Shown slots of line `line`'s output table whose model for `code` is shown.
    int TableSlotsShowing(int line, int code) {
        const std::string table =
            "normal/" + std::to_string(line) + "/UnlockMachine/productionDisplay/Display/production/";
        int n = 0;
        for (int i = 0; i < 20; ++i) {
            const std::string slot = table + std::to_string(i);
            // Slot and model must both be active: an active slot may show another item, and a
            // model below a hidden slot isn't seen. Slots that don't exist add nothing, so 20 is
            // only an upper bound.
            n += FactoryNodeActive(slot) && FactoryNodeActive(slot + "/" + std::to_string(code)) ? 1 : 0;
        }
        return n;
    }

    TempFolder folder;
    nlohmann::json scene, ui;
    /// The last run's log.
    std::string log;
};

TEST_F(ScenarioTest, AFreshSaveStartsWithFiftyGoldAndALockedTreePricedFive) {
    Play("fresh_start.txt");
    EXPECT_EQ(HudText("SourceRoot/gold/num"), "50");
    // The cocoa counter is hidden while nothing is carried; it doesn't show 0.
    EXPECT_EQ(HudText("SourceRoot/cocoa/num"), "(hidden)");
    EXPECT_EQ(TreeText(0, "Unlock/num"), "5");
    EXPECT_FALSE(TreeNodeActive(0, "cocoaTree"));
    EXPECT_FALSE(DumpEntry(scene, Tree, 1)) << "only one tree in a new garden";
    // With 0 as the fallback this passes whether the key is absent or saved as 0, as both mean
    // that no tree is bought.
    EXPECT_EQ(Saved("GARDENLV0", 0), 0);
}

TEST_F(ScenarioTest, StandingStillOnTheFirstPadPaysFiveAndOpensTheSecondTree) {
    Play("buy_first_tree.txt");
    // 50 gold at the start less the price of 5.
    EXPECT_EQ(Saved("Gold0"), 45);
    EXPECT_EQ(Saved("GARDENLV0"), 1);
    // After the purchase this key holds what is owed on the next tree, the same 50 that the second
    // tree's label shows below.
    EXPECT_EQ(Saved("LOCKMONEY0"), 50);
    EXPECT_EQ(HudText("SourceRoot/gold/num"), "45");
    EXPECT_TRUE(TreeNodeActive(0, "cocoaTree"));
    EXPECT_FALSE(TreeNodeActive(0, "Unlock"));
    EXPECT_FALSE(TreeNodeActive(1, "cocoaTree"));
    EXPECT_EQ(TreeText(1, "Unlock/num"), "50");
    // The purchase is reported to analytics, one JSON line beside the save.
    std::ifstream analytics(folder / "analytics.jsonl");
    // Stays false if the log can't be opened, as the loop then reads no line, so a missing log
    // fails the test too.
    bool unlockReported = false;
    for (std::string line; std::getline(analytics, line);) {
        // Parsing with exceptions off gives a discarded value for a malformed line, which lets the
        // test fail with the line's text.
        const auto event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line;
        if (event.value("event", "") == "CocoaTreeUnlock0")
            unlockReported = event["props"]["CocoaTreeGrade"] == 1;
    }
    EXPECT_TRUE(unlockReported);
}

TEST_F(ScenarioTest, StandingByTheTreeChopsPodsIntoItsBox) {
    Play("chop_by_tree.txt");
    const std::string box = TreeText(0, "woodBacket/sign/num");
    // A full box reads "Max", which atoi would turn into 0, so it is accepted by name. The
    // bracketed answers of TreeText also become 0 and fail.
    EXPECT_TRUE(box == "Max" || std::atoi(box.c_str()) > 0) << box;
    // Hands are still free: nothing is carried while standing at the tree.
    EXPECT_EQ(HudText("SourceRoot/cocoa/num"), "(hidden)");
}

TEST_F(ScenarioTest, WalkingAwayWithEmptyHandsTakesTheBoxAndTheHudShowsTheCocoa) {
    Play("chop_and_carry.txt");
    const std::string carried = HudText("SourceRoot/cocoa/num");
    EXPECT_GT(std::atoi(carried.c_str()), 0) << carried;
    // The whole box changes hands at once: its sign is back at 0 while the HUD shows the load.
    EXPECT_EQ(TreeText(0, "woodBacket/sign/num"), "0");
}

TEST_F(ScenarioTest, ARestartRestoresGoldTreesAndThePriceStillOwed) {
    // Of the 50 gold, 5 buy the first tree and the other 45 go towards the second, which costs 50,
    // so 5 are still owed.
    Play("pay_part_of_second_tree.txt");
    ASSERT_EQ(Saved("Gold0"), 0);
    ASSERT_EQ(Saved("LOCKMONEY0"), 5);

    // The second run on the same save is the restart. Its script only waits, so the values below
    // must come from the file.
    Play("wait_only.txt");
    EXPECT_EQ(Saved("Gold0"), 0);
    EXPECT_EQ(Saved("GARDENLV0"), 1);
    EXPECT_EQ(Saved("LOCKMONEY0"), 5);
    EXPECT_EQ(HudText("SourceRoot/gold/num"), "0");
    EXPECT_TRUE(TreeNodeActive(0, "cocoaTree"));
    EXPECT_FALSE(TreeNodeActive(0, "Unlock"));
    EXPECT_EQ(TreeText(1, "Unlock/num"), "5");
    // The third tree isn't there, because only the next tree to buy is placed after those already
    // owned.
    EXPECT_FALSE(DumpEntry(scene, Tree, 2));
}

TEST_F(ScenarioTest, TappingTheStaffButtonOpensTheStaffPanel) {
    Play("open_staff_panel.txt");
    const auto panel = DumpEntry(ui, Hud + "employUI");
    // Needed before the pointer-like result is used on the next line.
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->value("active", false));
}

TEST_F(ScenarioTest, ThePlayerPageSellsCapacityAndSpeedAtTheirPricesAndALaterRunKeepsTheLevels) {
    Seed({{"Gold0", 2000}});
    Play("buy_player_upgrades.txt");
    // Three purchases, two of capacity and one of speed, cost 700 together and leave 1300.
    EXPECT_EQ(Saved("Gold0"), 2000 - 100 - 500 - 100);
    EXPECT_EQ(Saved("POWERLV0"), 2);
    // The MONEY keys hold the price of the next level, not what has been paid.
    EXPECT_EQ(Saved("POWERMONEY0"), 538);
    EXPECT_EQ(Saved("SPEEDLV0"), 1);
    EXPECT_EQ(Saved("SPEEDMONEY0"), 1000);

    // A new run on the same save, so the panel's labels are built from the stored levels and
    // prices.
    Play("open_staff_panel.txt");
    const std::string power = "employUI/List_player/inforBarBG/bar/";
    const std::string speed = "employUI/List_player/inforBarBG1/bar/";
    // The label counts from 1 and the save from 0: a saved level of 2 reads LEVEL 3, and a saved 1
    // reads LEVEL 2.
    EXPECT_EQ(HudText(power + "Btn/UpgradeBtn/lv"), "LEVEL 3");
    EXPECT_EQ(HudText(power + "Btn/UpgradeBtn/num"), "538");
    EXPECT_EQ(HudText(power + "efficiency"), "Capacity:\n7");
    EXPECT_EQ(HudText(speed + "Btn/UpgradeBtn/lv"), "LEVEL 2");
    EXPECT_EQ(HudText(speed + "Btn/UpgradeBtn/num"), "1000");
    EXPECT_EQ(HudText(speed + "efficiency"), "Speed:\n110%");
    EXPECT_EQ(HudText("SourceRoot/gold/num"), "1300");
}

TEST_F(ScenarioTest, InTheSecondWorldThePlayerUpgradesCostDouble) {
    // Only the world is set. The 2000 gold used below is the second world's own starting balance.
    Seed({{"LEVEL", 1}});
    Play("buy_player_upgrades.txt");
    // The same three purchases at twice the price: 1400 in all, leaving 600. The next prices
    // double as well, for example 538 to 1076.
    EXPECT_EQ(Saved("Gold1"), 2000 - 200 - 1000 - 200);
    EXPECT_EQ(Saved("POWERLV1"), 2);
    EXPECT_EQ(Saved("POWERMONEY1"), 1076);
    EXPECT_EQ(Saved("SPEEDMONEY1"), 2000);
    // The fallback of 0 accepts an absent key, which is the usual state here because the first
    // world was not played.
    EXPECT_EQ(Saved("POWERLV0", 0), 0) << "the first world's levels are its own";
    EXPECT_EQ(HudText("employUI/List_player/inforBarBG/bar/Btn/UpgradeBtn/num"), "1076");
}

TEST_F(ScenarioTest, AFlyingRewardCollectedWithAWatchedAdPaysItsGold) {
    Play("fly_reward_collect.txt");
    // A new market: no shelf, both counters at rate 1, the customer clock at 0.5 -> 150 gold.
    EXPECT_EQ(Saved("Gold0"), 50 + 150);
    EXPECT_EQ(HudText("SourceRoot/gold/num"), "200");
    EXPECT_EQ(HudText("FlyReward"), "(hidden)");
}

TEST_F(ScenarioTest, AFlyingRewardWithoutAnAdGrantsNothingAndTheNextComesAMinuteAfterClosing) {
    Play("fly_reward_declined_then_59s.txt");
    // A balance that was never written counts as the starting 50, hence the fallback.
    EXPECT_EQ(Saved("Gold0", 50), 50);
    EXPECT_EQ(HudText("FlyReward"), "(hidden)");
    const auto window = testing_support::DumpEntry(ui, "UIRoot/modalCanvas/Win_FlyRewardWindow");
    ASSERT_TRUE(window);
    // The fallback is true here, so an entry without the field fails instead of passing as closed.
    EXPECT_FALSE(window->value("active", true));

    // The scripts wait 59 and 61 seconds after closing, one on each side of the minute; the button
    // must be hidden in the first and back in the second.
    Play("fly_reward_declined_then_61s.txt");
    EXPECT_EQ(Saved("Gold0", 50), 50);
    EXPECT_NE(HudText("FlyReward"), "(hidden)");
}

TEST_F(ScenarioTest, InAGrownMarketTheFlyingRewardsPayTheCountersGoldAndThenBringTheBus) {
    {
        // Opened by hand because SeedBusyMarket works on the store itself. The inner block lets go
        // of it before the program opens the same file.
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(Save());
        ASSERT_TRUE(opening.store) << opening.error;
        // Runs first, so that the counter's level set on the next line is the one that stays.
        SeedBusyMarket(*opening.store, 0);
        opening.store->SetInt("COUNTERMPLOYLV00", 1);  // counter 0 at price rate 1.5
    }
    Play("fly_reward_gold_then_bus.txt");
    // Six open shelves: customers arrive at 60 / 10 x 2.3 a minute; the counters' mean rate is
    // (1.5 + 1) / 2: floor(1.25 x 690) = 862 gold.
    EXPECT_EQ(Saved("Gold0"), 5000 + 862);
    // The run logs this line when no bus can be brought, which would make the rider count below
    // fail for a less clear reason.
    EXPECT_EQ(log.find("FlyReward2Window: no bus"), std::string::npos) << log;
    // Riders are matched by the end of their path, wherever they stand in the scene, and only
    // active ones count.
    int riders = 0;
    for (const auto& e : scene)
        if (e.value("active", false) && e.value("path", "").ends_with("/customer_AD(Clone)")) ++riders;
    EXPECT_EQ(riders, 10) << "the bus let its ten customers off";
}

TEST_F(ScenarioTest, CocoaCarriedIntoTheDropOffFillsTheGrindersStore) {
    // This run stops with the box still in hand, which gives the size of the load before it is
    // delivered.
    Play("carry_to_factory.txt");
    const int carried = std::atoi(HudText("SourceRoot/cocoa/num").c_str());
    ASSERT_GT(carried, 0);
    ASSERT_EQ(Saved("FACTORYLV0"), 1) << "the first hall's pad opened the hall and line 1";
    // Nothing has reached the grinder yet, so the cocoa found after the second run is this one
    // load.
    EXPECT_EQ(Saved("COCOANUM0", 0), 0);

    // The same run from a fresh save, a few steps further.
    for (const char* file : {"progress.db", "progress.db-wal", "progress.db-shm"})
        std::filesystem::remove(folder / file);
    // The write-ahead files were removed along with the database, since SQLite could otherwise
    // find them beside the new one.
    Play("feed_grinder.txt");
    // The box went in; a fresh grinder takes its first cocoa on the next frame.
    const int store = Saved("COCOANUM0");
    // One unit may already be in the machine. A load of 4, for example, leaves 4 or 3 in the
    // store.
    EXPECT_GE(store, carried - 1);
    EXPECT_LE(store, carried);
    EXPECT_EQ(HudText("SourceRoot/cocoa/num"), "(hidden)");
}

TEST_F(ScenarioTest, WithinAMinuteLineOnesTableHasMilkChocolateAndThePlayerCarriesIt) {
    Play("feed_and_collect.txt");
    const std::string carried = HudText("SourceRoot/chocolate1/num");
    // The count is kept as text so that a failure shows "(hidden)" or "(missing)", both of which
    // atoi reads as 0.
    EXPECT_GT(std::atoi(carried.c_str()), 0) << carried;
}

// The guide's ring at line 1's table lies on the camera side of the table, on the pick-up mat:
// a newcomer standing in it is handed the chocolate.
TEST_F(ScenarioTest, AFreshSaveStandingInTheGuidesRingAtLineOnesTablePicksTheChocolateUp) {
    Play("stand_in_the_guide_ring.txt");
    const std::string carried = HudText("SourceRoot/chocolate1/num");
    EXPECT_GT(std::atoi(carried.c_str()), 0) << carried;
    EXPECT_EQ(Saved("Gold0"), 45) << "the guide's way (50 gold, a tree for 5) crosses no pad that takes gold";
    const auto ring = DumpEntry(scene, "ArrowF/Arrow/0(Clone)/2");
    const auto table =
        DumpEntry(scene, "FactoryF/factory/0(Clone)/flowLine/normal/1/UnlockMachine/productionDisplay");
    ASSERT_TRUE(ring && table);
    constexpr float TableHalfDepth = 0.65f;  // of its biggest model
    const float ringZ = (*ring)["position"][2], tableZ = (*table)["position"][2];
    EXPECT_LT(ringZ, tableZ - TableHalfDepth) << "the ring lies in front of the table, as the camera sees it";
}

// Tree, box, grinder, line 1, its table, the first milk shelf, a customer, the first counter: the
// customer (before the guide ends: one milk chocolate) pays 1 x floor(1.0 x 10 x 1 x 1) x 1.
TEST_F(ScenarioTest, ThePodsChocolateIsSoldAtTheCounterAndPaysTheCustomersPrice) {
    Play("feed_and_collect.txt");
    // Read before the save is deleted below. It is the balance just before the sale, against which
    // the longer run is measured.
    const int before = Saved("Gold0");
    for (const char* file : {"progress.db", "progress.db-wal", "progress.db-shm", "analytics.jsonl"})
        std::filesystem::remove(folder / file);
    // Starts from an empty folder, with the analytics log gone too, so the events found below
    // belong to this run.
    Play("road_of_a_pod.txt");
    EXPECT_EQ(Saved("CHOCOLATENUM10"), 1) << "the first milk shelf is bought";
    EXPECT_EQ(Saved("COUNTERLV0"), 1) << "the first counter is bought";
    // One sale of 1 x floor(1.0 x 10 x 1 x 1) x 1 = 10 gold is the only difference allowed. The
    // sum has no term for the shelf or the counter.
    EXPECT_EQ(Saved("Gold0"), before + 10);
    const std::string analytics = testing_support::ReadFile(folder / "analytics.jsonl");
    // The quotes are part of the search, so a longer name that merely starts the same way doesn't
    // match.
    EXPECT_NE(analytics.find("\"UnlockCounter0\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"UnlockTheCashier0\""), std::string::npos);
    EXPECT_NE(analytics.find("\"CashierGrade\":1"), std::string::npos);
}

TEST_F(ScenarioTest, ANewPlayerFollowsTheGuideArrowsFiveStepsToItsEnd) {
    // A short run shows the guide at its first step; the full walk follows from a fresh save.
    Play("fresh_start.txt");
    const std::string arrow = "PlayerF/Char(Clone)/GuideArrowRoot";
    const std::string markers = "ArrowF/Arrow/0(Clone)/";
    // False for an absent node as well, so the markers after the end may be either switched off or
    // gone.
    auto active = [&](const std::string& path) {
        const auto entry = DumpEntry(scene, path);
        return entry && entry->value("active", false);
    };
    EXPECT_TRUE(active(arrow)) << "a new world points the way";
    EXPECT_TRUE(active(markers + "0")) << "to the first tree";
    // Only marker 0 may show at the start, which leaves 1 to 4.
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(active(markers + std::to_string(i))) << i;

    for (const char* file : {"progress.db", "progress.db-wal", "progress.db-shm"})
        std::filesystem::remove(folder / file);
    Play("follow_the_guide.txt");
    EXPECT_EQ(Saved("ENDNOW0"), 1);
    EXPECT_FALSE(active(arrow));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(active(markers + std::to_string(i))) << i;
    // Each search begins where the last message was found, so the five steps must appear in the
    // log in this order. A missing step ends the test at once, as its position can't be searched
    // from.
    size_t at = 0;
    for (int step = 1; step <= 5; ++step) {
        at = log.find("ArrowMgr: guide step " + std::to_string(step) + " of 5", at);
        ASSERT_NE(at, std::string::npos) << "step " << step << " in order:\n" << log;
    }
}

TEST_F(ScenarioTest, GoldOnLineTwosPadBuysTheLineAndItMakesDarkChocolate) {
    // One line is already open and 1000 is owed on the next. With 1500 gold the purchase leaves
    // 500.
    Seed({{"GARDENLV0", 1},
          {"FACTORYLV0", 1},
          {"ISLOCK10", 0},
          {"FACTORYLOCKMONEY0", 1000},
          {"Gold0", 1500},
          {"COCOANUM0", 100}});
    Play("buy_line_two.txt");
    EXPECT_EQ(Saved("FACTORYLV0"), 2);
    EXPECT_EQ(Saved("Gold0"), 500);
    // 0 means open. The fallback of 1 makes an absent key fail.
    EXPECT_EQ(Saved("ISLOCK20", 1), 0);
    EXPECT_EQ(Saved("FACTORYLOCKMONEY0"), 1500) << "line 3's price is next";
    EXPECT_TRUE(FactoryNodeActive("normal/2/UnlockMachine"));
    // The line has to run, not just be bought: cocoa for it was seeded, and its product must have
    // reached the table.
    EXPECT_GT(TableSlotsShowing(2, 5), 0) << "line 2's table holds item code 5, dark chocolate";
    EXPECT_TRUE(FactoryNodeActive("normal/3/LockPad")) << "line 3 is offered next";
}

TEST_F(ScenarioTest, TheRoastersStaffPadTakesItsPriceAndTheLevelSurvivesARestart) {
    // 700 gold with 200 left afterwards makes the price 500; the next level then costs 600.
    Seed({{"GARDENLV0", 1}, {"FACTORYLV0", 1}, {"ISLOCK10", 0}, {"FACTORYLOCKMONEY0", 1000}, {"Gold0", 700}});
    Play("buy_roaster_staff.txt");
    EXPECT_EQ(Saved("ROASTERMPLOYLV0"), 1);
    EXPECT_EQ(Saved("ROASTEREMPLOYMONEY0"), 600);
    EXPECT_EQ(Saved("Gold0"), 200);

    // The restart: a script that only waits must neither lose the level nor charge for it again.
    Play("wait_only.txt");
    EXPECT_EQ(Saved("ROASTERMPLOYLV0"), 1);
    EXPECT_EQ(Saved("Gold0"), 200);
    // The roaster's level marks show level 1 again.
    EXPECT_TRUE(FactoryNodeActive("0/UnlockMachine/roaster/roaster/lv2"));
    // The marks count from 1, so saved level 1 lights lv2 and the mark for level 0 is off.
    EXPECT_FALSE(FactoryNodeActive("0/UnlockMachine/roaster/roaster/lv1"));
}

// The purchase puts the player at the shelf, never on its upgrade pad, and a pad that opens
// under a player standing still takes nothing: 1700 gold buys the 1200 shelf and no upgrade.
TEST_F(ScenarioTest, BuyingTheDarkShelfWithGoldToSpareBuysTheShelfAndNothingOfItsUpgrade) {
    Seed({{"Gold0", 1700},
          {"CHOCOLATENUM10", 1},
          {"CHOCOLATELV10", 0},
          {"CHOCOLATEMONEY10", 200},
          {"CHOCOLATENUM20", 0},
          {"CHOCOLATEMONEY20", 1200}});
    Play("buy_second_shelf.txt");
    EXPECT_EQ(Saved("CHOCOLATENUM20"), 1);
    EXPECT_EQ(Saved("CHOCOLATELV20"), 0);
    EXPECT_EQ(Saved("CHOCOLATEMONEY20"), 500) << "the first upgrade's whole price is still owed";
    EXPECT_EQ(Saved("Gold0"), 500);
}

// Workers: hired from the staff panel, they run the business without the player.
TEST_F(ScenarioTest, AFarmerHiredFromThePanelChopsAndDeliversToTheGrinderWithNoInput) {
    // Hiring takes 200 of the 250 gold. The hall is already open, so the farmer has somewhere to
    // deliver.
    Seed({{"GARDENLV0", 1}, {"EMPLOYOBJ0", 1}, {"LOCKMONEY0", 50}, {"FACTORYLV0", 1}, {"Gold0", 250}});
    Play("hire_farmer.txt");
    EXPECT_EQ(Saved("FARMEREMPLOYLV10"), 1);
    EXPECT_EQ(Saved("FARMEREMPLOYMONEY10"), 200);
    EXPECT_EQ(Saved("Gold0"), 50);
    // No cocoa was seeded and the fallback is 0, so a positive store can only have come from a
    // delivery.
    EXPECT_GT(Saved("COCOANUM0", 0), 0) << "the farmer's cocoa reached the grinder";
}

// Farmers are tagged "Player" like the player; only the player's own body works a pad.
TEST_F(ScenarioTest, AFarmerWaitingOnTheShutHallsPadOpensNothingAndSpendsNothing) {
    // Kept in a named variable because both halves of the test start from it; the list's values
    // live as long as the variable does.
    const std::initializer_list<std::pair<const char*, int>> save = {
        {"GARDENLV0", 1}, {"EMPLOYOBJ0", 1}, {"LOCKMONEY0", 50}, {"Gold0", 250}};
    Seed(save);
    Play("farmer_at_locked_hall.txt");
    // Without a hired farmer the checks below would pass for the wrong reason or find no node.
    ASSERT_EQ(Saved("FARMEREMPLOYLV10"), 1);
    const auto farmer = DumpEntry(scene, "GardenF/farmer(Clone)");
    const auto pad = DumpEntry(scene, "FactoryF/factory/0(Clone)/flowLine/0/Lock");
    // Both entries are needed before their positions are read.
    ASSERT_TRUE(farmer && pad);
    ASSERT_TRUE(pad->value("active", false));
    // Inside the pad's volume (2.0 x 2.4 about its node), box in hand.
    EXPECT_LE(std::abs((*farmer)["position"][0].get<float>() - (*pad)["position"][0].get<float>()), 1.0f);
    // Half of the pad's 2.4 depth, measured along z; the line before checks half of its 2.0 width
    // along x.
    EXPECT_LE(std::abs((*farmer)["position"][2].get<float>() - (*pad)["position"][2].get<float>()), 1.2f);
    // The key was not seeded, so the default of -1 shows that nothing wrote it during the run.
    EXPECT_EQ(Saved("FACTORYLV0"), -1) << "the hall is still shut";
    EXPECT_EQ(Saved("Gold0"), 50) << "only the farmer's wage left the balance";
    EXPECT_EQ(Saved("COCOANUM0"), -1);

    // Once the player opens the hall, the farmer standing there delivers its box.
    for (const char* file : {"progress.db", "progress.db-wal", "progress.db-shm"})
        std::filesystem::remove(folder / file);
    // The save files were just deleted, so the same values have to be written again for the second
    // half.
    Seed(save);
    Play("farmer_at_opened_hall.txt");
    EXPECT_EQ(Saved("FACTORYLV0"), 1);
    // Still 250 less the wage of 200: opening the hall takes no gold here.
    EXPECT_EQ(Saved("Gold0"), 50);
    EXPECT_GT(Saved("COCOANUM0", 0), 0) << "the farmer's box went into the grinder";
}

TEST_F(ScenarioTest, ARewardedAdRaisesAFarmerOneLevelForFree) {
    // Exactly the price of hiring, so the balance is 0 when the ad is watched and the second level
    // can't have been paid for.
    Seed({{"GARDENLV0", 1}, {"EMPLOYOBJ0", 1}, {"LOCKMONEY0", 50}, {"Gold0", 200}});
    Play("hire_farmer_free_level.txt");
    EXPECT_EQ(Saved("Gold0"), 0);
    EXPECT_EQ(Saved("FARMEREMPLOYLV10"), 2);
    // The free level moves the next price on as a bought one would, from 200 at level 1 to 500 at
    // level 2.
    EXPECT_EQ(Saved("FARMEREMPLOYMONEY10"), 500);
}

TEST_F(ScenarioTest, AFarmerAsleepAtTheGrinderIsWokenByThePlayersAxe) {
    Seed({{"GARDENLV0", 1},
          {"EMPLOYOBJ0", 1},
          {"LOCKMONEY0", 50},
          {"FACTORYLV0", 1},
          {"FARMEREMPLOYLV10", 1}});
    // Falling asleep depends on chance, so the seed is fixed. A change in how random numbers are
    // drawn can call for another seed.
    Play("slap_sleeping_farmer.txt", {"--seed", "2"});
    const size_t slept = log.find("FarmerControl: farmer 1 fell asleep");
    ASSERT_NE(slept, std::string::npos) << "seed 2 puts the farmer to sleep after its first delivery";
    // Searched from the point where the farmer fell asleep, so the waking must come after it.
    EXPECT_NE(log.find("FarmerControl: farmer 1 woke up", slept), std::string::npos);
    const auto effect = DumpEntry(scene, "GardenF/farmer(Clone)/SleepFX(Clone)");
    // The effect may be absent or merely inactive; both mean that it no longer shows.
    EXPECT_FALSE(effect && effect->value("active", false)) << "the sleep effect went back to the pool";
}

TEST_F(ScenarioTest, APorterCarriesLineOnesChocolateFromItsTableToTheShelf) {
    Seed({{"GARDENLV0", 1},
          {"FACTORYLV0", 1},
          {"ISLOCK10", 0},
          {"COCOANUM0", 100},
          {"CHOCOLATENUM10", 1},
          {"CHOCOLATELV10", 0},
          {"CHOCOLATEMONEY10", 0},
          {"LOCKPORTERNUM0", 1},
          {"PORTEREMPLOYLV10", 2}});
    // Porters doze off now and then; with seed 2 this one stays awake for the whole run.
    Play("wait_only.txt", {"--seconds", "70", "--seed", "2"});
    ASSERT_EQ(log.find("PorterControl: porter 1 fell asleep"), std::string::npos);
    int stocked = 0;
    for (int slot = 0; slot < 8; ++slot) {
        const auto entry =
            DumpEntry(scene, "MarketF/commodity/0(Clone)/1/shelf0/LvChocolate/chocolateRoot_lv1/chocolate" +
                                 std::to_string(slot));
        stocked += entry && entry->value("active", false) ? 1 : 0;
    }
    EXPECT_GT(stocked, 0) << "nobody but the porter stocks the shelf";
}

TEST_F(ScenarioTest, ASellerStaffsTheCounterAndCustomersPayWithThePlayerFarAway) {
    // The balance starts at 0, so gold at the end must have been earned. The guide is marked as
    // ended and the whole chain from cocoa to counter is in place, with a porter and a seller
    // hired.
    Seed({{"Gold0", 0},
          {"GARDENLV0", 1},
          {"FACTORYLV0", 1},
          {"ISLOCK10", 0},
          {"COCOANUM0", 100},
          {"CHOCOLATENUM10", 1},
          {"CHOCOLATELV10", 0},
          {"CHOCOLATEMONEY10", 0},
          {"COUNTERLV0", 1},
          {"ENDNOW0", 1},
          {"LOCKPORTERNUM0", 1},
          {"PORTEREMPLOYLV10", 2},
          {"LOCKSELLERNUM0", 1},
          {"SELLEREMPLOYLV10", 1}});
    Play("wait_only.txt", {"--seconds", "150"});
    EXPECT_GT(Saved("Gold0"), 0) << "the seller's counter took the customers' gold";
    const auto seller = DumpEntry(scene, "GardenF/seller(Clone)");
    ASSERT_TRUE(seller);
    // The seller stands at its place behind the counter, within a hundredth of a unit along z.
    EXPECT_NEAR((*seller)["position"][2].get<float>(), -9.3f, 0.01f);
    // A long run with no player must also leave no warning in the log.
    EXPECT_EQ(log.find("] [warning]"), std::string::npos) << log;
}

// The two worlds: unlocked with the first world's gold, each with its own gold, trees and
// prices, and the one played last is the one a restart opens.
class WorldScenarioTest : public ScenarioTest {
protected:
    /// Worlds whose garden the scene dump holds, e.g. "1" for the second world's only.
    std::string Gardens() {
        // Ids are added in dump order: "01" would mean that both gardens are loaded at once, and
        // an empty text that neither is.
        std::string worlds;
        for (const auto& entry : scene) {
            // The whole path is compared, so the many nodes below a garden don't count as gardens.
            const std::string path = entry.value("path", "");
            for (const char* w : {"0", "1"})
                if (path == std::string("GardenF/garden/") + w + "(Clone)") worlds += w;
        }
        return worlds;
    }
    std::string WorldTreeText(int world, int n, const std::string& child) {
        // The same lookup as TreeText, with the world in the path in place of the fixed 0.
        const auto entry = DumpEntry(
            scene, "GardenF/garden/" + std::to_string(world) + "(Clone)/cocoaBase(Clone)/" + child, n);
        if (!entry) return "(missing)";
        return entry->value("active", false) ? entry->value("text", "(no text)") : "(hidden)";
    }
};

TEST_F(WorldScenarioTest, TheSecondWorldIsBoughtVisitedAndLeftWithEachWorldKeepingItsOwnProgress) {
    // World 0: one tree bought, 30 still owed on the second, gold for the unlock and 45 more.
    Seed({{"Gold0", 100045}, {"GARDENLV0", 1}, {"LOCKMONEY0", 30}});

    // The unlock costs 100000, which leaves 45 of the 100045 gold.
    Play("world_unlock_and_travel.txt");
    EXPECT_EQ(Saved("LEVEL"), 1);
    EXPECT_EQ(Saved("ISNEXTWORLD"), 1);
    EXPECT_EQ(Saved("Gold0"), 45);
    EXPECT_EQ(Gardens(), "1");
    // The second world shows its gold under a node of its own, SourceRoot1, and starts with 2000;
    // the first world's display is hidden at the same time.
    EXPECT_EQ(HudText("SourceRoot1/gold/num"), "2000");
    EXPECT_EQ(HudText("SourceRoot/gold/num"), "(hidden)");
    EXPECT_EQ(WorldTreeText(1, 0, "Unlock/num"), "5");

    Play("wait_only.txt");  // a restart opens the world played last
    EXPECT_EQ(Gardens(), "1");

    Play("buy_first_tree.txt");
    // The first tree costs 5 here too: 2000 - 5 = 1995.
    EXPECT_EQ(Saved("Gold1"), 1995);
    EXPECT_EQ(Saved("GARDENLV1"), 1);
    EXPECT_EQ(Saved("LOCKMONEY1"), 100) << "the second tree of the second world costs twice as much";

    Play("world_travel_back.txt");
    EXPECT_EQ(Saved("LEVEL"), 0);
    EXPECT_EQ(Gardens(), "0");
    // Travelling back costs nothing, and the purchase made in the other world left this balance
    // alone.
    EXPECT_EQ(Saved("Gold0"), 45);
    EXPECT_EQ(Saved("GARDENLV0"), 1);
    EXPECT_EQ(Saved("LOCKMONEY0"), 30);
    EXPECT_EQ(HudText("SourceRoot/gold/num"), "45");
    // Index 1 is the second tree, still owing the 30 that were seeded.
    EXPECT_EQ(WorldTreeText(0, 1, "Unlock/num"), "30");
    // The second world's progress stays in the save under its own keys while the first is being
    // played.
    EXPECT_EQ(Saved("Gold1"), 1995);
    EXPECT_EQ(Saved("GARDENLV1"), 1);
    EXPECT_EQ(Saved("LOCKMONEY1"), 100);

    // One more restart, now to show that the way back was saved as well.
    Play("wait_only.txt");
    EXPECT_EQ(Gardens(), "0");
    EXPECT_EQ(HudText("SourceRoot/gold/num"), "45");
}

// How a script shapes the run itself.
class ScriptedRunTest : public ::testing::Test {
protected:
    // Calls within one test share the script file and the save: the script is overwritten each
    // time, while the save carries on from the run before.
    ProgramRun Run(const std::string& script, std::vector<std::string> extra = {}) {
        testing_support::WriteFile(folder / "s.txt", script);
        std::vector<std::string> args = {"--headless", "--script", (folder / "s.txt").string(), "--save",
                                         (folder / "p.db").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return testing_support::RunProgram(folder, args);
    }
    // Gives the summary up to the frame count, for example "cocoaloop: 62", and drops what
    // follows.
    static std::string Frames(const ProgramRun& run) {
        const size_t at = run.out.find("cocoaloop: ");
        if (at == std::string::npos) return "(no summary)";
        return run.out.substr(at, run.out.find(" frames", at) - at);
    }
    TempFolder folder;
};

TEST_F(ScriptedRunTest, ABadLineStopsTheRunBeforeItStarts) {
    const ProgramRun run = Run("wait 1\n\nstick 0 2 1\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cocoaloop: script " + (folder / "s.txt").string() + " line 3: "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("frames"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder / "p.db")) << "nothing ran, so no save was made";
}

TEST_F(ScriptedRunTest, ANodeMissingWhenItsLineComesEndsTheRunWithCodeTwo) {
    // The script reads well as a whole; the node is looked up only when its line is played. The
    // long wait after it isn't reached.
    const ProgramRun run = Run("wait 0.2\nwalkto @NoSuchNode[0]/child\nwait 100\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("line 2: no node @NoSuchNode[0]/child"), std::string::npos) << run.err;
}

TEST_F(ScriptedRunTest, TheRunLastsAsLongAsTheScriptUnlessFramesAreGiven) {
    // The first frame sets the game up; the script plays from the second; one last frame
    // delivers what the script's end left queued.
    EXPECT_EQ(Frames(Run("wait 1\n")), "cocoaloop: 62");
    // One set-up frame and 60 for the second of waiting. quit ends the run there, without the
    // closing frame that makes the case above 62, and the wait after it is not played.
    EXPECT_EQ(Frames(Run("wait 1\nquit\nwait 50\n")), "cocoaloop: 61");
    // A given length also cuts a script short: 30 frames out of the 100 seconds.
    EXPECT_EQ(Frames(Run("wait 100\n", {"--frames", "30"})), "cocoaloop: 30");
    // It can also outlast the script: 2 seconds at 60 frames each are 120, with no extra frames
    // added.
    EXPECT_EQ(Frames(Run("wait 0.5\n", {"--seconds", "2"})), "cocoaloop: 120");
}

TEST_F(ScriptedRunTest, AnEndlessDeviceOrAFifoAsTheScriptStopsTheRunWithCodeTwoAtOnce) {
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& script : {std::string("/dev/zero"), fifo}) {
        SCOPED_TRACE(script);
        // A FIFO nobody writes to would hold the run for good: it is cut off after a while.
        const ProgramRun run = testing_support::RunBinary(
            "timeout", folder,
            {"20", COCOA_BINARY, "--headless", "--script", script, "--save", (folder / "p.db").string()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("cocoaloop: script " + script + ": is not a regular file"), std::string::npos)
            << run.err;
    }
}

TEST_F(ScriptedRunTest, AnUnreadableScriptIsReported) {
    // Calls the program directly because Run would create the script; nothing writes absent.txt.
    const ProgramRun run = testing_support::RunProgram(
        folder,
        {"--headless", "--script", (folder / "absent.txt").string(), "--save", (folder / "p.db").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("absent.txt: cannot be read"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace app
