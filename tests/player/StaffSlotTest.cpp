/*
 * Tests the level and price rules of a staff slot without any worker behind it. A slot reads its
 * saved level and price when constructed, repairs bad ones with a warning, and later accepts only
 * higher levels within its table. Its save keys end in the slot number followed by the world
 * number, so TESTLV20 is slot 2 in world 0. A slot belongs to the world in which it was made.
 */
#include "player/StaffSlot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "framework/LevelMgr.h"
#include "framework/ManagerManifest.h"
#include "support/FreshGame.h"
#include "support/LogCapture.h"

namespace {

// Base prices, multiplied by (slot + 1) and (world + 1): the first one costs slot 2 in world 0 10
// x 3 = 30. Four entries allow levels 0 to 3.
constexpr std::array<int, 4> kPrices{10, 20, 30, 0};

/// A slot with no worker: only the level and price rules.
class PlainSlot : public StaffSlot {
public:
    explicit PlainSlot(int bh) : StaffSlot(bh, "TESTLV", "TESTMONEY", kPrices) {}
    // The check comes first so that a refused level writes neither key. An accepted one stores
    // entry value - 1, so level 3 stores entry 2.
    void SetLv(int value) override {
        if (!AcceptsLv(value)) return;
        StoreLv(value);
        StoreMoney(PriceAt(value - 1));
    }
    void UpSpeed() override {}
    void ReSpeed() override {}
};

class StaffSlotTest : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        // Started before any slot is built, because a slot needs the current world for its keys
        // and prices.
        ManagerManifest::InitOnly({"LevelMgr"});
    }
};

struct LoadCase {
    const char* what;
    int savedLevel;
    int savedMoney;  // -1000: no saved price
    int wantLevel;
    int wantMoney;
    bool warns;
};

class StaffSlotLoadTest : public StaffSlotTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(StaffSlotLoadTest, SavedValuesOutOfRangeAreRepairedOnLoad) {
    const LoadCase& c = GetParam();
    store.SetInt("TESTLV20", c.savedLevel);
    // -1000 marks a missing key, which differs from a negative saved price: the first loads
    // silently, the second is replaced with a warning.
    if (c.savedMoney != -1000) store.SetInt("TESTMONEY20", c.savedMoney);
    PlainSlot slot(2);
    EXPECT_EQ(slot.Lv(), c.wantLevel);
    EXPECT_EQ(slot.Money(), c.wantMoney);
    EXPECT_EQ(Logged("StaffSlot: saved"), c.warns);
}

// Level and price are repaired separately: a level of 9 becomes 3 while its price of 5 stays. A
// price of -50 at level 1 becomes 20 x 3 = 60.
INSTANTIATE_TEST_SUITE_P(Saves, StaffSlotLoadTest,
                         ::testing::Values(LoadCase{"AFreshSlotIsNotHiredAndCostsTheFirstPrice", 0, -1000, 0,
                                                    30, false},
                                           LoadCase{"ALevelAboveTheTopIsCutToTheTop", 9, 5, 3, 5, true},
                                           LoadCase{"ANegativeLevelIsNotHired", -4, 5, 0, 5, true},
                                           LoadCase{"ANegativePriceIsTheTablesPrice", 1, -50, 1, 60, true},
                                           LoadCase{"AValidSaveIsKept", 2, 77, 2, 77, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(StaffSlotTest, ALevelIsTakenOnlyWhenItIsAboveTheCurrentAndWithinTheTable) {
    PlainSlot slot(1);
    // 0 equals the current level, -1 lies below it, and 4 and 99 lie above the top level of 3.
    for (int refused : {0, -1, 4, 99}) {
        slot.SetLv(refused);
        EXPECT_EQ(slot.Lv(), 0) << refused;
    }
    slot.SetLv(2);
    EXPECT_EQ(slot.Lv(), 2);
    // Repeating or lowering a level is refused too, so an upgrade cannot be undone through this
    // setter.
    slot.SetLv(2);
    slot.SetLv(1);
    EXPECT_EQ(slot.Lv(), 2);
    EXPECT_EQ(store.GetInt("TESTLV10", -1), 2);
    slot.SetLv(3);
    EXPECT_TRUE(slot.IsMax());
    EXPECT_EQ(slot.Money(), 60);  // entry 2 x (slot + 1) x (world + 1)
}

// After the switch to world 1 the slot made in world 0 refuses the level. Neither world's key may
// appear: writing TESTLV11 would hand the upgrade to the wrong world.
TEST_F(StaffSlotTest, ASlotOfAnotherWorldChangesNothing) {
    PlainSlot slot(1);
    LevelMgr::Instance().level(1);
    slot.SetLv(1);
    EXPECT_EQ(slot.Lv(), 0);
    EXPECT_FALSE(store.HasKey("TESTLV10"));
    EXPECT_FALSE(store.HasKey("TESTLV11"));
    EXPECT_TRUE(Logged("belongs to world 0"));
}

}  // namespace
