/*
 * Checks how the cocoa garden grows, is saved and is rebuilt. Unlocking a tree raises the garden
 * level, stores it under a key ending in the world number, announces it, opens a farmer slot up to
 * four and places the next locked tree up to six. The restart cases write those keys before the
 * world is built and check the garden that comes out, including values outside the allowed ranges.
 */
#include "garden/GardenMgr.h"

#include <gtest/gtest.h>

#include "framework/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/GardenWorld.h"

namespace {

using GardenMgrTest = GardenWorld;

TEST_F(GardenMgrTest, TreesTakeTheTwoColumnGridInCreationOrder) {
    // Two columns at x = 3.75 and -3.75, with rows 6.25 apart going down in z. Tree 3 is in the
    // second row and second column: (-3.75, 0, 0).
    const glm::vec3 want[] = {{3.75f, 0, 6.25f}, {-3.75f, 0, 6.25f}, {3.75f, 0, 0},
                              {-3.75f, 0, 0},    {3.75f, 0, -6.25f}, {-3.75f, 0, -6.25f}};
    for (int n = 0; n < 6; ++n) EXPECT_EQ(Garden().GridPosition(n), want[n]) << n;
}

TEST_F(GardenMgrTest, ANewWorldHasOneLockedTreePricedFiveAndNoFarmerSlot) {
    ASSERT_EQ(Garden().cocoaBase.size(), 1u);
    EXPECT_EQ(Garden().cocoaBase[0]->LocalPosition(), glm::vec3(3.75f, 0, 6.25f));
    EXPECT_FALSE(Tree(0).isUnlock);
    EXPECT_EQ(Tree(0).money, 5);
    EXPECT_EQ(Garden().openFarmerSlots, 0);
    EXPECT_EQ(Garden().Garden->Name(), "garden/0(Clone)");
}

TEST_F(GardenMgrTest, EachUnlockRaisesTheLevelAndOpensTheNextTreeAtItsPrice) {
    BusRecorder<SendType::GardenLvChange> bus;
    int told = 0, alsoTold = 0;
    const engine::Connection hud = Garden().FarmerSlotOpened.Connect([&] { ++told; });
    const engine::Connection other = Garden().FarmerSlotOpened.Connect([&] { ++alsoTold; });
    // Entry n prices tree n + 1, so buying tree 0 puts 50 on tree 1. There are five entries
    // because the sixth tree is the last.
    const int prices[] = {50, 100, 150, 200, 250};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        Buy(static_cast<size_t>(n));
        EXPECT_EQ(Garden().GardenLv(), n + 1);
        EXPECT_EQ(LocalSave::GetInt("GARDENLV0", -1), n + 1);
        ASSERT_EQ(bus.messages.size(), static_cast<size_t>(n + 1));
        EXPECT_EQ(bus.messages.back().change, 1);
        EXPECT_EQ(bus.messages.back().level, n + 1);
        if (n < 5) {
            ASSERT_EQ(Garden().cocoaBase.size(), static_cast<size_t>(n + 2));
            EXPECT_EQ(Tree(static_cast<size_t>(n + 1)).money, prices[n]);
            EXPECT_EQ(LocalSave::GetInt("LOCKMONEY0", -1), prices[n]);
        } else {
            EXPECT_EQ(Garden().cocoaBase.size(), 6u);
        }
        // Slots stop at four: after the sixth unlock min(6, 4) is still 4.
        EXPECT_EQ(Garden().EmployObj(), std::min(n + 1, 4));
        EXPECT_EQ(Garden().openFarmerSlots, std::min(n + 1, 4));
        // Equal counts mean one signal for each slot, so the fifth and sixth unlocks, which open
        // none, must stay silent.
        EXPECT_EQ(told, Garden().openFarmerSlots);
        EXPECT_EQ(alsoTold, Garden().openFarmerSlots);
    }
}

