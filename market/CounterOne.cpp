/*
 * Switches a counter between its purchase pad and its open part. The condition is set from
 * outside, by CounterControl or by the purchase pad, and takes visible effect at the next SetView,
 * which tolerates a missing part.
 */
#include "market/CounterOne.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "market/CounterUnLockTrigger.h"
#include "market/MarketMgr.h"

CL_REGISTER_COMPONENT(CounterOne);

void CounterOne::Load(const nlohmann::json& params) {
    bh = engine::JsonRead::Int(params, "bh", bh);
}

void CounterOne::Awake() {
    Collect();
}

void CounterOne::Collect() {
    if (collected_) return;
    collected_ = true;
    Lock = GetNode()->Find("Lock");
    UnLock = GetNode()->Find("UnLock");
    if (!Lock || !UnLock)
        engine::Log::Warningf("CounterOne: {} lacks \"Lock\" or \"UnLock\"", GetNode()->Path());
    counterUnLockTrigger = UnLock ? UnLock->GetComponent<CounterUnLockTrigger>() : nullptr;
}

void CounterOne::SetView() {
    Collect();
    engine::Node* lock = Lock.Get();
    engine::Node* open = UnLock.Get();
    switch (counterCondition) {
        case CounterCondition::None:
            if (lock) lock->SetActive(false);
            if (open) open->SetActive(false);
            break;
        case CounterCondition::Lock:
            // Counter 0 shows its pad at once, while counter 1 stays hidden at two shelves and
            // appears at three. Its condition remains Lock meanwhile, so SetView must run again
            // after the shelf count changes.
            if (lock) lock->SetActive(bh != 1 || MarketMgr::Instance().ReturnDisplayChocolateNum() > 2);
            if (open) open->SetActive(false);
            break;
        case CounterCondition::UnLock:
            if (lock) lock->SetActive(false);
            if (open) open->SetActive(true);
            break;
    }
}
