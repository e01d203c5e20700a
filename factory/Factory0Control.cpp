/*
 * Runs the first hall's production as two timed cycles: grinding takes one cocoa from the saved
 * store and raises a release count, and the release cycle spends that count to put chocolate on
 * the belt. Deliveries by the player or a farmer fill the store, and ReSetUI turns its content
 * into the idle or grinding state. Update does nothing until OnStart has run. While the hall is
 * locked, deliveries are turned away.
 */
#include "factory/Factory0Control.h"

#include "framework/Contact.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryLockTrigger.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "factory/RoasterTrigger.h"
#include "factory/disintegratorControl.h"
#include "framework/LocalSave.h"
#include "framework/SavedInt.h"
#include "framework/WorldKey.h"
#include "garden/FarmerControl.h"
#include "player/AnimatorParams.h"
#include "player/LabelText.h"
#include "player/PayPad.h"
#include "player/PlayerControl.h"

CL_REGISTER_COMPONENT(Factory0Control);
CL_REGISTER_COMPONENT(AniFactory0Unlock);

namespace {
constexpr const char* kOwner = "Factory0Control";
constexpr const char* kSetView = "SetView";
}  // namespace

Factory0Control::Factory0Control() {
    BindMethod(kSetView, [this] { SetView(); });
}

void Factory0Control::OnStart() {
    engine::Node* hall = GetNode();
    UnlockAnim = FactoryUtil::Find(hall, "UnlockAnim", kOwner);
    UnlockMachine = FactoryUtil::Find(hall, "UnlockMachine", kOwner);
    LockMachine = FactoryUtil::Find(hall, "LockMachine", kOwner);
    engine::Node* machine = UnlockMachine.Get();
    FxCocoaSmoke = FactoryUtil::Find(machine, "disintegrator/Smoke", kOwner);
    FxCocoa =
        FactoryUtil::Find(machine, "disintegrator/mech_1_bone/Mech_1_root/tube_root/tube_6/cocoa", kOwner);
    AniMachine = FactoryUtil::Find(machine, "disintegrator/mech_1_bone", kOwner);
    cocoaEnd = FactoryUtil::Find(machine, "cocoaEnd", kOwner);
    cocoaText = FactoryUtil::Find(machine, "disintegrator/sign/num", kOwner);
    engine::Node* roaster = FactoryUtil::Find(machine, "roaster/roaster", kOwner);
    roasterTrigger = roaster ? roaster->GetComponent<RoasterTrigger>() : nullptr;
    engine::Node* grinderStaff = FactoryUtil::Find(machine, "disintegratorStaff", kOwner);
    disintegrator = grinderStaff ? grinderStaff->GetComponent<disintegratorControl>() : nullptr;
    if (auto* pad = hall->GetComponentInChildren<FactoryLockTrigger>(true)) lockPad_ = pad->GetNode();
    FactoryUtil::Show(FxCocoaSmoke, false);
    FactoryUtil::Show(FxCocoa, false);
    // Loaded before SetView, whose refresh sets the grinder to work straight away when the saved
    // store holds cocoa.
    m_cocoaNum = SavedInt(kOwner, WorldKey::Of(COCOANUM)).Range(0, cocoaNumMax).Load();
    started_ = true;
    SetView();
}

void Factory0Control::cocoaNum(int value) {
    m_cocoaNum = value;
    LocalSave::SetInt(WorldKey::Of(COCOANUM), value);
}

// Both timers run in rate-scaled seconds: at a speedRate of 2 the 1 s grind takes about 0.5 s. The
// surplus of a frame is dropped, and each cycle fires at most once per frame.
void Factory0Control::Update() {
    if (!started_) return;
    const RoasterTrigger* roaster = roasterTrigger.Get();
    const disintegratorControl* grinder = disintegrator.Get();
    speedRate =
        (1.0f + (roaster ? roaster->GetSpeedRate() : 0.0f)) * (1.0f + (grinder ? grinder->GetSpeed() : 0.0f));
    engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    if (machineCondition == MachineCondition::StartDecrease) {
        if (nowTime < maxTime) {
            nowTime += speedRate * dt;
        } else {
            OnceMachine();
            nowTime = 0.0f;
        }
    }
    if (CanLongChocolate) {
        if (nowTime2 < maxTime2) {
            nowTime2 += speedRate * dt;
        } else {
            OnceMachineLongChocolate();
            nowTime2 = 0.0f;
        }
    }
}

void Factory0Control::OnTriggerEnterUnLock(engine::Node& contact) {
    if (contact.tag != Contact::PlayerTag || machineCondition == MachineCondition::Lock) return;
    engine::Node* end = cocoaEnd.Get();
    const glm::vec3 endPos = end ? end->Position() : GetNode()->Position();
    // A farmer carrying its box empties it here; its delivery counts as a full box.
    if (contact.layer == Contact::WorkerLayer) {
        FarmerControl* farmer = contact.GetComponent<FarmerControl>();
        if (!farmer || farmer->farmerCondition != FarmerCondition::MoveBox || !farmer->hasBox) return;
        farmer->UseBox(endPos);
        AddCocoaNum(FarmerDelivery);
        return;
    }
    if (!PayPad::IsPlayerBody(contact)) return;
    PlayerControl* pc = contact.GetComponent<PlayerControl>();
    if (!pc) return;
    // Ends a box flight still under way, so that the player need not wait for it; the condition is
    // tested again below because finishing the flight may have changed it.
    if (pc->playerCondition == PlayerCondition::CarryFlyCocoa) pc->flybox.Complete();
    if (pc->playerCondition != PlayerCondition::CarryCocoa) return;
    const int received = pc->cocoaNum;
    pc->UseBox(endPos);
    AddCocoaNum(received);
}

