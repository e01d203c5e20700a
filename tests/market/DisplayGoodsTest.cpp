// Shelves: their pads, their goods areas and the hand-overs.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "factory/PorterControl.h"
#include "framework/ManagerManifest.h"
#include "framework/ObjectPool.h"
#include "player/LabelText.h"
#include "support/MarketWorld.h"

namespace {

// Item codes name what is carried, and differ from the kind numbers, counted from 1, that Shelf,
// Goods and SeedKind take.
constexpr int kMilk = 3;  // item code of a kind-1 chocolate
constexpr int kDark = 5;

class OfferedMarketTest : public MarketWorld {
    void Seed() override {}

protected:
    void SetUp() override {
        MarketWorld::SetUp();
        // Nothing is seeded, so the offer is set by hand after the base SetUp: a count of 0 marks
        // kind 1 as offered but not bought, and the view is switched to match. Kinds count from 0
        // here but from 1 in Shelf.
        Market().ChangeChocolateNum(0, 0);
        Market().marketControl->UnLockView(0, 0, DisplayGoodsCondition::Lock);
    }
};

TEST_F(OfferedMarketTest, TheFirstMilkShelfIsFreeAndOpensAtTheFirstTickWithoutCoins) {
    CurrencyMgr::Instance().Gold(0);
    Enter(*Shelf(1, 0).Sign, Player());
    StepFrames(10);  // 1/6 s: not yet
    EXPECT_EQ(Shelf(1, 0).displayGoodsCondition, DisplayGoodsCondition::Lock);
    // Sixteen frames are about 0.27 s, so the first tick falls between 0.17 and 0.27 s after
    // stepping on the pad.
    StepFrames(6);
    EXPECT_EQ(Shelf(1, 0).displayGoodsCondition, DisplayGoodsCondition::UnLock);
    EXPECT_EQ(Market().chocolateNum()[0], 1);
    EXPECT_EQ(Market().chocolateLv()[0], 0);
    EXPECT_EQ(Market().chocolateMoney()[0], 200);
    EXPECT_EQ(Market().chocolateNum()[1], 0);  // kind 2 offered
    EXPECT_EQ(Market().chocolateMoney()[1], 1200);
    EXPECT_EQ(Shelf(2, 0).displayGoodsCondition, DisplayGoodsCondition::Lock);
    EXPECT_EQ(Market().ReturnDisplayChocolateNum(), 1);
    EXPECT_EQ(scene->Root().FindDeep("money(Clone)"), nullptr);  // no coins flew
}

// One small kind-1 shelf and one middle kind-2 shelf. Stored levels map to sizes as 0 small, 1
// middle, 2 big; the last number is the price of the next step.
class GrowingShelfTest : public MarketWorld {
    void Seed() override {
        SeedKind(1, 1, 0, 200);
        SeedKind(2, 1, 1, 1000);
        store.SetInt("COUNTERLV0", 1);
    }
};

TEST_F(GrowingShelfTest, APartPaymentEmptiesTheBalanceAndFillsThePanelByWhatWasPaid) {
    CurrencyMgr::Instance().Gold(150);
    engine::Node& pad = *Shelf(1, 0).triggerProxy1;
    Enter(pad, Player());
    StepFrames(16);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(Market().chocolateMoney()[0], 50);
    EXPECT_EQ(store.GetInt("CHOCOLATEMONEY10", 0), 50);
    EXPECT_TRUE(Shelf(1, 0).UIRoot->ActiveSelf());
    StepFrames(70);
    // Of the price of 200 the player paid 150, so the fill is 150 / 200 = 0.75. The 70 frames
    // before give the bar time to get there.
    EXPECT_NEAR(Shelf(1, 0).moneyImage->GetComponent<engine::Image>()->fillAmount, 0.75f, 1e-3f);
    StepFrames(90);  // the next tick takes nothing
    EXPECT_EQ(Market().chocolateMoney()[0], 50);
    Leave(pad, Player());
    EXPECT_FALSE(Shelf(1, 0).UIRoot->ActiveSelf());
}

TEST_F(GrowingShelfTest, MilkShelfZeroTurningBigOffersShelfOneAtFourHundred) {
    CurrencyMgr::Instance().Gold(10000);
    Shelf(1, 0).DecreaseMoney();
    EXPECT_EQ(Shelf(1, 0).displayLv, DisplayLv::middle);
    EXPECT_EQ(Market().chocolateMoney()[0], 400);
    Shelf(1, 0).DecreaseMoney2();
    EXPECT_EQ(Shelf(1, 0).displayLv, DisplayLv::big);
    // The level falls back to -1 because level and price now describe the next shelf of the kind:
    // shelf 1, offered at 400 and not yet built.
    EXPECT_EQ(Market().chocolateLv()[0], -1);
    EXPECT_EQ(Market().chocolateMoney()[0], 400);
    EXPECT_EQ(Shelf(1, 1).displayGoodsCondition, DisplayGoodsCondition::Lock);
    EXPECT_TRUE(Shelf(1, 1).Sign->ActiveSelf());
    StepFrames(40);
    EXPECT_EQ(LabelText::Number(UnlockPad(1, 1).txtMoney.Get()), 400);
}

TEST_F(GrowingShelfTest, TheLastShelfOfAKindTurningBigHasNothingMoreToSell) {
    CurrencyMgr::Instance().Gold(10000);
    Shelf(2, 0).DecreaseMoney2();
    EXPECT_EQ(Shelf(2, 0).displayLv, DisplayLv::big);
    // Unlike kind 1 above, this kind has no further shelf to offer, so the level stays at 2 and
    // the price drops to 0.
    EXPECT_EQ(Market().chocolateLv()[1], 2);
    EXPECT_EQ(Market().chocolateMoney()[1], 0);
    StepFrames(70);
    // No price to divide by: the panel reads full.
    EXPECT_EQ(Shelf(2, 0).moneyMax, 0);
    EXPECT_FLOAT_EQ(Shelf(2, 0).moneyImage->GetComponent<engine::Image>()->fillAmount, 1.0f);
}

TEST_F(GrowingShelfTest, AnUpgradeCarriesTheGoodsOverInFlightOnesIncluded) {
    DisplayGoodsRoot& small = Goods(1, 0);
    small.SetGoods(5);
    // nowNum counts goods that have landed, nowTureNum also those on their way, so the two read 5
    // and 6 here. The larger one is carried over, or the flying chocolate would be lost.
    small.GetChocolateView(Player().Position(), 2);  // one still flying
    ASSERT_EQ(small.nowTureNum, 6);
    CurrencyMgr::Instance().Gold(10000);
    Shelf(1, 0).DecreaseMoney();
    // The upgrade swaps in another goods area, so Goods has to be asked again, and the list in
    // nowShelfs must point to the new area as well.
    DisplayGoodsRoot& middle = Goods(1, 0);
    ASSERT_NE(&middle, &small);
    EXPECT_EQ(middle.nowNum, 6);
    EXPECT_EQ(middle.nowTureNum, 6);
    EXPECT_EQ(middle.goodsRootCondition, GoodsRootCondition::None);
    StepFrames(40);  // the old flight lands nowhere
    EXPECT_EQ(middle.nowNum, 6);
    EXPECT_EQ(small.nowNum, 0);
    EXPECT_EQ(Market().nowShelfs[0].ShelfSum[0].Get(), &middle);
}

TEST_F(GrowingShelfTest, GoodsCarriedOverAreCappedAtTheSlotsAndMarkTheAreaFull) {
    Goods(1, 0).SetGoods(99);
    EXPECT_EQ(Goods(1, 0).nowNum, Goods(1, 0).SlotCount());
    EXPECT_EQ(Goods(1, 0).goodsRootCondition, GoodsRootCondition::Full);
    Goods(1, 0).GetChocolateView(Player().Position(), 2);  // no slot left: nothing flies
    EXPECT_EQ(Goods(1, 0).nowTureNum, Goods(1, 0).SlotCount());
}

TEST_F(GrowingShelfTest, ThePlayerStocksOnlyChocolateOfTheShelfsKind) {
    // Dark goes on first and milk on top. The pass takes the milk; the dark one left on the stack
    // doesn't match the shelf and stays, even after further frames.
    Carry().IsCarryChocolate(kDark);
    Carry().IsCarryChocolate(kMilk);
    DisplayGoodsRoot& goods = Goods(1, 0);
    Enter(*goods.GetNode(), Player());
    Enter(*goods.GetNode(), Player());  // a second contact schedules no second pass
    StepFrames(16);
    EXPECT_EQ(goods.nowTureNum, 1);
    EXPECT_EQ(Carry().nowChocolateNum(), 1);
    EXPECT_TRUE(Carry().GetEndChocolatebh2D(kDark));
    StepFrames(40);
    EXPECT_EQ(goods.nowNum, 1);
    EXPECT_EQ(goods.nowTureNum, 1);  // the dark one stays with the player
    Leave(*goods.GetNode(), Player());
}

TEST_F(GrowingShelfTest, AWorkerWearingThePlayersTagTakesNothingOffThePlayersStack) {
    Carry().IsCarryChocolate(kMilk);
    engine::Node& farmer = Body("Player", 7);
    Enter(*Goods(1, 0).GetNode(), farmer);
    Enter(*Shelf(1, 0).triggerProxy1, farmer);
    // Gold is on hand and both the goods area and the upgrade pad were entered, so a check on the
    // tag alone would take the chocolate and the coins within these 2 s.
    CurrencyMgr::Instance().Gold(1000);
    StepFrames(120);
    EXPECT_EQ(Goods(1, 0).nowTureNum, 0);
    EXPECT_EQ(Carry().nowChocolateNum(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1000);
}

TEST_F(GrowingShelfTest, AFullCustomerIsPassedOverAndASadOneEndsThePass) {
    DisplayGoodsRoot& goods = Goods(1, 0);
    goods.SetGoods(4);
    CustomerControl& full = SpawnCustomer(1, {-2, 0, -10.3f});
    CustomerControl& wanting = SpawnCustomer(1, {-2, 0, -10.3f});
    CustomerControl& otherKind = SpawnCustomer(2, {-2, 0, -10.3f});
    full.chocolateNowNum = full.chocolateMaxNum;
    // The list is rebuilt by hand so that the order is known: the full customer and the one of
    // another kind stand ahead of the one to be served, and neither may end the pass.
    goods.CustomerSum.clear();
    for (CustomerControl* c : {&full, &otherKind, &wanting}) goods.CustomerSum.emplace_back(c->GetNode());
    goods.DisplayChocolateCustomer();
    EXPECT_EQ(wanting.chocolateNowNum, 1);
    EXPECT_EQ(otherKind.chocolateNowNum, 0);
    EXPECT_EQ(goods.nowNum, 3);
    EXPECT_EQ(goods.nowTureNum, 3);

    full.customerFace = CustomerFace::Sad;
    // Emptied hands rule out that it is passed over as full; its sad face alone stops the pass
    // before wanting is reached.
    full.chocolateNowNum = 0;
    goods.DisplayChocolateCustomer();
    EXPECT_EQ(wanting.chocolateNowNum, 1);
    EXPECT_EQ(goods.nowNum, 3);
}

using PorterShelfTest = GrowingShelfTest;

TEST_F(PorterShelfTest, PortersDeliverByTheirOwnTagTopItemFirstAndInArrivalOrder) {
    auto porter = [&]() -> PorterControl* {
        engine::Node* n = ObjectPool::Instance().GetGO("Factory", "porter", &scene->Root(), false);
        return n ? n->GetComponent<PorterControl>() : nullptr;
    };
    PorterControl* darkP = porter();
    PorterControl* milkP = porter();
    ASSERT_TRUE(darkP && milkP);
    StepFrames(1);
    PorterControl& dark = *darkP;
    PorterControl& milk = *milkP;
    // Unhired porters carry one item each.
    dark.IsCarryChocolate(kDark);
    milk.IsCarryChocolate(kMilk);
    DisplayGoodsRoot& goods = Goods(1, 0);
    // The porters' own bodies, as their asset tags them: the dark carrier arrives first.
    Enter(*goods.GetNode(), *dark.GetNode());
    Enter(*goods.GetNode(), *milk.GetNode());
    ASSERT_EQ(goods.porterSum.size(), 2u);

    // A porter of another state ahead blocks the pass.
    dark.porterCondition = PorterCondition::Chocolate;
    milk.porterCondition = PorterCondition::Display;
    goods.DisplayChocolatePorter();
    EXPECT_EQ(milk.nowNum, 1);

    // Delivering, the dark carrier is passed over and the milk carrier gives its top item.
    dark.porterCondition = PorterCondition::Display;
    // The second pass meets the same two porters in the same order. An item of the wrong kind
    // skips its carrier, whereas the wrong state held up everyone behind it.
    goods.DisplayChocolatePorter();
    EXPECT_EQ(dark.nowNum, 1);
    EXPECT_EQ(milk.nowNum, 0);
    EXPECT_EQ(goods.nowTureNum, 1);
    Leave(*goods.GetNode(), *dark.GetNode());
    Leave(*goods.GetNode(), *milk.GetNode());
    EXPECT_TRUE(goods.porterSum.empty());
}

TEST_F(GrowingShelfTest, ShelvesAndTheirLevelsSurviveARestart) {
    CurrencyMgr::Instance().Gold(10000);
    Shelf(1, 0).DecreaseMoney();
    // Nothing is saved explicitly here: the upgrade itself must have written count, level and
    // price, because BuildWorld has to bring the shelves back after ClearWorld.
    ManagerManifest::ClearWorld();
    StepFrames(1);
    ManagerManifest::BuildWorld();
    StepFrames(2);
    EXPECT_EQ(Market().chocolateNum()[0], 1);
    EXPECT_EQ(Market().chocolateLv()[0], 1);
    EXPECT_EQ(Market().chocolateMoney()[0], 400);
    EXPECT_EQ(Shelf(1, 0).displayLv, DisplayLv::middle);
    EXPECT_EQ(Shelf(2, 0).displayLv, DisplayLv::middle);
    EXPECT_EQ(Shelf(3, 0).displayGoodsCondition, DisplayGoodsCondition::None);
}

}  // namespace