TEST_F(GardenMgrTest, PricesDoubleInTheSecondWorld) {
    Garden().Clear();
    // Lets the destruction of the old garden finish before the new one is built.
    StepFrames(1);
    LevelMgr::Instance().level(1);
    Garden().Init();
    Buy(0);
    // Twice the 50 that this tree costs in world 0.
    EXPECT_EQ(Tree(1).money, 100);
    Buy(1);
    EXPECT_EQ(Tree(2).money, 200);
    EXPECT_EQ(LocalSave::GetInt("GARDENLV1", -1), 2);
    // All purchases came after the switch, so nothing may be written under world 0's key.
    EXPECT_FALSE(LocalSave::HasKey("GARDENLV0"));
}

struct RestartCase {
    int level, lockMoney, employ;
    size_t trees, unlocked;
    int wantLock;
    int wantSlots;
};

class GardenRestartTest : public GardenWorld, public testing::WithParamInterface<RestartCase> {
protected:
    // The values must be in the save before the garden is built from them.
    void BeforePlayer() override {
        LocalSave::SetInt("GARDENLV0", GetParam().level);
        LocalSave::SetInt("LOCKMONEY0", GetParam().lockMoney);
        LocalSave::SetInt("EMPLOYOBJ0", GetParam().employ);
    }
};

TEST_P(GardenRestartTest, TheGardenIsRebuiltFromItsSavedValuesWithinTheirRanges) {
    const RestartCase& c = GetParam();
    ASSERT_EQ(Garden().cocoaBase.size(), c.trees);
    size_t unlocked = 0;
    for (const auto& t : Garden().cocoaControls) unlocked += t->isUnlock ? 1 : 0;
    EXPECT_EQ(unlocked, c.unlocked);
    // A complete garden has no locked tree left, so there is no price to compare.
    if (c.trees > c.unlocked) {
        EXPECT_EQ(Tree(c.trees - 1).money, c.wantLock);
    }
    EXPECT_EQ(Garden().openFarmerSlots, c.wantSlots);
    for (const auto& t : Garden().cocoaControls) EXPECT_EQ(t->nowBoxNum, 0);
}

INSTANTIATE_TEST_SUITE_P(Saves, GardenRestartTest,
                         testing::Values(RestartCase{6, 0, 4, 6, 6, 0, 4},       // complete garden
                                         RestartCase{2, 20, 2, 3, 2, 20, 2},     // a part-paid tree
                                         RestartCase{-3, 5, -1, 1, 0, 5, 0},     // negative values
                                         RestartCase{9, 0, 12, 6, 6, 0, 4},      // past the tables
                                         RestartCase{1, -40, 1, 2, 1, 50, 1}));  // a negative price

TEST_F(GardenMgrTest, FarmerQueriesAnswerOnlyForTreesThatCanServeThem) {
    // These queries count trees from 1, so 1 means Tree(0), while 0 and 7 are out of range and
    // answer null.
    EXPECT_EQ(Garden().GetMoreCocoasTree(1), nullptr);  // locked
    EXPECT_EQ(Garden().GetMoreCocoasTree(0), nullptr);
    EXPECT_EQ(Garden().GetMoreCocoasBox(7), nullptr);
    Buy(0);
    EXPECT_EQ(Garden().GetMoreCocoasTree(1), Tree(0).GetNode());
    EXPECT_EQ(Garden().GetMoreCocoasBox(1), nullptr);
    EXPECT_FALSE(Garden().FirstGetCocoa());
    Grow(0, 10);
    // Moves all ten pods off the tree, so the tree query turns null and the box query starts to
    // answer.
    for (int i = 0; i < 10; ++i) Tree(0).DecreaseCocoa(glm::vec3(0));
    EXPECT_TRUE(Garden().FirstGetCocoa());
    EXPECT_EQ(Garden().GetMoreCocoasTree(1), nullptr);
    EXPECT_EQ(Garden().GetMoreCocoasBox(1), Tree(0).Box.Get());
}

TEST_F(GardenMgrTest, ClearDestroysTheGardenAndClosesTheSlots) {
    Buy(0);
    Garden().Clear();
    StepFrames(1);
    EXPECT_EQ(scene->Find("GardenF"), nullptr);
    EXPECT_TRUE(Garden().cocoaBase.empty());
    EXPECT_EQ(Garden().openFarmerSlots, 0);
}

}  // namespace
