// Cashier counters: queues, serving, pay, the purchase and upgrade pads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "framework/ObjectPool.h"
#include "market/CounterLockTrigger.h"
#include "market/CounterUnLockTrigger.h"
#include "market/IncomeNumControl.h"
#include "player/LabelText.h"
#include "support/MarketWorld.h"

namespace {

// Starts with both counters open, two shelves of kind 1 and one of kind 2.
class CountersOpenTest : public MarketWorld {
protected:
    void Seed() override {
        SeedKind(1, 2, 2, 0);
        SeedKind(2, 1, 2, 0);
        // The key ends in the world's number, so a subclass that overrides World() seeds its own
        // world with the same code.
        store.SetInt("COUNTERLV" + std::to_string(World()), counterLv);
    }
    /// A customer queued at the front of counter `n`'s queue and standing in its service volume.
    CustomerControl& QueuedAt(int n, int kind, int count) {
        // Does by hand what walking up would do: need, goal, place in the queue, then the trigger.
        // GetCustomerPos isn't told n and picks the queue itself; the tests here pass 0, the queue
        // that fills first, so queue and service volume belong to the same counter.
        CustomerControl& c = SpawnCustomer(kind, OpenCounter(n).GetNode()->Find("Customer")->Position());
        c.ChangeNeed(kind, count);
        c.SetGoal(CustomerSearchCdt::Counter);
        Counters().GetCustomerPos(&c);
        Enter(*OpenCounter(n).GetNode()->Find("Customer"), *c.GetNode());
        return c;
    }
    // Number of open counters written to the save. OneCounterTest lowers it before it calls this
    // Seed.
    int counterLv = 2;
};

TEST_F(CountersOpenTest, AServedCustomerPaysPriceRateTimesWorldFactorAndLeavesHappy) {
    OpenCounter(0).CountEmployLv(1);
    OpenCounter(0).AddWorker();
    // Three pieces of kind 1 cost 30, and level 1 rates them at 1.5, which makes 45 in world 0.
    CustomerControl& c = QueuedAt(0, 1, 3);
    const int before = CurrencyMgr::Instance().Gold();
    StepFrames(60 * 6);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + 45);  // floor(1.5 x 30)
    EXPECT_EQ(c.customerSearchCdt, CustomerSearchCdt::Home);
    EXPECT_TRUE(OpenCounter(0).onceAddMoney);
    EXPECT_EQ(Counters().GetTop(0), nullptr);
}

TEST_F(CountersOpenTest, WithoutAWorkerTheBarStopsButKeepsItsProgress) {
    OpenCounter(0).AddWorker();
    QueuedAt(0, 1, 2);
    StepFrames(60 * 2);
    const float progress = OpenCounter(0).nowtime;
    EXPECT_GT(progress, 1.0f);
    OpenCounter(0).RemoveWorker();
    StepFrames(60 * 3);
    EXPECT_FALSE(OpenCounter(0).canUp);
    // The bar pauses and doesn't go back to zero, although it is hidden while nobody works there.
    EXPECT_FLOAT_EQ(OpenCounter(0).nowtime, progress);
    EXPECT_FALSE(OpenCounter(0).GetNode()->Find("percent")->ActiveSelf());
}

TEST_F(CountersOpenTest, ABodyLeavingTheServiceVolumeIsDroppedWhateverItsGoal) {
    CustomerControl& c = QueuedAt(0, 1, 2);
    ASSERT_EQ(OpenCounter(0).CustomerSum.size(), 1u);
    // The goal changes before the body leaves, so dropping it can't depend on the goal still being
    // Counter. A body kept in CustomerSum would otherwise stay on the list after it had gone.
    c.SetGoal(CustomerSearchCdt::Home);  // crossing on its way elsewhere
    Leave(*OpenCounter(0).GetNode()->Find("Customer"), *c.GetNode());
    EXPECT_TRUE(OpenCounter(0).CustomerSum.empty());
}

