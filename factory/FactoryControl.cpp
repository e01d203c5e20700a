/*
 * Switches one production line between its locked and working look and keeps the saved lock flag
 * behind it. The methods that change the flag or the view first make sure FindParts has run, so a
 * line can be opened from outside before its own Start. Opening either shows the working line at
 * once or plays an animation whose end, or a timed fallback, leads to SetView.
 */
#include "factory/FactoryControl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "factory/DisplayControl.h"
#include "factory/FactoryLockTriggerNormal.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "framework/LocalSave.h"
#include "framework/WorldKey.h"

CL_REGISTER_COMPONENT(FactoryControl);
CL_REGISTER_COMPONENT(AniFactoryUnlock);

namespace {
constexpr const char* kOwner = "FactoryControl";
constexpr const char* kSetView = "SetView";
}  // namespace

FactoryControl::FactoryControl() {
    BindMethod(kSetView, [this] { SetView(); });
}

void FactoryControl::Load(const nlohmann::json& params) {
    bh = engine::JsonRead::Int(params, "bh", bh);
}

// Does its work once. The line number is clamped before the flag is loaded because it is part of
// the save key: 0 becomes 1. A line with no saved flag counts as locked.
void FactoryControl::FindParts() {
    if (found_) return;
    found_ = true;
    engine::Node* line = GetNode();
    if (bh < 1 || bh > FactoryMgr::LineCount) {
        engine::Log::Warningf("FactoryControl: {} has line number {}, outside 1..{}", line->Path(), bh,
                              FactoryMgr::LineCount);
        bh = std::clamp(bh, 1, FactoryMgr::LineCount);
    }
    UnlockAnim = FactoryUtil::Find(line, "UnlockAnim", kOwner);
    UnlockMachine = FactoryUtil::Find(line, "UnlockMachine", kOwner);
    LockMachine = FactoryUtil::Find(line, "LockMachine", kOwner);
    engine::Node* machine = UnlockMachine.Get();
    DisplaySign = FactoryUtil::Find(machine, "productionDisplay/Display/signC", kOwner);
    engine::Node* table = FactoryUtil::Find(machine, "productionDisplay/Display", kOwner);
    displayControl = table ? table->GetComponent<DisplayControl>() : nullptr;
    if (auto* pad = line->GetComponentInChildren<FactoryLockTriggerNormal>(true)) lockPad_ = pad->GetNode();
    m_isLock = LocalSave::GetBool(WorldKey::Of(ISLOCK, bh), true);
}

void FactoryControl::Start() {
    FindParts();
    SetView();
    // The hall's lock pad may have set IsZero before this line started; the line is then shown
    // open, and isLock ignores the repeat.
    if (IsZero) SetView0();
}

void FactoryControl::isLock(bool value) {
    FindParts();
    // An unchanged value neither saves nor emits, so opening a line twice announces one porter
    // slot.
    if (value == m_isLock) return;
    m_isLock = value;
    LocalSave::SetBool(WorldKey::Of(ISLOCK, bh), value);
    if (!value) FactoryMgr::Instance().PorterSlotOpened.Emit();
}

void FactoryControl::SetView() {
    FindParts();
    CancelInvoke(kSetView);
    FactoryUtil::Show(UnlockMachine, !m_isLock);
    FactoryUtil::Show(LockMachine, m_isLock);
    // The lock pad leaves with the locked look: an open line sells nothing.
    FactoryUtil::Show(lockPad_, m_isLock);
    FactoryUtil::Show(UnlockAnim, false);
}

void FactoryControl::SetView0() {
    FindParts();
    isLock(false);
    FactoryUtil::Show(UnlockMachine, true);
    FactoryUtil::Show(LockMachine, false);
    FactoryUtil::Show(lockPad_, false);
    FactoryUtil::Show(UnlockAnim, false);
}

// The flag is cleared before the animation starts, so SetView finds the line open. The working
// machine is not shown until then.
void FactoryControl::UnLockDemo() {
    isLock(false);
    FactoryUtil::Show(LockMachine, false);
    FactoryUtil::Show(lockPad_, false);
    FactoryUtil::Show(UnlockAnim, true);
    CancelInvoke(kSetView);
    Invoke(kSetView, UnlockFallbackSeconds);
}

AniFactoryUnlock::AniFactoryUnlock() {
    BindMethod("SetUseActive", [this] { SetUseActive(); });
}

// Looks only at the direct parent, so the animation node must sit right under its line.
void AniFactoryUnlock::Awake() {
    engine::Node* parent = GetNode()->Parent();
    factoryControl = parent ? parent->GetComponent<FactoryControl>() : nullptr;
}

void AniFactoryUnlock::SetUseActive() {
    if (FactoryControl* line = factoryControl.Get()) line->SetView();
}
