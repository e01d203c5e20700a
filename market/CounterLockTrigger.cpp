#include "market/CounterLockTrigger.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Tween.h"
#include "engine/core/Log.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "market/CounterOne.h"
#include "market/MarketContacts.h"
#include "market/MarketMgr.h"
#include "market/MarketPads.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(CounterLockTrigger);

namespace {
constexpr const char* kTick = "DecreaseMoney";
}

CounterLockTrigger::CounterLockTrigger() {
    BindMethod(kTick, [this] { DecreaseMoney(); });
}

void CounterLockTrigger::Load(const nlohmann::json& params) {
    (void)params;
}

void CounterLockTrigger::Collect() {
    if (collected_) return;
    collected_ = true;
    engine::Node* counter = GetNode()->Parent();
    counterOne = counter ? counter->GetComponent<CounterOne>() : nullptr;
    if (!counterOne) engine::Log::Warningf("CounterLockTrigger: {} is not on a counter", GetNode()->Path());
    txtMoney = GetNode()->Find("Sign/Unlock/num");
    if (!txtMoney) engine::Log::Warningf("CounterLockTrigger: {} has no \"Sign/Unlock/num\"", GetNode()->Path());
    modelA = GetNode()->Find("modelA");
}

void CounterLockTrigger::Start() {
    Collect();
    if (engine::Node* m = modelA.Get()) m->SetActive(false);
    ReSetUI();
}

void CounterLockTrigger::OnEnable() {
    Collect();
    ReSetUI();
}

void CounterLockTrigger::OnDisable() {
    CancelInvoke(kTick);
    if (engine::Node* m = modelA.Get()) m->SetActive(false);
}

void CounterLockTrigger::ReSetUI() {
    LabelText::CountTo(txtMoney.Get(), MarketMgr::Instance().counterMoney(), LabelSeconds);
}

void CounterLockTrigger::ReSetUI0() {
    LabelText::CountTo(txtMoney.Get(), 0, LabelSeconds);
}

void CounterLockTrigger::OnTriggerEnter(engine::Node& other) {
    if (!MarketContacts::IsPlayerBody(other)) return;
    CancelInvoke(kTick);
    InvokeRepeating(kTick, PayDelay, PayRate);
    if (engine::Node* m = modelA.Get()) m->SetActive(true);
}

void CounterLockTrigger::OnTriggerExit(engine::Node& other) {
    if (!MarketContacts::IsPlayerBody(other)) return;
    CancelInvoke(kTick);
    if (engine::Node* m = modelA.Get()) m->SetActive(false);
}

void CounterLockTrigger::DecreaseMoney() {
    CounterOne* one = counterOne.Get();
    if (!one || one->counterCondition != CounterCondition::Lock) {
        CancelInvoke(kTick);
        return;
    }
    auto& market = MarketMgr::Instance();
    int remaining = market.counterMoney();
    const MarketPads::Tick t = MarketPads::Pay(remaining, GetNode()->Position());
    if (t == MarketPads::Tick::Idle) return;
    market.counterMoney(remaining);
    if (t == MarketPads::Tick::Paid) {
        ReSetUI();
        return;
    }
    market.counterMoney(0);
    one->counterCondition = CounterCondition::UnLock;
    market.counterLv(market.counterLv() + 1);
    EventMgr::Instance().SetEvent("UnlockTheCashier" + std::to_string(LevelMgr::Instance().level()),
                                  {{"CashierGrade", market.counterLv()}});
    CancelInvoke(kTick);
    ReSetUI0();
    market.ReSetCounterView();
}
