#pragma once
#include "framework/RefShop.h"

/// One shop item's saved state in the current world.
class ShopItemInfo {
public:
    /// Reads the item's keys for the current world; `useItemId` is the item in use.
    ShopItemInfo(const RefShop& ref, int useItemId);

    RefShop ref;
    bool isUnLock = false;  ///< "UnLockItemId" + id + world
    bool isNew = true;      ///< "NewItemId" + id + world
    bool isUse = false;     ///< this item is the one in use
};
