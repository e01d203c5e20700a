/*
 * Opens the closed factory once the player's body has stayed on the pad for Delay seconds.
 * Entering schedules UnLock and leaving cancels it, while the factory level decides whether an
 * entry or the delayed call still has work to do.
 */
#include "factory/FactoryLockTrigger.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "factory/Factory0Control.h"
#include "factory/FactoryControl.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "player/LabelText.h"
#include "player/PayPad.h"

CL_REGISTER_COMPONENT(FactoryLockTrigger);

namespace {
constexpr const char* kUnLock = "UnLock";
}

FactoryLockTrigger::FactoryLockTrigger() {
    BindMethod(kUnLock, [this] { UnLock(); });
}

void FactoryLockTrigger::Start() {
    engine::Node* hall = GetNode()->Parent();
    factory0Control = hall ? hall->GetComponent<Factory0Control>() : nullptr;
    if (!factory0Control)
        engine::Log::Warningf("FactoryLockTrigger: {} is not under the first hall", GetNode()->Path());
    UnlockText = FactoryUtil::Find(GetNode(), "Unlock/num", "FactoryLockTrigger");
    LabelText::Set(UnlockText.Get(), std::to_string(FactoryMgr::Instance().FactoryLockMoney()));
}

void FactoryLockTrigger::OnTriggerEnter(engine::Node& other) {
    if (!PayPad::IsPlayerBody(other) || FactoryMgr::Instance().FactoryLv() >= 0) return;
    // Cancelling first leaves one pending call, timed from the latest entry.
    CancelInvoke(kUnLock);
    Invoke(kUnLock, Delay);
}

void FactoryLockTrigger::OnTriggerExit(engine::Node& other) {
    if (PayPad::IsPlayerBody(other)) CancelInvoke(kUnLock);
}

void FactoryLockTrigger::UnLock() {
    auto& factory = FactoryMgr::Instance();
    if (factory.FactoryLv() >= 0) return;  // the hall opens once
    factory.FactoryLv(1);
    if (!factory.FactorySum.empty()) FactoryUtil::Show(factory.FactorySum[0], true);
    if (!factory.FactoryControls.empty())
        if (FactoryControl* line1 = factory.FactoryControls[0].Get()) {
            // Kept for a line whose Start has yet to run: Start reads it and shows the open line
            // again.
            line1->IsZero = true;
            // Already started (shown before): open it now.
            line1->SetView0();
        }
    if (Factory0Control* hall = factory0Control.Get()) hall->UnLockDemo();
}
