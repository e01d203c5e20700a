/*
 * Supplies the counter-specific parts of a purchase pad: where the price is kept, whether the
 * counter can be bought, and what buying it changes. The price and level live in MarketMgr, while
 * the condition lives on the CounterOne of the parent node. Collect has to find that parent first;
 * without it ForSale is false and Unlock does nothing.
 */
#include "market/CounterLockTrigger.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "market/CounterOne.h"
#include "market/MarketMgr.h"

CL_REGISTER_COMPONENT(CounterLockTrigger);

void CounterLockTrigger::Collect() {
    if (collected_) return;
    collected_ = true;
    engine::Node* counter = GetNode()->Parent();
    counterOne = counter ? counter->GetComponent<CounterOne>() : nullptr;
    if (!counterOne) engine::Log::Warningf("CounterLockTrigger: {} is not on a counter", GetNode()->Path());
    txtMoney = GetNode()->Find("Sign/Unlock/num");
    if (!txtMoney)
        engine::Log::Warningf("CounterLockTrigger: {} has no \"Sign/Unlock/num\"", GetNode()->Path());
    modelA = GetNode()->Find("modelA");
}

int CounterLockTrigger::Price() const {
    return MarketMgr::Instance().counterMoney();
}

void CounterLockTrigger::SetPrice(int value) {
    MarketMgr::Instance().counterMoney(value);
}

bool CounterLockTrigger::ForSale() const {
    const CounterOne* one = counterOne.Get();
    return one && one->counterCondition == CounterCondition::Lock;
}

void CounterLockTrigger::Unlock() {
    CounterOne* one = counterOne.Get();
    if (!one) return;
    auto& market = MarketMgr::Instance();
    market.counterMoney(0);
    one->counterCondition = CounterCondition::UnLock;
    // Raised before the event is sent, so the reported grade is the new one: buying the first
    // counter moves the level from 0 to 1 and reports 1.
    market.counterLv(market.counterLv() + 1);
    EventMgr::Instance().SetEvent("UnlockTheCashier" + std::to_string(LevelMgr::Instance().level()),
                                  {{"CashierGrade", market.counterLv()}});
    StopPaying();
    ReSetUI0();
    market.ReSetCounterView();
}
