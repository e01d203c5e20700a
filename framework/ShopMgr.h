#pragma once
#include <vector>

#include "framework/MsgArgs.h"
#include "framework/ShopItemInfo.h"
#include "framework/Singleton.h"

/// Template shop of unlockable items; built at start-up, never opened by this game.
class ShopMgr : public Singleton<ShopMgr> {
public:
    static constexpr const char* USEITEMID = "UseItemID";

    int UseItemId = 0;
    std::vector<ShopItemInfo> items;

    /// One item per shop row, then the bus handlers.
    void Init();
    void InitMsg();
    void ClearMsg();

private:
    void OnTryUnLockItem(const MsgArgs& args);
    void OnTaskComplete(const MsgArgs& args);
};
