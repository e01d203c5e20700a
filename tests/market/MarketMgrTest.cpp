// Kind progress, counter progress and the questions the market answers.
#include "market/MarketMgr.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/Contact.h"
#include "support/MarketWorld.h"

namespace {

// Adds no seed and no world of its own, unlike the later fixtures, so these tests start from
// whatever MarketWorld sets up by default.
class FreshMarketTest : public MarketWorld {};

TEST_F(FreshMarketTest, AFreshWorldHasNothingOfferedAndShowsNoShelfOrCounter) {
    // An unoffered kind reads -1 for both shelves and level. Zero shelves is a different state:
    // the kind is offered but nothing has been bought yet.
    for (int k = 0; k < MarketMgr::KindCount; ++k) {
        EXPECT_EQ(Market().chocolateNum()[k], -1);
        EXPECT_EQ(Market().chocolateMoney()[k], 0);
        EXPECT_EQ(Market().chocolateLv()[k], -1);
    }
    EXPECT_EQ(Market().counterLv(), -1);
    for (const auto& h : Market().displayGoodsControls) {
        EXPECT_EQ(h->displayGoodsCondition, DisplayGoodsCondition::None);
        EXPECT_FALSE(h->Sign->ActiveSelf());
        EXPECT_FALSE(h->StandSign->ActiveSelf());
    }
    for (int c = 0; c < 2; ++c) {
        EXPECT_FALSE(Counter(c).Lock->ActiveSelf());
        EXPECT_FALSE(Counter(c).UnLock->ActiveSelf());
    }
    EXPECT_EQ(Market().ReturnDisplayChocolateNum(), 0);
    // With no counter open there is no checkout place to give, and a null customer must not break
    // the query.
    EXPECT_EQ(Market().GetChechOutPos(nullptr), nullptr);
}

TEST_F(FreshMarketTest, CustomersBodiesMeetShelvesCountersAndDoorsButNotEachOther) {
    const auto& physics = scene->GetOrAddSystem<engine::PhysicsWorld>();
    // Only the customer against customer pair is switched off. The check reads the layer matrix
    // itself, so no bodies have to be spawned or stepped.
    EXPECT_FALSE(physics.GetLayerCollision(Contact::CustomerLayer, Contact::CustomerLayer));
    EXPECT_TRUE(physics.GetLayerCollision(Contact::CustomerLayer, 0));
    EXPECT_TRUE(physics.GetLayerCollision(Contact::CustomerLayer, Contact::PlayerLayer));
    EXPECT_TRUE(physics.GetLayerCollision(Contact::CustomerLayer, Contact::WorkerLayer));
}

TEST_F(FreshMarketTest, OfferingKindOneMakesItsFirstShelfFreeOffersTheFirstCounterAndIsSaved) {
    // The setter counts kinds from 0, while Shelf() and the save keys count from 1. Index 0 is
    // therefore kind 1, saved as CHOCOLATENUM1 followed by the world number 0.
    Market().ChangeChocolateNum(0, 0);
    Market().marketControl->UnLockView(0, 0, DisplayGoodsCondition::Lock);
    EXPECT_EQ(Market().chocolateMoney()[0], 0);
    EXPECT_EQ(Market().counterLv(), 0);
    EXPECT_EQ(Market().counterMoney(), 0);
    const Event* cashier = FindEvent("UnlockTheCashier0");
    // Has to be an ASSERT: the next line dereferences the event, so the test must stop here when
    // none was sent.
    ASSERT_NE(cashier, nullptr);
    EXPECT_EQ(EventInt(*cashier, "CashierGrade"), 0);
    const Event* shelf = FindEvent("UnlockCounter0");
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(shelf->props.count("1_1Counter"));
    // Without this save the market would stay hidden for good after a restart.
    EXPECT_EQ(store.GetInt("CHOCOLATENUM10", -5), 0);
    EXPECT_TRUE(Shelf(1, 0).Sign->ActiveSelf());
    EXPECT_TRUE(Counter(0).Lock->ActiveSelf());
}

TEST_F(FreshMarketTest, ShelfCountsOutOfRangeAreRefusedWholeAndLogged) {
    // Two shelves are too many for kind 2. The 0 for kind 1 would be valid alone, yet it is
    // dropped too, so index 0 stays at -1 and nothing reaches the store.
    Market().chocolateNum({0, 2, -1, -1, -1});
    EXPECT_EQ(Market().chocolateNum()[0], -1);
    EXPECT_EQ(Market().chocolateNum()[1], -1);
    EXPECT_TRUE(engine::Log::Ring().Contains("cannot have 2 shelves"));
    EXPECT_FALSE(store.HasKey("CHOCOLATENUM10"));
}

TEST_F(FreshMarketTest, SpotQueriesAndTheCheckoutAnswerNothingWhenNothingQualifies) {
    // Runs one past both ends of the valid kinds 1 to 5, so 0 and 6 must give null instead of
    // indexing outside the tables.
    for (int k = 0; k <= 6; ++k) {
        EXPECT_EQ(Market().GetChocolateBh2GoodsPos(k), nullptr) << k;
        EXPECT_EQ(Market().GetChocolateBh2GoodsPosNull(k), nullptr) << k;
    }
    EXPECT_EQ(Market().DisplayChocolateNeedNum(), -1);
    EXPECT_EQ(Market().GetDisplayNewestNum(), 0);
}

TEST_F(FreshMarketTest, ACounterLevelAboveTwoIsIgnored) {
    // Level 2 is the highest. The setter refuses a 3 and keeps the old -1; it does not clamp it
    // down to 2.
    Market().counterLv(3);
    EXPECT_EQ(Market().counterLv(), -1);
}

// Only the entries that changed are written.
TEST_F(FreshMarketTest, SavingWritesOnlyTheChangedEntries) {
    store.SetInt("CHOCOLATEMONEY30", 777);  // a stale value the market does not own any more
    // Index 1 is kind 2, so just CHOCOLATEMONEY20 should change. A save that rewrote the whole
    // table would replace the planted 777 with the market's own value for kind 3.
    Market().ChangeChocolateMoney(1, 50);
    EXPECT_EQ(store.GetInt("CHOCOLATEMONEY20", 0), 50);
    EXPECT_EQ(store.GetInt("CHOCOLATEMONEY30", 0), 777);
}

// Kind 1 has one shelf at level 0, kind 2 is offered for 2400 without a shelf, and kind 3 is not
// offered yet. Keys written here end in 1, the world number.
class WorldOneMarketTest : public MarketWorld {
    int World() const override { return 1; }
    void Seed() override {
        SeedKind(1, 1, 0, 200);
        SeedKind(2, 0, -1, 2400);
        store.SetInt("COUNTERLV1", 1);
    }
};

TEST_F(WorldOneMarketTest, BuyingKindTwosFirstShelfOffersKindThreeAtTheWorldPrice) {
    CurrencyMgr::Instance().Gold(10000);
    // One call pays the whole seeded price, leaving 10000 - 2400 = 7600. The same purchase raises
    // kind 2 from 0 to 1 shelf and kind 3 from -1 to 0.
    UnlockPad(2, 0).DecreaseMoney();
    EXPECT_EQ(Market().chocolateNum()[1], 1);
    EXPECT_EQ(Market().chocolateNum()[2], 0);
    EXPECT_EQ(Market().chocolateMoney()[2], 4000);
    // The money entry holds the price of a kind's next purchase. With the shelf bought, kind 2
    // moves on from 2400 to the first price in its row of the level table.
    EXPECT_EQ(Market().chocolateMoney()[1], MarketMgr::ChocolateLvMoney[1][0]);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 10000 - 2400);
    EXPECT_EQ(Shelf(3, 0).displayGoodsCondition, DisplayGoodsCondition::Lock);
    EXPECT_EQ(store.GetInt("CHOCOLATENUM21", -5), 1);
    EXPECT_EQ(store.GetInt("CHOCOLATENUM31", -5), 0);
}

