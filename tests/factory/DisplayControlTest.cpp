/*
 * Tests the display tables where a production line's chocolates land: their capacity, the upgrades
 * that raise it, and who may take chocolates away. Tests fill a table, let the player, a farmer or
 * a porter enter the sign in front of it, and step frames to let the timed transfers run. Counts
 * are read from the table and from the taker, so a chocolate that vanished or doubled on the way
 * would show up.
 */
#include "factory/DisplayControl.h"

#include <gtest/gtest.h>

#include "factory/ChocolateDisplayControl.h"
#include "factory/PorterControl.h"
#include "framework/ObjectPool.h"
#include "market/MarketMgr.h"
#include "player/LabelText.h"
#include "support/FactoryWorld.h"

namespace {

class DisplayControlTest : public FactoryWorld {
protected:
    void SetUp() override {
        FactoryWorld::SetUp();
        OpenHall();
    }
    DisplayControl& Table(int line) { return *Line(line).displayControl.Get(); }
    engine::Node& Sign(int line) { return *Line(line).DisplaySign.Get(); }
    engine::Node& UpgradePad(int line) { return *At(line, "UnlockMachine/productionDisplay/upgradeSign"); }
    /// `n` chocolates of line `line` land on its table.
    void Fill(int line, int n) {
        for (int i = 0; i < n; ++i) Table(line).AddChorolate(Table(line).GetNode()->Position(), 2 * line + 1);
        StepFrames(40);
    }
    static std::string Text(const engine::Handle<engine::Node>& n) {
        return LabelText::Get(n.Get()).value_or("<none>");
    }
};

TEST_F(DisplayControlTest, AFreshTableHoldsEightAndShowsItsCount) {
    DisplayControl& t = Table(1);
    EXPECT_EQ(t.nowbh, 1);
    EXPECT_EQ(t.maxNum, 8);
    EXPECT_EQ(Text(t.numtext), "0/8");
    EXPECT_EQ(Text(t.staff.speedText), "Capacity:\n8");
    // The table holds 20 slot nodes from the start, though 8 can be filled; upgrades raise the
    // limit without making new slots.
    EXPECT_EQ(t.productionSum.size(), 20u);
    auto* slot = t.productionSum[0]->GetComponent<ChocolateDisplayControl>();
    EXPECT_EQ(slot->nowbh, 3);
}

TEST_F(DisplayControlTest, ChocolatesInFlightCountAgainstTheCapacity) {
    DisplayControl& t = Table(1);
    for (int i = 0; i < 12; ++i) t.AddChorolate(t.GetNode()->Position(), 3);
    // Eight of twelve are accepted although none has landed yet. Counting landed ones alone would
    // let all twelve through.
    EXPECT_EQ(t.InFlight(), 8);
    StepFrames(40);
    EXPECT_EQ(t.nowNum, 8);
    EXPECT_EQ(t.InFlight(), 0);
    EXPECT_EQ(Text(t.numtext), "8/8");
    int shown = 0;
    for (const auto& s : t.productionSum) shown += s->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 8);
}

TEST_F(DisplayControlTest, ThePlayerPicksChocolateOffTheTopOneEveryQuarterSecond) {
    Fill(1, 3);
    DisplayControl& t = Table(1);
    Enter(Sign(1), Character());
    // Long enough for one pick; the 30 frames further down cover the other two.
    StepFrames(16);
    EXPECT_EQ(t.nowNum, 2);
    EXPECT_FALSE(t.productionSum[2]->ActiveSelf()) << "the highest filled slot goes first";
    EXPECT_TRUE(t.productionSum[1]->ActiveSelf());
    EXPECT_EQ(Control().nowChocolateNum(), 1);
    EXPECT_EQ(Control().chocoNum.front(), 3);
    StepFrames(30);
    EXPECT_EQ(Control().nowChocolateNum(), 3);
    EXPECT_TRUE(t.JudgeEmpty());
    Leave(Sign(1), Character());
}

TEST_F(DisplayControlTest, OnlyThePlayersOwnBodyTakesFromTheTable) {
    Fill(1, 3);
    Enter(Sign(1), Farmer());
    // Far longer than a pick takes, so the unchanged count is due to who entered and not to the
    // timing.
    StepFrames(60);
    EXPECT_EQ(Table(1).nowNum, 3);
}

