/*
 * Describes a sign-in row, keyed by Day, and the names of its reward kinds.
 */
#pragma once
#include <array>
#include <span>
#include <string>

#include "framework/RefBase.h"

/// What a sign-in day gives.
enum class RewardType { Coin, Item };

// The span refers to a static array, so it stays valid after the call.
inline std::span<const EnumName<RewardType>> EnumNames(RewardType) {
    static constexpr std::array<EnumName<RewardType>, 2> names{
        {{RewardType::Coin, "Coin"}, {RewardType::Item, "Item"}}};
    return names;
}

/// A row of the sign-in table.
class RefSign : public RefTable<RefSign> {
public:
    // An unreadable reward cell falls back to the enumerator with value 0, so Coin has to stay
    // first.
    int Day = 0;
    ::RewardType RewardType = ::RewardType::Coin;
    int RewardNum = 0;

    std::string GetFirstKeyName() const override { return "Day"; }
    void Parse(const D2TableRow& row) override;
};
