#pragma once
#include <vector>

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
