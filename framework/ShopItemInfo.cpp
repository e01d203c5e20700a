#include "framework/ShopItemInfo.h"

#include <string>

#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"

ShopItemInfo::ShopItemInfo(const RefShop& r, int useItemId) : ref(r) {
    const std::string suffix = std::to_string(ref.ItemId) + std::to_string(LevelMgr::Instance().level());
    isUnLock = LocalSave::GetBool("UnLockItemId" + suffix, false);
    isNew = LocalSave::GetBool("NewItemId" + suffix, true);
    isUse = ref.ItemId == useItemId;
}
