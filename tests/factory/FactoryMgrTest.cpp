/*
 * Tests the factory's progress: opening the hall, buying lines on their pads, and what is saved
 * and restored for each world. The level starts at -1 with the hall locked, becomes 1 when the
 * hall opens, and goes up by one with a bought line, to 5 at most. Tests act by putting a
 * character on a pad and stepping frames, then compare the live objects with the values in
 * LocalSave. Reload stands in for a restart, so what is checked after it has come from saved data.
 */
#include "factory/FactoryMgr.h"

#include <gtest/gtest.h>

#include "factory/FactoryLockTriggerNormal.h"
#include "market/MarketMgr.h"
#include "support/BusRecorder.h"
#include "support/EventRecorder.h"
#include "support/FactoryWorld.h"

namespace {

using FactoryMgrTest = FactoryWorld;

// Counts line nodes that exist and are active. A locked line on show counts too, so this is not
// the number of open lines.
int ShownLines() {
    int n = 0;
    for (const auto& l : FactoryMgr::Instance().FactorySum) n += l && l->ActiveSelf() ? 1 : 0;
    return n;
}

TEST_F(FactoryMgrTest, ANewWorldShowsTheLockedHallAndNoLine) {
    EXPECT_EQ(Factory().FactoryLv(), -1);
    EXPECT_TRUE(Factory().Factory->ActiveSelf());
    EXPECT_EQ(Hall().machineCondition, MachineCondition::Lock);
    EXPECT_TRUE(Hall().LockMachine->ActiveSelf());
    EXPECT_FALSE(Hall().UnlockMachine->ActiveSelf());
    EXPECT_EQ(ShownLines(), 0);
    ASSERT_EQ(Factory().FactorySum.size(), 5u);
    ASSERT_EQ(ConveyorMgr::Instance().SplineSum.size(), 11u);
}

TEST_F(FactoryMgrTest, TheFactoryStaysHiddenUntilTheFirstTreeIsBought) {
    // The level is set before Reload because the factory decides on loading whether to show
    // itself.
    Garden().GardenLv(0);
    Reload();
    EXPECT_FALSE(Factory().Factory->ActiveSelf());
    EXPECT_FALSE(ConveyorMgr::Instance().ConveyorF->ActiveSelf());
    // No reload here: buying the first tree has to reveal the factory while the game is running.
    Garden().GardenLv(1);
    EXPECT_TRUE(Factory().Factory->ActiveSelf());
}

TEST_F(FactoryMgrTest, AQuarterSecondOnTheHallsPadOpensHallAndLineOneForFree) {
    int slots = 0, alsoTold = 0;
    const engine::Connection hud = Factory().PorterSlotOpened.Connect([&slots] { ++slots; });
    const engine::Connection other = Factory().PorterSlotOpened.Connect([&alsoTold] { ++alsoTold; });
    BusRecorder<SendType::FactoryLvChange> bus;
    // An amount other than zero, so that the check further down proves the hall costs nothing.
    CurrencyMgr::Instance().Gold(40);
    OpenHall();
    EXPECT_EQ(Factory().FactoryLv(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 40);
    // The fallback is 0, so a 1 can come only from the stored value.
    EXPECT_EQ(LocalSave::GetInt("FACTORYLV0", 0), 1);
    EXPECT_EQ(Factory().FactoryLockMoney(), 1000);
    EXPECT_FALSE(Line(1).isLock());
    EXPECT_TRUE(Line(1).UnlockMachine->ActiveSelf());
    EXPECT_TRUE(LineNode(2).ActiveSelf());
    EXPECT_TRUE(Line(2).isLock());
    EXPECT_EQ(ShownLines(), 2);
    // Both listeners are told, and just once, although hall and line open together.
    EXPECT_EQ(slots, 1);
    EXPECT_EQ(alsoTold, 1);
    EXPECT_EQ(MarketMgr::Instance().chocolateNum()[0], 0) << "kind 1 is offered";
    EXPECT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(Hall().machineCondition, MachineCondition::Unlock);
    EXPECT_FALSE(At(0, "Lock")->ActiveSelf()) << "the open hall's pad is gone";
}

// Each line that opens is reported with the factory level it brings: line 1 with the hall,
// then every bought line; loading a saved level reports nothing.
TEST_F(FactoryMgrTest, EveryLineThatOpensIsReportedWithTheFactoryLevel) {
    const EventRecorder analytics;
    OpenHall();
    CurrencyMgr::Instance().Gold(1000);
    Enter(*At(2, "LockPad"), Character());
    StepFrames(16);
    ASSERT_EQ(Factory().FactoryLv(), 2);
    // Loads a factory at level 2 with the recorder still listening; a report on loading would add
    // a third entry to the list.
    Reload();
    std::vector<std::string> lines;
    for (const auto& e : analytics.Events())
        if (e.rfind("UnlockProductLine", 0) == 0) lines.push_back(e);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"UnlockProductLine0 LineGrade=1", "UnlockProductLine0 LineGrade=2"}));
}