TEST_F(CountersOpenTest, QueuesTakeThreeEachAndRefuseCustomersAlreadyQueued) {
    std::vector<CustomerControl*> cs;
    for (int i = 0; i < 7; ++i) cs.push_back(&SpawnCustomer(1, {0, 0, -7}));
    // The first queue fills to its three places before the second gets anyone, so six customers
    // are placed and the seventh gets null.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Counters().GetCustomerPos(cs[i]), Counters().CustomerPos1[i].Get()) << i;
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(Counters().GetCustomerPos(cs[i]), Counters().CustomerPos2[i - 3].Get()) << i;
    EXPECT_EQ(Counters().GetCustomerPos(cs[6]), nullptr);
    EXPECT_EQ(Counters().GetCustomerPos(cs[0]), nullptr);  // already queued
    // Taking out the front customer moves cs[1] to place 0 and frees the last place of that queue,
    // which cs[6] then gets.
    EXPECT_EQ(Counters().RemoveCustomerPos(0), cs[0]);
    EXPECT_EQ(cs[1]->nowCount.Get(), Counters().CustomerPos1[0].Get());  // everyone moves up
    EXPECT_EQ(Counters().GetCustomerPos(cs[6]), Counters().CustomerPos1[2].Get());
}

TEST_F(CountersOpenTest, ACustomerGivingUpLeavesItsPlaceInTheQueue) {
    CustomerControl& a = SpawnCustomer(1, {0, 0, -7});
    CustomerControl& b = SpawnCustomer(1, {0, 0, -7});
    Counters().GetCustomerPos(&a);
    Counters().GetCustomerPos(&b);
    // Recycled from the front without being served: the count drops from 2 to 1 and b becomes the
    // top.
    a.RecycleCustomer();
    EXPECT_EQ(Counters().GetTop(0), &b);
    EXPECT_EQ(Counters().Pos1Now, 1);
}

TEST_F(CountersOpenTest, StandingOnTheUpgradePadBuysOneLevelPerVisitUpToTheLast) {
    CurrencyMgr::Instance().Gold(1500);
    engine::Node& pad = *OpenCounter(0).GetNode()->Find("upgradeSign");
    Enter(pad, Player());
    // Long enough for several purchases, since the visits further down need one second each, yet a
    // single stay buys a single level. The first costs 200, so 1500 becomes 1300, and the next is
    // priced at 300.
    StepFrames(60 * 4);
    EXPECT_EQ(OpenCounter(0).CountEmployLv(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1300);
    EXPECT_EQ(OpenCounter(0).CountEmployMoney(), 300);
    EXPECT_FLOAT_EQ(OpenCounter(0).priceRate, 1.5f);
    EXPECT_EQ(store.GetInt("COUNTERMPLOYLV00", 0), 1);
    Leave(pad, Player());
    CurrencyMgr::Instance().Gold(5000);
    // Three more visits take the counter from level 1 to level 4, where the pad disappears.
    for (int visit = 0; visit < 3; ++visit) {
        Enter(pad, Player());
        StepFrames(60);
        Leave(pad, Player());
    }
    EXPECT_EQ(OpenCounter(0).CountEmployLv(), 4);
    EXPECT_TRUE(OpenCounter(0).endLv());
    EXPECT_FALSE(pad.ActiveSelf());
    StepFrames(70);
    // The rate grows by 0.5 a level: 1.5 at level 1, 2.0 at level 2, 2.5 at level 3 and 3.0 here,
    // shown as 300%.
    EXPECT_EQ(LabelText::Get(OpenCounter(0).GetNode()->Find("UIRoot/upgradeUI/bg/speed")), "Price:\n300%");
}

TEST_F(CountersOpenTest, TheIncomeNumberShowsTheMultiplierOnlyAboveOne) {
    // The second pass may get the pooled body of the first, so OnStart has to set the whole text
    // again.
    for (int rate : {1, 2}) {
        engine::Node* n = ObjectPool::Instance().GetGO("Market", "incomeNum", nullptr, true);
        ASSERT_NE(n, nullptr);
        n->GetComponent<IncomeNumControl>()->OnStart(240, rate);
        // The amount is shown as passed in, not multiplied: 240 at rate 2 reads as 240 times 2,
        // not as 480.
        EXPECT_EQ(LabelText::Get(n->Find("num")), rate > 1 ? "+240\u00d72" : "+240");
        StepFrames(65);
        EXPECT_FALSE(n->ActiveSelf());  // back in the pool after a second
    }
}

class WorldOneCounterTest : public CountersOpenTest {
    int World() const override { return 1; }
};

TEST_F(WorldOneCounterTest, PayIsWorldFactorTimesRatedPriceTimesTheIncomeMultiplier) {
    // Level 2 gives the rate of 2.0, and three pieces of kind 2 cost 60.
    OpenCounter(0).CountEmployLv(2);
    OpenCounter(0).AddWorker();
    CurrencyMgr::Instance().Rate = 2;
    const int before = CurrencyMgr::Instance().Gold();
    QueuedAt(0, 2, 3);
    StepFrames(60 * 6);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + 480);  // 2 x floor(2.0 x 60) x 2
}

