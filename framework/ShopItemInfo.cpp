/*
 * Builds an item's state from a copy of its row and two saved flags; with nothing saved, the item
 * starts locked and new.
 */
#include "framework/ShopItemInfo.h"

#include <string>

#include "framework/LocalSave.h"
#include "framework/WorldKey.h"

ShopItemInfo::ShopItemInfo(const RefShop& r, int useItemId) : ref(r) {
    isUnLock = LocalSave::GetBool(WorldKey::Of("UnLockItemId", ref.ItemId), false);
    isNew = LocalSave::GetBool(WorldKey::Of("NewItemId", ref.ItemId), true);
    isUse = ref.ItemId == useItemId;
}