// What exceeds the capacity is lost: 95 in store plus 10 gives 100.
void Factory0Control::AddCocoaNum(int n) {
    if (n <= 0) return;
    cocoaNum(std::min(m_cocoaNum + n, cocoaNumMax));
    ReSetUI();
}

void Factory0Control::DecreaseCococa() {
    cocoaNum(std::max(m_cocoaNum - 1, 0));
    ReSetUI();
}

// The state follows the store. A delivery during a grind leaves nowTime alone, so the running
// cycle is not restarted.
void Factory0Control::ReSetUI() {
    if (machineCondition == MachineCondition::Lock) return;
    LabelText::Set(cocoaText.Get(), std::to_string(m_cocoaNum));
    if (m_cocoaNum <= 0)
        StopMachine();
    else
        machineCondition = MachineCondition::StartDecrease;
}

void Factory0Control::StopMachine() {
    nowTime = 0.0f;
    machineCondition = MachineCondition::Unlock;
    AnimatorParams::SetBool(AniMachine.Get(), "Working", false);
    FactoryUtil::Show(FxCocoaSmoke, false);
}

// Animation and smoke are switched on before the cocoa is taken, because taking the last one
// reaches StopMachine through ReSetUI, and its switching off must come last.
void Factory0Control::OnceMachine() {
    AnimatorParams::SetBool(AniMachine.Get(), "Working", true);
    FactoryUtil::Show(FxCocoaSmoke, true);
    DecreaseCococa();
    ++LongChocolateTimes;
    // From the initial count of 2 the first grind gives 3, is cut back to 2 and opens the release
    // cycle. Once that cycle has run dry the count is 0, so three grinds are needed to open it
    // again.
    if (LongChocolateTimes > LongChocolateTimesMax) {
        LongChocolateTimes = LongChocolateTimesMax;
        CanLongChocolate = true;
    }
}

// With no more grinding, a count of 2 releases one item as it drops to 1, then reaches 0 and ends
// the cycle without an item.
void Factory0Control::OnceMachineLongChocolate() {
    --LongChocolateTimes;
    if (LongChocolateTimes > 0) {
        FactoryUtil::Show(FxCocoa, true);
        CreateLongChocolate();
        return;
    }
    CanLongChocolate = false;
    nowTime2 = 0.0f;
    LongChocolateTimes = 0;
    FactoryUtil::Show(FxCocoa, false);
}

void Factory0Control::CreateLongChocolate() {
    ChocolateControl* item =
        ChocolateControl::Spawn(ConveyorMgr::Instance().Spline(0), speedRate, InitPos, InitPos);
    // A failed spawn keeps the line's turn. With factory level 3 the items are numbered 1, 2, 3,
    // 1.
    if (!item) return;
    item->ShuntNum = ShutNowNum;
    ++ShutNowNum;
    if (ShutNowNum > FactoryMgr::Instance().FactoryLv()) ShutNowNum = 1;
}

// The condition is set before ReSetUI, which returns early when locked. Cancelling the pending
// fallback keeps it from running again after the animation's own call.
void Factory0Control::SetView() {
    CancelInvoke(kSetView);
    const bool locked = FactoryMgr::Instance().FactoryLv() < 0;
    machineCondition = locked ? MachineCondition::Lock : MachineCondition::Unlock;
    FactoryUtil::Show(LockMachine, locked);
    FactoryUtil::Show(lockPad_, locked);
    FactoryUtil::Show(UnlockMachine, !locked);
    FactoryUtil::Show(UnlockAnim, false);
    ReSetUI();
}

// The condition stays Lock during the animation, so deliveries count only after SetView. The
// factory level must be raised by then, or SetView shows the locked hall again.
void Factory0Control::UnLockDemo() {
    FactoryUtil::Show(LockMachine, false);
    FactoryUtil::Show(lockPad_, false);
    FactoryUtil::Show(UnlockAnim, true);
    // The animation ends in SetView; should it never end, the hall opens anyway.
    CancelInvoke(kSetView);
    Invoke(kSetView, UnlockFallbackSeconds);
}

AniFactory0Unlock::AniFactory0Unlock() {
    BindMethod("SetUseActive", [this] { SetUseActive(); });
}

// The animation node must be a direct child of the hall; otherwise the handle stays empty and
// SetUseActive does nothing.
void AniFactory0Unlock::Awake() {
    engine::Node* parent = GetNode()->Parent();
    factory0Control = parent ? parent->GetComponent<Factory0Control>() : nullptr;
}

void AniFactory0Unlock::SetUseActive() {
    if (Factory0Control* hall = factory0Control.Get()) hall->SetView();
}
