/*
 * Checks hired farmers from purchase to behaviour in a booted game. A parameterised suite buys
 * every level of a slot and compares the prices, while the other tests create a slot control
 * directly, set its level and look at the farmer's speed, reach and smoke. The saved level links
 * the two, since a slot built after a hire was stored must bring its farmer back.
 */
#include "garden/EmployFarmerControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/LevelMgr.h"
#include "garden/AttrackControl_Farmer.h"
#include "garden/FarmerControl.h"
#include "support/StaffPrices.h"
#include "support/WholeGame.h"

namespace {

class EmployFarmerPricesTest : public StaffPricesTest {};

TEST_P(EmployFarmerPricesTest, EachLevelCostsItsTablePriceTimesSlotAndWorld) {
    EXPECT_EQ(BuyToTheTop<EmployFarmerControl>(), EmployFarmerControl::LvMax);
    const StaffPriceCase& c = GetParam();
    // The key is the stem, the slot and then the world, "FARMEREMPLOYLV10" for the first case. The
    // fallback of -1 tells a missing key from a saved level.
    EXPECT_EQ(store.GetInt("FARMEREMPLOYLV" + std::to_string(c.slot) + std::to_string(c.world), -1), 6);
}

// The second row is the first times four: 200 becomes 800 and 1600 becomes 6400.
INSTANTIATE_TEST_SUITE_P(
    Slots, EmployFarmerPricesTest,
    ::testing::Values(
        StaffPriceCase{"FirstSlotOfTheFirstWorld", 0, 1, {200, 200, 500, 700, 1000, 1400, 1600}},
        StaffPriceCase{"ThirdSlotOfTheSecondWorld", 1, 3, {800, 800, 2000, 2800, 4000, 5600, 6400}}),
    EmployFarmerPricesTest::Name);

class EmployFarmerControlTest : public WholeGame {};

TEST_F(EmployFarmerControlTest, AHiredFarmerStartsAtItsPlaceAndWalksAtItsLevelsSpeed) {
    Boot();
    EmployFarmerControl slot(2);
    // Building the control for a slot that was never hired must not create a farmer.
    EXPECT_FALSE(slot.Farmer);
    slot.FarmerEmployLv(1);
    ASSERT_TRUE(slot.Farmer);
    const glm::vec3 at = slot.Farmer->Position();
    EXPECT_NEAR(at.x, -18.0f, 0.3f);
    EXPECT_NEAR(at.z, -20.0f, 0.3f);
    ASSERT_TRUE(slot.agent);
    EXPECT_FLOAT_EQ(slot.agent->speed, 3.5f);
    EXPECT_EQ(slot.farmerControl->bh, 2);
}

TEST_F(EmployFarmerControlTest, AnUpgradeLetsTheNextHitKnockOffMorePodsWithoutAReload) {
    Boot();
    EmployFarmerControl slot(1);
    slot.FarmerEmployLv(1);
    ASSERT_TRUE(slot.farmerControl);
    // The pointer is kept across both upgrades, so the final check proves that the existing
    // component was changed and not replaced by a new one.
    AttrackControl_Farmer* reach = slot.farmerControl->attrackControl_Farmer.Get();
    ASSERT_NE(reach, nullptr);
    EXPECT_EQ(reach->OnceAttrackTimes, 1);
    slot.FarmerEmployLv(2);
    slot.FarmerEmployLv(3);
    EXPECT_EQ(reach->OnceAttrackTimes, 3);
}

TEST_F(EmployFarmerControlTest, TheSpeedBoostDoublesTheWalkAndShowsTheSmoke) {
    Boot();
    EmployFarmerControl slot(1);
    slot.FarmerEmployLv(1);
    slot.FarmerEmployLv(2);
    ASSERT_TRUE(slot.farmerControl);
    slot.UpSpeed();
    // Level 2 walks at 4, so the boost gives 8, and ending it must return to the level's own
    // speed.
    EXPECT_FLOAT_EQ(slot.agent->speed, 8.0f);
    EXPECT_TRUE(slot.farmerControl->speedSmoke->ActiveSelf());
    slot.ReSpeed();
    EXPECT_FLOAT_EQ(slot.agent->speed, 4.0f);
    EXPECT_FALSE(slot.farmerControl->speedSmoke->ActiveSelf());
}

TEST_F(EmployFarmerControlTest, ASavedHiredSlotBringsItsFarmerBackAtItsLevel) {
    // Stored before Boot and before the control is built, because the slot reads its level when
    // constructed. No hire call follows.
    store.SetInt("FARMEREMPLOYLV10", 4);
    Boot();
    EmployFarmerControl slot(1);
    ASSERT_TRUE(slot.Farmer);
    EXPECT_FLOAT_EQ(slot.agent->speed, 5.0f);
    EXPECT_EQ(slot.farmerControl->attrackControl_Farmer->OnceAttrackTimes, 4);
}

}  // namespace
