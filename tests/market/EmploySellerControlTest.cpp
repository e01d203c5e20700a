#include "market/EmploySellerControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/StaffPrices.h"
#include "support/WholeGame.h"

namespace {

struct PriceCase {
    const char* what;
    int world;
    int slot;
    std::vector<int> prices;  // hire, each upgrade, then the price stored at the top
};

class EmploySellerPricesTest : public WholeGame, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(EmploySellerPricesTest, EachLevelCostsItsTablePriceTimesSellerAndWorld) {
    const PriceCase& c = GetParam();
    store.SetInt("LEVEL", c.world);
    store.SetInt("ISNEXTWORLD", 1);
    Boot();
    EmploySellerControl slot(c.slot);
    const std::vector<int> prices = PricesToTheTop(slot);
    EXPECT_EQ(std::vector<int>(prices.begin(), prices.begin() + static_cast<long>(c.prices.size())),
              c.prices);
}

INSTANTIATE_TEST_SUITE_P(
    Sellers, EmploySellerPricesTest,
    ::testing::Values(PriceCase{"FirstSellerOfTheFirstWorld", 0, 1, {2000, 2000, 2500, 3600}},
                      PriceCase{"SecondSellerOfTheFirstWorld", 0, 2, {3000, 3000, 3750, 5400}},
                      PriceCase{"FirstSellerOfTheSecondWorld", 1, 1, {4000}},
                      PriceCase{"SecondSellerOfTheSecondWorld", 1, 2, {6000}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(EmploySellerControlSpot, SellersStandAtTheirCountersWorkSpotInEachWorld) {
    EXPECT_FLOAT_EQ(EmploySellerControl::SpotOf(1, 0).z, -9.3f);
    EXPECT_FLOAT_EQ(EmploySellerControl::SpotOf(2, 0).z, -5.65f);
    EXPECT_FLOAT_EQ(EmploySellerControl::SpotOf(1, 1).z, -10.08f);
    EXPECT_FLOAT_EQ(EmploySellerControl::SpotOf(2, 1).z, -6.43f);
}

}  // namespace
