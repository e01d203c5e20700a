/*
 * Buys sellers level by level and compares the prices charged with a table for each seller and
 * world. A separate test pins where each seller stands.
 */
#include "market/EmploySellerControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StaffPrices.h"
#include "support/WholeGame.h"

namespace {

class EmploySellerPricesTest : public StaffPricesTest {};

TEST_P(EmploySellerPricesTest, EachLevelCostsItsTablePriceTimesSellerAndWorld) {
    EXPECT_EQ(BuyToTheTop<EmploySellerControl>(), EmploySellerControl::LvMax);
}

// The case fields are name, world, seller and prices. The second seller costs 1.5 times the first
// (2000 to 3000) and the second world doubles that (6000).
INSTANTIATE_TEST_SUITE_P(
    Sellers, EmploySellerPricesTest,
    ::testing::Values(StaffPriceCase{"FirstSellerOfTheFirstWorld", 0, 1, {2000, 2000, 2500, 3600}},
                      StaffPriceCase{"SecondSellerOfTheFirstWorld", 0, 2, {3000, 3000, 3750, 5400}},
                      StaffPriceCase{"FirstSellerOfTheSecondWorld", 1, 1, {4000}},
                      StaffPriceCase{"SecondSellerOfTheSecondWorld", 1, 2, {6000}}),
    EmploySellerPricesTest::Name);

TEST(EmploySellerControlSpot, SellersStandAtTheirCountersWorkSpotInEachWorld) {
    // SpotOf takes seller, then world. The second world moves both spots by -0.78 in z: -9.3
    // becomes -10.08.
    EXPECT_FLOAT_EQ(EmploySellerControl::SpotOf(1, 0).z, -9.3f);
    EXPECT_FLOAT_EQ(EmploySellerControl::SpotOf(2, 0).z, -5.65f);
    EXPECT_FLOAT_EQ(EmploySellerControl::SpotOf(1, 1).z, -10.08f);
    EXPECT_FLOAT_EQ(EmploySellerControl::SpotOf(2, 1).z, -6.43f);
}

}  // namespace
