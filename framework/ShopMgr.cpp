/*
 * Rebuilds the item list from the loaded shop rows and the saved state, then subscribes two
 * handlers that do nothing. The rows must be in RefShop::cacheMap before Init runs, or the list
 * stays empty.
 */
#include "framework/ShopMgr.h"

#include <string>

#include "framework/LocalSave.h"
#include "framework/Send.h"
#include "framework/WorldKey.h"

void ShopMgr::Init() {
    // Read before the loop, since each item compares its own id with it.
    UseItemId = LocalSave::GetInt(WorldKey::Of(USEITEMID), 0);
    items.clear();
    for (const auto& [id, row] : RefShop::cacheMap) items.emplace_back(row, UseItemId);
    InitMsg();
}

void ShopMgr::InitMsg() {
    Send::RegisterMsg(SendType::TryUnLockItem, {this, &ShopMgr::OnTryUnLockItem});
    Send::RegisterMsg(SendType::TaskComplete, {this, &ShopMgr::OnTaskComplete});
}

// Unsubscribing matches by equality, so each pair of kind and handler must mirror InitMsg.
void ShopMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::TryUnLockItem, {this, &ShopMgr::OnTryUnLockItem});
    Send::UnregisterMsg(SendType::TaskComplete, {this, &ShopMgr::OnTaskComplete});
}

// Nothing in this game sends these; the template shop has no unlock rules here.
void ShopMgr::OnTryUnLockItem(const MsgArgs&) {}
void ShopMgr::OnTaskComplete(const MsgArgs&) {}