class OneCounterTest : public CountersOpenTest {
protected:
    void Seed() override {
        // Has to be set before the base Seed, which writes it to the store.
        counterLv = 1;
        CountersOpenTest::Seed();
        // Replaces the base's entry for kind 2: no shelf of it is open and the first is for sale
        // at 1200. That leaves the two shelves of kind 1, one short of what the second counter's
        // pad waits for.
        SeedKind(2, 0, -1, 1200);
        store.SetInt("COUNTERMONEY0", 1000);
    }
};

TEST_F(OneCounterTest, AFourthCustomerGetsNoSpotWhileOnlyOneCounterIsOpen) {
    std::vector<CustomerControl*> cs;
    for (int i = 0; i < 4; ++i) cs.push_back(&SpawnCustomer(1, {0, 0, -7}));
    for (int i = 0; i < 3; ++i) EXPECT_NE(Counters().GetCustomerPos(cs[i]), nullptr);
    EXPECT_EQ(Counters().GetCustomerPos(cs[3]), nullptr);
}

TEST_F(OneCounterTest, TheSecondCountersPadShowsOnlyOnceMoreThanTwoShelvesAreOpen) {
    ASSERT_EQ(Market().ReturnDisplayChocolateNum(), 2);
    EXPECT_EQ(Counter(1).counterCondition, CounterCondition::Lock);
    EXPECT_FALSE(Counter(1).Lock->ActiveSelf());
    CurrencyMgr::Instance().Gold(5000);
    // Opens the first shelf of kind 2, the third in all. The pad is checked before a frame is
    // stepped, its price label only after 40.
    UnlockPad(2, 0).DecreaseMoney();
    EXPECT_EQ(Market().ReturnDisplayChocolateNum(), 3);
    EXPECT_TRUE(Counter(1).Lock->ActiveSelf());
    StepFrames(40);
    EXPECT_EQ(LabelText::Number(Counter(1).Lock->Find("Sign/Unlock/num")), 1000);
}

