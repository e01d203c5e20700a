/*
 * Buys porter staff up to the top level through the shared price fixture, once for each listed
 * combination of slot and world, and checks that the level reached equals the porter's own LvMax.
 */
#include "factory/EmployPorterControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StaffPrices.h"
#include "support/WholeGame.h"

namespace {

class EmployPorterPricesTest : public StaffPricesTest {};

TEST_P(EmployPorterPricesTest, EachLevelCostsItsTablePriceTimesSlotAndWorld) {
    EXPECT_EQ(BuyToTheTop<EmployPorterControl>(), EmployPorterControl::LvMax);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, EmployPorterPricesTest,
    ::testing::Values(StaffPriceCase{"FirstSlotOfTheFirstWorld", 0, 1, {200, 200, 600, 1000, 1500, 2000}},
                      StaffPriceCase{"SecondSlotOfTheSecondWorld", 1, 2, {600}}),
    EmployPorterPricesTest::Name);

}  // namespace
