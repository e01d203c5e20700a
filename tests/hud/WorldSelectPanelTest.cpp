/*
 * Drives the world selection panel inside a whole booted game, from the saved values to the
 * finished switch. A test seeds a store, boots, opens the panel by tapping nodes by their path,
 * then reads back button visibility, gold, the save and the level manager. Seeds go in ahead of
 * Boot, because the game starts from what the store holds. A world change runs over many frames,
 * so tests step the game before they read its result.
 */
#include "hud/WorldSelectPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/LevelMgr.h"
#include "hud/PriceTag.h"
#include "player/CurrencyMgr.h"
#include "support/LogCapture.h"
#include "support/RecordingStore.h"
#include "support/WholeGame.h"

namespace {

const std::string Option1 = "WorldUI/outline/BG/worldOption_1/Enable/";
const std::string Option2 = "WorldUI/outline/BG/worldOption_2/Enable/";

class WorldSelectPanelTest : public WholeGame {
protected:
    // A missing node fails the test and counts as hidden, so a mistyped path is reported by name
    // and doesn't crash on a null node.
    bool Shown(const std::string& path) {
        const engine::Node* n = HudNode(path);
        EXPECT_NE(n, nullptr) << path;
        return n && n->ActiveInHierarchy();
    }
    /// Which of option 1's (select, selected) and option 2's (select, selected, unlock) show.
    std::string Options() {
        std::string out;
        // The order here fixes the digits: "01001" reads as option 1 selected and option 2 still
        // for sale.
        for (const std::string& p : {Option1 + "btn_select", Option1 + "btn_selected", Option2 + "btn_select",
                                     Option2 + "btn_selected", Option2 + "btn_unlockEnough"})
            out += Shown(p) ? '1' : '0';
        return out;
    }
    // An ASSERT in a helper returns from the helper, not from the test that called it, so a failed
    // tap is recorded and the test runs on.
    void OpenMap() {
        ASSERT_TRUE(Shown("MapBtn"));
        ASSERT_TRUE(Tap("MapBtn"));
        ASSERT_TRUE(Panel().IsShown());
    }
};

struct OptionsCase {
    // Also the suffix of the test's name, so it must be unique and hold no spaces or punctuation.
    const char* what;
    int level;
    bool unlocked;
    const char* options;  // option 1 select/selected, option 2 select/selected/unlock
};

class WorldSelectPanelOptionsTest : public WorldSelectPanelTest,
                                    public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(WorldSelectPanelOptionsTest, TheOptionsShowWhereThePlayerIsAndWhatCanBeReached) {
    const OptionsCase& c = GetParam();
    store.SetInt("LEVEL", c.level);
    store.SetInt("ISNEXTWORLD", c.unlocked ? 1 : 0);
    Boot();
    OpenMap();
    EXPECT_EQ(Options(), c.options) << c.what;
}

// The last two cases expect the same digits: a save at level 1 without the unlock still shows the
// second world as selected and doesn't offer it for sale.
INSTANTIATE_TEST_SUITE_P(Worlds, WorldSelectPanelOptionsTest,
                         ::testing::Values(OptionsCase{"FirstWorldSecondLocked", 0, false, "01001"},
                                           OptionsCase{"FirstWorldSecondUnlocked", 0, true, "01100"},
                                           OptionsCase{"SecondWorld", 1, true, "10010"},
                                           OptionsCase{"SecondWorldFromASaveWithoutTheUnlock", 1, false,
                                                       "10010"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(WorldSelectPanelTest, TheMapButtonOpensThePanelAndItsCloseButtonHidesIt) {
    Boot();
    EXPECT_FALSE(Panel().IsShown());
    OpenMap();
    ASSERT_TRUE(Tap("WorldUI/outline/closeBtn"));
    EXPECT_FALSE(Panel().IsShown());
}

TEST_F(WorldSelectPanelTest, ALockedSecondWorldCannotBeEntered) {
    store.SetInt("Gold0", 500);
    Boot();
    // Called directly because a locked option shows no select button to tap.
    Panel().OnGoWorld(1);
    EXPECT_TRUE(Logged("the second world is locked"));
    EXPECT_FALSE(LevelMgr::Instance().IsSwitching());
    StepFrames(120);
    EXPECT_EQ(LevelMgr::Instance().level(), 0);
}

TEST_F(WorldSelectPanelTest, UnlockingWithExactlyThePriceSavesTheUnlockFirstAndLeavesNoGold) {
    RecordingStore saves;
    saves.SetInt("Gold0", WorldSelectPanel::NextWorldPrice);
    Boot(&saves);
    // Drops what booting wrote, so FirstWrite finds the writes made by the purchase.
    saves.writes.clear();
    OpenMap();
    ASSERT_TRUE(Tap(Option2 + "btn_unlockEnough"));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(saves.GetInt("Gold0", -1), 0);
    EXPECT_EQ(saves.GetInt("ISNEXTWORLD", 0), 1);
    // A negative index would pass the less-than check below with no unlock written at all. The
    // order matters if the game dies between the two writes: the player then has the world, not a
    // payment for nothing.
    ASSERT_GE(saves.FirstWrite("ISNEXTWORLD"), 0);
    EXPECT_LT(saves.FirstWrite("ISNEXTWORLD"), saves.FirstWrite("Gold0"));
    EXPECT_EQ(Options(), "01100");
}

TEST_F(WorldSelectPanelTest, OneGoldShortShowsTheTipAndChangesNothing) {
    store.SetInt("Gold0", WorldSelectPanel::NextWorldPrice - 1);
    Boot();
    OpenMap();
    ASSERT_TRUE(Tap(Option2 + "btn_unlockEnough"));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), WorldSelectPanel::NextWorldPrice - 1);
    EXPECT_FALSE(store.HasKey("ISNEXTWORLD"));
    EXPECT_NE(Hud().tip[BattleWindow::TipNoGold].Get(), nullptr);
    EXPECT_EQ(Options(), "01001");
}

TEST_F(WorldSelectPanelTest, TheUnlockIsGreyUntilTheGoldCoversIt) {
    store.SetInt("Gold0", WorldSelectPanel::NextWorldPrice - 1);
    Boot();
    OpenMap();
    const engine::Node* unlock = HudNode(Option2 + "btn_unlockEnough");
    const auto face = [&] { return unlock->GetComponent<engine::Image>()->color; };
    const auto price = [&] { return unlock->Find("label")->GetComponent<engine::Text>()->color; };
    EXPECT_EQ(face(), PriceTag::ShortButtonColor);
    EXPECT_EQ(price(), PriceTag::ShortPriceColor);
    // No frame is stepped after this, so the colours have to follow the change of gold itself.
    CurrencyMgr::Instance().Gold(WorldSelectPanel::NextWorldPrice);
    EXPECT_NE(face(), PriceTag::ShortButtonColor);
    EXPECT_NE(price(), PriceTag::ShortPriceColor);
}

TEST_F(WorldSelectPanelTest, SelectingAWorldClosesThePanelAndTheCoverTakesEveryTouch) {
    store.SetInt("ISNEXTWORLD", 1);
    Boot();
    OpenMap();
    ASSERT_TRUE(Tap(Option2 + "btn_select"));
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_TRUE(LevelMgr::Instance().IsSwitching());
    // The staff button lies under the cover: touching it does nothing until the switch ends.
    ASSERT_TRUE(Tap("WorkerBtn"));
    EXPECT_FALSE(Hud().IsStaffPanelShown());
    FinishSwitch();
    EXPECT_EQ(LevelMgr::Instance().level(), 1);
    EXPECT_TRUE(Hud().SourceRoot1->ActiveSelf());
    EXPECT_EQ(Hud().SourceTxt1[BattleWindow::GoldCounter]->text, "2000");
    StepFrames(30);  // the cover fades out
    OpenMap();
    EXPECT_EQ(Options(), "10010");
    ASSERT_TRUE(Tap("WorldUI/outline/closeBtn"));
    // The same tap that did nothing during the switch now opens the staff panel, which shows that
    // the cover was what held it back.
    ASSERT_TRUE(Tap("WorkerBtn"));
    EXPECT_TRUE(Hud().IsStaffPanelShown());
}

}  // namespace
