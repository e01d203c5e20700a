/*
 * Turns a staff slot's level into a seller standing at a counter and a serving speed for that
 * counter. The seller is placed when a hired slot loads or on hiring, while the counter links
 * itself later through LinkCounter. Level changes and the boost both end in SetSpeed, which
 * multiplies the two factors.
 */
#include "market/EmploySellerControl.h"

#include "engine/core/Log.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "garden/GardenMgr.h"
#include "market/CounterUnLockTrigger.h"

EmploySellerControl::EmploySellerControl(int _bh)
    : StaffSlot(_bh, SELLEREMPLOYLV, SELLEREMPLOYMONEY, LvMoney) {
    moneyMax = LvMoney[static_cast<size_t>(Lv())];
    if (Lv() > 0) PlaceSeller();
}

glm::vec3 EmploySellerControl::SpotOf(int bh, int world) {
    // Inside the counter's work-spot volume, so the counter counts the seller as its worker.
    const float z0[2] = {-9.3f, -5.65f};
    const float z1[2] = {-10.08f, -6.43f};
    // Seller 2 uses the second entry of each row; any other number falls back to the first.
    const int i = bh == 2 ? 1 : 0;
    return {6.5f, 0.0f, world == 1 ? z1[i] : z0[i]};
}

void EmploySellerControl::PlaceSeller() {
    engine::Node* root = GardenMgr::Instance().GardenF.Get();
    if (!root) {
        engine::Log::Warning("EmploySellerControl: no garden root to put the seller in");
        return;
    }
    engine::Node* seller = ObjectPool::Instance().GetGO("Market", "seller", root, false);
    if (!seller) return;  // the pool logged the missing asset
    seller->SetPosition(SpotOf(bh(), World()));
    Seller = seller;
}

void EmploySellerControl::LinkCounter(CounterUnLockTrigger& counter) {
    counterUnLockTrigger = &counter;
    // The constructor leaves the counter's speed alone, having no counter yet, so a loaded level
    // takes effect only here.
    InitSpeed();
}

void EmploySellerControl::InitSpeed() {
    // Level 2 gives 1.8 and level 3 gives 2.2.
    nowSpeed = static_cast<float>(Lv()) * 0.4f + 1.0f;
    SetSpeed();
}

void EmploySellerControl::SetSpeed() {
    CounterUnLockTrigger* counter = counterUnLockTrigger.Get();
    if (!counter) return;
    Send::SendMsg<SendType::SellerSpeed>({.fast = SpeedRate > 1.5f});
    // Level and boost multiply: level 3 under the boost runs at 2.2 x 2 = 4.4.
    counter->speed = nowSpeed * SpeedRate;
}

void EmploySellerControl::SellerEmployLv(int value) {
    if (!AcceptsLv(value)) return;
    if (value == 1) {
        PlaceSeller();
        nowSpeed = 1.0f;
    } else {
        nowSpeed = static_cast<float>(value) * 0.4f + 1.0f;
    }
    SetSpeed();
    StoreMoney(PriceAt(value - 1));
    StoreLv(value);
}

void EmploySellerControl::UpSpeed() {
    SpeedRate = 2.0f;
    SetSpeed();
}

void EmploySellerControl::ReSpeed() {
    SpeedRate = 1.0f;
    SetSpeed();
}