TEST_F(OneCounterTest, BuyingTheSecondCounterOpensItAndASellerSlot) {
    int slots = 0, alsoTold = 0;
    // Two listeners on each signal show that a second one doesn't replace the first.
    const engine::Connection hud = Market().SellerSlotOpened.Connect([&] { ++slots; });
    const engine::Connection other = Market().SellerSlotOpened.Connect([&] { ++alsoTold; });
    std::vector<int> opened, alsoOpened;  // counters that announced their opening
    const engine::Connection seller =
        CounterUnLockTrigger::Opened.Connect([&](CounterUnLockTrigger& c) { opened.push_back(c.bh); });
    const engine::Connection watcher =
        CounterUnLockTrigger::Opened.Connect([&](CounterUnLockTrigger& c) { alsoOpened.push_back(c.bh); });
    CurrencyMgr::Instance().Gold(1000);
    Counter(1).Lock->GetComponent<CounterLockTrigger>()->DecreaseMoney();
    EXPECT_EQ(Market().counterLv(), 2);
    EXPECT_EQ(Counter(1).counterCondition, CounterCondition::UnLock);
    EXPECT_TRUE(Counter(1).UnLock->ActiveSelf());
    // Read before a frame is stepped, so the slot has to be announced within the purchase itself.
    EXPECT_EQ(slots, 1);
    EXPECT_EQ(alsoTold, 1);
    StepFrames(1);
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_EQ(alsoOpened, std::vector<int>{1});
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    const Event* e = FindEvent("UnlockTheCashier0");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(EventInt(*e, "CashierGrade"), 2);
}

// A seller record keeps a checkable handle: after the world is torn down it touches nothing.
TEST_F(CountersOpenTest, ACounterHandedToItsSellerReadsEmptyOnceTheWorldIsGone) {
    // A handle tests false once its component is gone, where a raw pointer would still look valid.
    engine::Handle<CounterUnLockTrigger> held(&OpenCounter(0));
    MarketMgr::Instance().Clear();
    StepFrames(1);
    EXPECT_FALSE(held);
}

TEST_F(CountersOpenTest, SavedCounterLevelsOutOfRangeAreClamped) {
    // The suffix is the counter and then the world: 10 is counter 1 in world 0.
    store.SetInt("COUNTERMPLOYLV10", 9);
    store.SetInt("COUNTEREMPLOYMONEY10", -20);
    // The fixture has already built the market, so it is torn down and set up again to read the
    // two bad values. Level 9 comes back as LvMax, and -20 as 0.
    MarketMgr::Instance().Clear();
    StepFrames(1);
    MarketMgr::Instance().Init();
    StepFrames(2);
    EXPECT_EQ(OpenCounter(1).CountEmployLv(), CounterUnLockTrigger::LvMax);
    EXPECT_EQ(OpenCounter(1).CountEmployMoney(), 0);
    EXPECT_TRUE(engine::Log::Ring().Contains("\"COUNTERMPLOYLV10\" = 9"));
}

}  // namespace

namespace {

// Switching worlds and back: each world's shelves, counters and their levels are its own.
TEST_F(CountersOpenTest, AWorldSwitchKeepsEachWorldsShelvesCountersAndLevels) {
    OpenCounter(1).CountEmployLv(3);
    CurrencyMgr::Instance().Gold(5000);
    // The old world is put away before the level changes and the new one is built after it, in
    // both directions.
    LevelMgr::Instance().RecycleWorld();
    LevelMgr::Instance().level(1);
    LevelMgr::Instance().SetWorld();
    StepFrames(2);
    // World 1 has nothing in the save, so its shelves and counters read -1 and don't carry over
    // from world 0.
    EXPECT_EQ(Market().chocolateNum()[0], -1);
    EXPECT_EQ(Market().counterLv(), -1);
    LevelMgr::Instance().RecycleWorld();
    LevelMgr::Instance().level(0);
    LevelMgr::Instance().SetWorld();
    StepFrames(2);
    EXPECT_EQ(Market().chocolateNum()[0], 2);
    EXPECT_EQ(Market().chocolateLv()[0], 2);
    EXPECT_EQ(Shelf(1, 1).displayLv, DisplayLv::big);
    EXPECT_EQ(Market().counterLv(), 2);
    EXPECT_TRUE(Counter(1).UnLock->ActiveSelf());
    EXPECT_EQ(OpenCounter(1).CountEmployLv(), 3);
    // Follows from the restored level: 1 + 3 x 0.5.
    EXPECT_FLOAT_EQ(OpenCounter(1).priceRate, 2.5f);
}

}  // namespace
