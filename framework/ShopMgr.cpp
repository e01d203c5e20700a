/*
 * Rebuilds the shop's item list from the rows in RefShop::cacheMap, so that table has to be loaded
 * before Init runs.
 */
#include "framework/ShopMgr.h"

#include <string>

#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "framework/WorldKey.h"

void ShopMgr::Init() {
    UseItemId = LocalSave::GetInt(WorldKey::Of(USEITEMID), 0);
    items.clear();
    for (const auto& [id, row] : RefShop::cacheMap) items.emplace_back(row, UseItemId);
    InitMsg();
}

void ShopMgr::InitMsg() {
    // Init can run again; without this check each run would add another pair of listeners.
    if (!busListeners_.empty()) return;
    busListeners_.push_back(Send::Listen<SendType::TryUnLockItem>([](const auto&) {}));
    busListeners_.push_back(Send::Listen<SendType::TaskComplete>([](const auto&) {}));
}

void ShopMgr::ClearMsg() {
    busListeners_.clear();
}