// Saved values out of range: clamped, logged, and never used to index past a table.
struct BadSave {
    const char* key;
    int value;
    // Part of the log line to look for: the key in quotes and the value as it was saved, before
    // clamping.
    const char* logged;
};

// The bad value is planted through Seed, so it is already in the store when the market loads. The
// test body only looks at the outcome.
class BadSaveTest : public MarketWorld, public ::testing::WithParamInterface<BadSave> {
    void Seed() override { store.SetInt(GetParam().key, GetParam().value); }
};

TEST_P(BadSaveTest, IsClampedAndLogged) {
    EXPECT_TRUE(engine::Log::Ring().Contains(GetParam().logged)) << GetParam().key;
    // Checks ranges for all kinds, not exact values for the damaged one. That lets one body serve
    // each parameter and also catches a bad entry spilling into its neighbours.
    for (int k = 0; k < MarketMgr::KindCount; ++k) {
        EXPECT_GE(Market().chocolateNum()[k], -1);
        EXPECT_LE(Market().chocolateNum()[k], MarketMgr::DisplayNumMax[k]);
        EXPECT_GE(Market().chocolateLv()[k], -1);
        EXPECT_LE(Market().chocolateLv()[k], 2);
        EXPECT_GE(Market().chocolateMoney()[k], 0);
    }
    EXPECT_GE(Market().counterLv(), -1);
    EXPECT_LE(Market().counterLv(), 2);
    EXPECT_GE(Market().counterMoney(), 0);
    StepFrames(2);  // the shelves draw themselves from what was loaded
}