TEST_F(DisplayControlTest, ATableOfAKindWithoutAShelfGivesNothingAndHintsOncePerVisit) {
    Factory().FactoryLv(2);
    Line(2).SetView0();
    StepFrames(2);
    Fill(2, 2);
    int tips = 0, alsoTold = 0;
    const engine::Connection hud = Factory().ShowTip.Connect([&tips](int) { ++tips; });
    const engine::Connection other = Factory().ShowTip.Connect([&alsoTold](int) { ++alsoTold; });
    Enter(Sign(2), Character());
    StepFrames(120);
    // Standing there for 120 frames gives a single hint; leaving and entering again gives the
    // second.
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(Table(2).nowNum, 2);
    Leave(Sign(2), Character());
    Enter(Sign(2), Character());
    StepFrames(20);
    EXPECT_EQ(tips, 2);
    EXPECT_EQ(alsoTold, 2);
    // The player is still on the sign, so the table has to check for the shelf again during the
    // visit, not just on entry.
    MarketMgr::Instance().ChangeChocolateNum(1, 1);
    StepFrames(20);
    EXPECT_EQ(Table(2).nowNum, 1) << "a bought shelf lets the chocolate go";
}

TEST_F(DisplayControlTest, TheUpgradePadBuysThreeMoreSlotsPerVisit) {
    DisplayControl& t = Table(1);
    CurrencyMgr::Instance().Gold(2000);
    Enter(UpgradePad(1), Character());
    StepFrames(17);
    EXPECT_EQ(t.DisplayLv(), 1);
    // The first upgrade costs 200 and the next one 400.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1800);
    EXPECT_EQ(t.maxNum, 11);
    EXPECT_EQ(t.DisplayMoney(), 400);
    EXPECT_EQ(LocalSave::GetInt("DISPLAYLV10", 0), 1);
    EXPECT_TRUE(t.ModelList[1]->ActiveSelf());
    EXPECT_FALSE(t.ModelList[0]->ActiveSelf());
    // Gold is left and the player stays, yet nothing more is bought until the pad is left and
    // entered again.
    StepFrames(120);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1800);
    Leave(UpgradePad(1), Character());
    Enter(UpgradePad(1), Character());
    StepFrames(17);
    EXPECT_EQ(t.DisplayLv(), 2);
    EXPECT_EQ(t.maxNum, 14);
    t.DisplayLv(3);
    t.DisplayLv(4);
    // Four upgrades give 8 + 4 x 3 = 20, which uses up the 20 slots; the pad then gives way to the
    // maximum sign.
    EXPECT_EQ(t.maxNum, 20);
    EXPECT_FALSE(UpgradePad(1).ActiveSelf());
    EXPECT_TRUE(t.staff.maxUI->ActiveSelf());
}

TEST_F(DisplayControlTest, AChocolateArrivingAtAFullTableIsLost) {
    Fill(1, 8);
    DisplayControl& t = Table(1);
    t.AddChorolate(t.GetNode()->Position(), 3);
    StepFrames(40);
    EXPECT_EQ(t.nowNum, 8);
}

TEST_F(DisplayControlTest, PortersOfTheLineTakeOneEachPassSkippingFullHandsUntilTheTableIsEmpty) {
    Fill(1, 3);
    engine::Node* root = scene->CreateNode("porters");
    // Yields null when the pool has no porter, hence the assertion on all three before they are
    // used.
    auto porter = [root](int line, int capacity) {
        engine::Node* n = ObjectPool::Instance().GetGO("Factory", "porter", root, false);
        auto* p = n ? n->GetComponent<PorterControl>() : nullptr;
        if (p) {
            p->bh = line;
            p->maxNum = capacity;
        }
        return p;
    };
    PorterControl* small = porter(1, 1);
    PorterControl* big = porter(1, 5);
    PorterControl* other = porter(2, 5);
    ASSERT_TRUE(small && big && other);
    StepFrames(1);
    // All three stand on the sign at once, so one pass serves them together.
    for (PorterControl* p : {small, big, other}) Enter(Sign(1), *p->GetNode());
    StepFrames(16);
    EXPECT_EQ(small->nowNum, 1);
    EXPECT_EQ(big->nowNum, 1);
    StepFrames(15);
    EXPECT_EQ(small->nowNum, 1) << "full hands are skipped";
    EXPECT_EQ(big->nowNum, 2);
    EXPECT_TRUE(Table(1).JudgeEmpty());
    StepFrames(30);
    EXPECT_EQ(big->nowNum, 2);
    EXPECT_EQ(other->nowNum, 0) << "a porter of another line takes nothing here";
}

}  // namespace
