#pragma once
#include <cstddef>
#include <cstdint>

/// Message kinds of the bus. The numbers are fixed; 0 is not used.
enum class SendType : int32_t {
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignChane = 3,
    GradeChange = 4,
    ExpChange = 5,
    GoldChange = 6,
    ScoreChange = 7,
    RoleChange = 8,
    SignDayChange = 9,
    TryUnLockItem = 10,
    UnLockItemSuccess = 11,
    UseItemChange = 12,
    TaskComplete = 13,
    TaskValueChange = 14,
    CtrlDown = 15,
    CtrlUp = 16,
    CtrlDrag = 17,
    GardenLvChange = 18,
    ChocoaCarryChange = 19,
    ChocolateNumChange = 20,
    FactoryLvChange = 21,
    ShowFlyReward = 22,
    HideFlyReward = 23,
    PorterSpeed = 24,
    SellerSpeed = 25,
};

/// One past the largest message number: the size of a table indexed by message number.
inline constexpr size_t kSendTypeSlots = static_cast<size_t>(SendType::SellerSpeed) + 1;