// Covers values above the range (7 shelves, level 12, counter level 9) and below it (-9 shelves,
// money of -100 and -1). Money is checked against a lower bound only.
INSTANTIATE_TEST_SUITE_P(Saves, BadSaveTest,
                         ::testing::Values(BadSave{"CHOCOLATENUM10", 7, "\"CHOCOLATENUM10\" = 7"},
                                           BadSave{"CHOCOLATENUM20", -9, "\"CHOCOLATENUM20\" = -9"},
                                           BadSave{"CHOCOLATELV30", 12, "\"CHOCOLATELV30\" = 12"},
                                           BadSave{"CHOCOLATEMONEY40", -100, "\"CHOCOLATEMONEY40\" = -100"},
                                           BadSave{"COUNTERLV0", 9, "\"COUNTERLV0\" = 9"},
                                           BadSave{"COUNTERMONEY0", -1, "\"COUNTERMONEY0\" = -1"}));

// Kind 1 has two shelves at level 2, kind 2 has one at level 0, and kind 3 is offered for 2000 but
// not bought. Kinds 4 and 5 stay unoffered, and counter level 2 has both counters open.
class StockedMarketTest : public MarketWorld {
    void Seed() override {
        SeedKind(1, 2, 2, 0);
        SeedKind(2, 1, 0, 500);
        SeedKind(3, 0, -1, 2000);
        store.SetInt("COUNTERLV0", 2);
    }
};

TEST_F(StockedMarketTest, ANewCustomerWantsTheKindWithMostStockTheHigherOnTies) {
    struct Case {
        int kind1a, kind1b, kind2;
        int wanted;
    };
    // Kind 1 stocks on two shelves; kinds 3 to 5 are not on sale.
    const Case cases[] = {{2, 1, 3, 2}, {3, 1, 3, 1}, {0, 0, 0, 2}, {0, 0, 5, 2}, {4, 4, 0, 1}};
    // Stock is summed per kind before comparing. Shelves of 2 and 1 tie with kind 2's 3, so the
    // higher kind 2 wins; 3 and 1 make 4, so kind 1 wins. With everything empty, the tie still
    // goes to kind 2.
    for (const Case& c : cases) {
        Goods(1, 0).SetGoods(c.kind1a);
        Goods(1, 1).SetGoods(c.kind1b);
        Goods(2, 0).SetGoods(c.kind2);
        EXPECT_EQ(Market().DisplayChocolateNeedNum(), c.wanted)
            << c.kind1a << " " << c.kind1b << " " << c.kind2;
    }
}

TEST_F(StockedMarketTest, SpotQueriesTellStockedOpenAndNotFullShelvesApart) {
    // One empty and one full shelf of the same kind pull the queries apart: a search for goods
    // must land on shelf 1, a search for room on shelf 0.
    Goods(1, 0).SetGoods(0);
    Goods(1, 1).SetGoods(Goods(1, 1).SlotCount());
    EXPECT_EQ(Market().GetChocolateBh2GoodsPos(1), Shelf(1, 1).CustomerPos.Get());
    EXPECT_EQ(Market().GetDisplayPos(1), Shelf(1, 0).CustomerPos.Get());
    EXPECT_NE(Market().GetChocolateBh2GoodsPosNull(2), nullptr);
    EXPECT_EQ(Market().GetChocolateBh2GoodsPosNull(3), nullptr);  // offered, not bought
    // Two shelves of kind 1 and one of kind 2. Kind 3's offered shelf does not count until it is
    // bought.
    EXPECT_EQ(Market().ReturnDisplayChocolateNum(), 3);
    EXPECT_EQ(Market().GetDisplayNewestNum(), 1);
    // Kind 5 is not offered, so the answer falls back to the first shelf of kind 3, the highest
    // kind on offer. Kind 1 gets its own first shelf.
    EXPECT_EQ(Market().GetDisplayZero(5), Shelf(3, 0).GetNode());
    EXPECT_EQ(Market().GetDisplayZero(1), Shelf(1, 0).GetNode());
}

TEST_F(StockedMarketTest, ShelvesShowTheLevelsTheProgressGives) {
    // Level belongs to the kind, not the shelf, so both shelves of kind 1 look the same. Level 2
    // draws as big and level 0 as small.
    EXPECT_EQ(Shelf(1, 0).displayLv, DisplayLv::big);
    EXPECT_EQ(Shelf(1, 1).displayLv, DisplayLv::big);
    EXPECT_EQ(Shelf(2, 0).displayLv, DisplayLv::small);
    EXPECT_EQ(Shelf(3, 0).displayGoodsCondition, DisplayGoodsCondition::Lock);
    EXPECT_TRUE(Shelf(3, 0).Sign->ActiveSelf());
    EXPECT_EQ(Shelf(4, 0).displayGoodsCondition, DisplayGoodsCondition::None);
    EXPECT_TRUE(Counter(0).UnLock->ActiveSelf());
    EXPECT_TRUE(Counter(1).UnLock->ActiveSelf());
}

}  // namespace
