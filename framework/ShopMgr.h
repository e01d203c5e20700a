#pragma once
#include <vector>

#include "engine/core/Signal.h"
#include "framework/SendPayload.h"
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
    /// `TryUnLockItem` and `TaskComplete`: nothing in this game sends them, and the template
    /// shop has no unlock rules here, so hearing them does nothing.
    std::vector<engine::Connection> busListeners_;
};