TEST_F(FactoryMgrTest, TheHallsPadOpensNothingForALeaverAFarmerOrAnOpenHall) {
    engine::Node& pad = *At(0, "Lock");
    Enter(pad, Character());
    // Too short to open the hall. The 30 frames after leaving show that the wait does not run on
    // without the player.
    StepFrames(10);
    Leave(pad, Character());
    StepFrames(30);
    EXPECT_EQ(Factory().FactoryLv(), -1) << "left before the quarter second";
    Enter(pad, Farmer());
    StepFrames(30);
    EXPECT_EQ(Factory().FactoryLv(), -1) << "farmers open nothing";
    OpenHall();
    ASSERT_EQ(Factory().FactoryLv(), 1);
    Enter(pad, Character());
    StepFrames(30);
    EXPECT_EQ(Factory().FactoryLv(), 1) << "the pad acts once";
}

TEST_F(FactoryMgrTest, ALinePadTakesInstalmentsThatSurviveARestartAndOpensItsLine) {
    OpenHall();
    engine::Node& pad = *At(2, "LockPad");
    // The line costs 1000, so 600 pays part of it: the gold is taken and 400 stays owed.
    CurrencyMgr::Instance().Gold(600);
    Enter(pad, Character());
    StepFrames(16);
    Leave(pad, Character());
    EXPECT_EQ(Factory().FactoryLockMoney(), 400);
    EXPECT_EQ(LocalSave::GetInt("FACTORYLOCKMONEY0", 0), 400);

    Reload();
    EXPECT_EQ(Factory().FactoryLockMoney(), 400);
    EXPECT_FALSE(Line(1).isLock()) << "line 1 comes back open from its flag";

    CurrencyMgr::Instance().Gold(1000);
    Enter(*At(2, "LockPad"), Character());
    StepFrames(16);
    EXPECT_EQ(Factory().FactoryLv(), 2);
    // Only the remaining 400 is taken from the 1000, which shows that the first instalment
    // survived the reload.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 600);
    EXPECT_EQ(Factory().FactoryLockMoney(), 1500);
    EXPECT_FALSE(Line(2).isLock());
    // The fallback is true, so false must have been stored.
    EXPECT_FALSE(LocalSave::GetBool("ISLOCK20", true));
    StepFrames(200);
    EXPECT_TRUE(Line(2).UnlockMachine->ActiveSelf());
    EXPECT_FALSE(At(2, "LockPad")->ActiveSelf());
}

TEST_F(FactoryMgrTest, ALinePadSellsOnlyItsLockedLineWhenItIsNext) {
    OpenHall();
    // Enough for several lines, so a refusal cannot be for lack of money.
    CurrencyMgr::Instance().Gold(5000);
    // Line 3 is not next while line 2 is locked (its node is shown only later; call its pad directly).
    auto* pad3 = At(3, "LockPad")->GetComponent<FactoryLockTriggerNormal>();
    // Switched on by force, so that the pad refuses because of the order of the lines and not
    // because its node is inactive.
    LineNode(3).SetActive(true);
    StepFrames(2);
    EXPECT_FALSE(pad3->CanPay());
    Enter(*At(3, "LockPad"), Character());
    StepFrames(30);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 5000);
    EXPECT_EQ(Factory().FactoryLv(), 1);
    // A farmer on line 2's pad spends nothing.
    Enter(*At(2, "LockPad"), Farmer());
    StepFrames(30);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 5000);
}

