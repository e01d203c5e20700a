#include "market/CounterLockTrigger.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Tween.h"
#include "engine/core/Log.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "market/CounterOne.h"
#include "market/MarketMgr.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(CounterLockTrigger);

namespace {
constexpr const char* kTick = "DecreaseMoney";
}

CounterLockTrigger::CounterLockTrigger() {
    PayPad::Config config;
    config.kind = PayPadKind::OneShot;
    config.method = kTick;
    PayPad::Hooks hooks;
    hooks.getRemaining = [] { return MarketMgr::Instance().counterMoney(); };
    hooks.setRemaining = [](int v) { MarketMgr::Instance().counterMoney(v); };
    hooks.canPay = [this] {
        const CounterOne* one = counterOne.Get();
        return one && one->counterCondition == CounterCondition::Lock;
    };
    hooks.onComplete = [this] { Unlock(); };
    hooks.onTicked = [this] {
        if (counterOne && counterOne->counterCondition == CounterCondition::Lock) ReSetUI();
    };
    pad_.Bind(*this, config, hooks);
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
    pad_.Stop();
    if (engine::Node* m = modelA.Get()) m->SetActive(false);
}

void CounterLockTrigger::ReSetUI() {
    LabelText::CountTo(txtMoney.Get(), MarketMgr::Instance().counterMoney(), LabelSeconds);
}

void CounterLockTrigger::ReSetUI0() {
    LabelText::CountTo(txtMoney.Get(), 0, LabelSeconds);
}

void CounterLockTrigger::OnTriggerEnter(engine::Node& other) {
    if (pad_.OnEnter(other))
        if (engine::Node* m = modelA.Get()) m->SetActive(true);
}

void CounterLockTrigger::OnTriggerExit(engine::Node& other) {
    if (pad_.OnExit(other))
        if (engine::Node* m = modelA.Get()) m->SetActive(false);
}

void CounterLockTrigger::DecreaseMoney() {
    pad_.Tick();
}

void CounterLockTrigger::Unlock() {
    CounterOne* one = counterOne.Get();
    if (!one) return;
    auto& market = MarketMgr::Instance();
    market.counterMoney(0);
    one->counterCondition = CounterCondition::UnLock;
    market.counterLv(market.counterLv() + 1);
    EventMgr::Instance().SetEvent("UnlockTheCashier" + std::to_string(LevelMgr::Instance().level()),
                                  {{"CashierGrade", market.counterLv()}});
    pad_.Stop();
    ReSetUI0();
    market.ReSetCounterView();
}
