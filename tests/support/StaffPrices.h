#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/WholeGame.h"

/// The prices a slot asks on the way from not hired to its top level, then the price it stores
/// at the top. Buys every level of `slot` (a fresh worker control) in turn.
template <typename Control>
std::vector<int> PricesToTheTop(Control& slot) {
    std::vector<int> prices;
    while (!slot.IsMax()) {
        prices.push_back(slot.Money());
        const int before = slot.Lv();
        slot.SetLv(before + 1);
        if (slot.Lv() == before) break;  // refused: the test sees a short list
    }
    prices.push_back(slot.Money());
    return prices;
}

/// One row of a staff slot's price table: the slot `slot` in world `world` asks `prices` (the
/// hire, then each upgrade, then the price stored at the top; a leading part of them is enough).
struct StaffPriceCase {
    const char* what;
    int world;
    int slot;
    std::vector<int> prices;
};

/// The whole game booted in the case's world (both worlds bought), with a fresh slot of type
/// Control bought level by level to its top.
class StaffPricesTest : public WholeGame, public ::testing::WithParamInterface<StaffPriceCase> {
public:
    /// The case's name as the test's.
    static std::string Name(const ::testing::TestParamInfo<StaffPriceCase>& info) { return info.param.what; }

protected:
    /// Boots, buys every level of a fresh slot of the case and checks the case's prices;
    /// returns the slot's level at the end.
    template <typename Control>
    int BuyToTheTop() {
        const StaffPriceCase& c = GetParam();
        store.SetInt("LEVEL", c.world);
        store.SetInt("ISNEXTWORLD", 1);
        Boot();
        Control slot(c.slot);
        const std::vector<int> prices = PricesToTheTop(slot);
        const size_t n = std::min(prices.size(), c.prices.size());
        EXPECT_EQ(std::vector<int>(prices.begin(), prices.begin() + static_cast<long>(n)), c.prices);
        return slot.Lv();
    }
};