TEST_F(FactoryMgrTest, TheFactoryLevelStaysWithinMinusOneToFive) {
    Factory().FactoryLv(9);
    EXPECT_EQ(Factory().FactoryLv(), 5);
    // The clamped level is what gets saved, not the 9 that was asked for.
    EXPECT_EQ(LocalSave::GetInt("FACTORYLV0", 0), 5);
    EXPECT_EQ(ShownLines(), 5);
    Factory().FactoryLv(-4);
    EXPECT_EQ(Factory().FactoryLv(), -1);
}

struct PriceCase {
    int level, world, price;
};

// In the first world the price is 500 x (level + 1), so level 4 gives 2500. World 1 doubles it to
// 5000.
TEST_F(FactoryMgrTest, EachLineCostsFiveHundredMoreThanTheLastTimesTheWorldFactor) {
    const PriceCase cases[] = {{1, 0, 1000}, {2, 0, 1500}, {3, 0, 2000},
                               {4, 0, 2500}, {1, 1, 2000}, {4, 1, 5000}};
    for (const auto& c : cases)
        EXPECT_EQ(FactoryMgr::LinePrice(c.level, c.world), c.price) << c.level << "/" << c.world;
}

class FactoryMgrSavedTest : public FactoryWorld {
protected:
    // Stores out-of-range values before the factory is built, since the clamping under test
    // happens while it loads.
    void BeforeFactory() override {
        LocalSave::SetInt("FACTORYLV0", 17);
        LocalSave::SetInt("FACTORYLOCKMONEY0", -300);
        LocalSave::SetInt("COCOANUM0", 1000);
    }
};

TEST_F(FactoryMgrSavedTest, SavedValuesOutOfRangeAreClampedOnLoad) {
    // 17 comes down to the top level 5, and the debt of -300 comes up to 0.
    EXPECT_EQ(Factory().FactoryLv(), 5);
    EXPECT_EQ(Factory().FactoryLockMoney(), 0);
    // Cut at the capacity (the open hall has ground one since).
    EXPECT_GE(Hall().cocoaNum(), 99);
    EXPECT_LE(Hall().cocoaNum(), 100);
}

TEST_F(FactoryMgrTest, ClearingTheFactoryReturnsEveryRidingItemToThePool) {
    OpenHall();
    Hall().AddCocoaNum(6);
    StepFrames(240);
    // Without an item on the belt the checks after Clear would pass without testing anything.
    ASSERT_GT(Riding(), 0);
    // A copy of the handles taken before Clear, so that the items can still be examined whatever
    // happens to the factory's own list.
    std::vector<engine::Handle<ChocolateControl>> items = Factory().ChocolateControls;
    FactoryMgr::Instance().Clear();
    EXPECT_EQ(Riding(), 0);
    for (const auto& h : items) {
        // A handle whose item no longer exists tests as false and is skipped.
        if (!h) continue;
        EXPECT_FALSE(h->GetNode()->ActiveSelf());
    }
}

TEST_F(FactoryMgrTest, EachWorldBuildsItsOwnFactoryAndKeepsItsOwnProgress) {
    OpenHall();
    Hall().AddCocoaNum(4);
    StepFrames(120);
    LevelMgr::Instance().level(1);
    // The new world has its own garden, and the factory stays hidden until the first tree there is
    // bought.
    Garden().GardenLv(1);
    Reload();
    EXPECT_EQ(Factory().Factory->Name(), "factory/1(Clone)");
    // World 0 stood at level 1, so -1 shows that progress is not carried over.
    EXPECT_EQ(Factory().FactoryLv(), -1);
    EXPECT_EQ(Riding(), 0) << "nothing of world 0 rides on";
    OpenHall();
    EXPECT_EQ(Factory().FactoryLockMoney(), 2000);
    Hall().AddCocoaNum(2);
    StepFrames(120);
    ASSERT_GT(Riding(), 0);
    // The item's name shows that the new world sends its own chocolate down the belt, not one left
    // over from world 0.
    EXPECT_EQ(Factory().ChocolateControls.back()->GetNode()->Name(), "Chocolate 1(Clone)");

    LevelMgr::Instance().level(0);
    Reload();
    EXPECT_EQ(Factory().FactoryLv(), 1);
    EXPECT_EQ(Factory().FactoryLockMoney(), 1000);
    EXPECT_FALSE(Line(1).isLock());
}

}  // namespace
