/*
 * Describes a shop row and the names of its unlock kinds; rows are keyed by ItemId in the static
 * cacheMap they inherit.
 */
#pragma once
#include <array>
#include <span>
#include <string>

#include "framework/RefBase.h"

/// How a shop item is unlocked.
enum class UnLockType { None, Gold, Task };

inline std::span<const EnumName<UnLockType>> EnumNames(UnLockType) {
    // Static because the returned span only points at the array, and a plain local would be gone
    // after the return.
    static constexpr std::array<EnumName<UnLockType>, 3> names{
        {{UnLockType::None, "None"}, {UnLockType::Gold, "Gold"}, {UnLockType::Task, "Task"}}};
    return names;
}

/// A row of the shop table.
class RefShop : public RefTable<RefShop> {
public:
    int ItemId = 0;
    ::UnLockType UnLockType = ::UnLockType::None;
    int Param = 0;
    std::string Desc;

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void Parse(const D2TableRow& row) override;
};
