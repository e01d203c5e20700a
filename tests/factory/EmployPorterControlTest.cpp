#include "factory/EmployPorterControl.h"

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

class EmployPorterPricesTest : public WholeGame, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(EmployPorterPricesTest, EachLevelCostsItsTablePriceTimesSlotAndWorld) {
    const PriceCase& c = GetParam();
    store.SetInt("LEVEL", c.world);
    store.SetInt("ISNEXTWORLD", 1);
    Boot();
    EmployPorterControl slot(c.slot);
    const std::vector<int> prices = PricesToTheTop(slot);
    EXPECT_EQ(std::vector<int>(prices.begin(), prices.begin() + static_cast<long>(c.prices.size())),
              c.prices);
    EXPECT_EQ(slot.PorterEmployLv(), EmployPorterControl::LvMax);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, EmployPorterPricesTest,
    ::testing::Values(PriceCase{"FirstSlotOfTheFirstWorld", 0, 1, {200, 200, 600, 1000, 1500, 2000}},
                      PriceCase{"SecondSlotOfTheSecondWorld", 1, 2, {600}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
