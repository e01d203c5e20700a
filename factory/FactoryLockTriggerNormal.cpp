/*
 * Sells the next locked line through a PayPad whose hooks read and write the one line price held
 * by FactoryMgr. The constructor wires the hooks, Start finds the nodes they use, and trigger
 * contacts are passed on to the pad. Completing the payment raises the factory level and starts
 * the line's unlock animation.
 */
#include "factory/FactoryLockTriggerNormal.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "factory/FactoryControl.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(FactoryLockTriggerNormal);

namespace {
constexpr const char* kOwner = "FactoryLockTriggerNormal";
}

// The hooks look up the handles at each call, since Start fills them only after the pad is bound.
// Without a MoneyEndPos the coins aim at the pad's own node.
FactoryLockTriggerNormal::FactoryLockTriggerNormal() {
    PayPad::Config c;
    c.kind = PayPadKind::OneShot;
    c.method = "DecreaseMoney";
    PayPad::Hooks h;
    h.getRemaining = [] { return FactoryMgr::Instance().FactoryLockMoney(); };
    h.setRemaining = [](int v) { FactoryMgr::Instance().FactoryLockMoney(v); };
    h.coinTarget = [this] {
        engine::Node* end = MoneyEndPos.Get();
        return end ? end->Position() : GetNode()->Position();
    };
    h.canPay = [this] { return CanPay(); };
    h.onComplete = [this] {
        auto& factory = FactoryMgr::Instance();
        // The level rises before the line opens, so whoever hears PorterSlotOpened already sees
        // the new level.
        factory.FactoryLv(factory.FactoryLv() + 1);
        if (FactoryControl* line = factoryControl.Get()) line->UnLockDemo();
    };
    h.onTicked = [this] {
        LabelText::CountTo(UnlockText.Get(), FactoryMgr::Instance().FactoryLockMoney(), PayPad::LabelSeconds);
    };
    pad.Bind(*this, c, h);
}

void FactoryLockTriggerNormal::Start() {
    engine::Node* line = GetNode()->Parent();
    factoryControl = line ? line->GetComponent<FactoryControl>() : nullptr;
    if (!factoryControl) engine::Log::Warningf("{}: {} is not under a line", kOwner, GetNode()->Path());
    UnlockText = FactoryUtil::Find(GetNode(), "newlineMesh/Unlock/num", kOwner);
    MoneyEndPos = FactoryUtil::Find(GetNode(), "MoneyEndPos", kOwner);
    LabelText::CountTo(UnlockText.Get(), FactoryMgr::Instance().FactoryLockMoney(), PayPad::LabelSeconds);
}

bool FactoryLockTriggerNormal::CanPay() const {
    const FactoryControl* line = factoryControl.Get();
    const auto& factory = FactoryMgr::Instance();
    // A line is sold once, and only after every line before it.
    return line && line->isLock() && factory.FactoryLv() >= 1 && line->bh == factory.FactoryLv() + 1;
}

void FactoryLockTriggerNormal::OnTriggerEnter(engine::Node& other) {
    pad.OnEnter(other);
}

void FactoryLockTriggerNormal::OnTriggerExit(engine::Node& other) {
    pad.OnExit(other);
}
