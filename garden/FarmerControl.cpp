/*
 * Runs a farmer as a timed state machine: Update adds scaled frame time to nowTime until the
 * current task's wait is over, then Decide picks the next task from what GardenMgr offers. A
 * delivery has two flags: AddBox sets hasBox when the basket takes off and clears IsBoxEmpty when
 * it is on the back, and UseBox resets both, which lets MoveBox end. Chopping runs beside this:
 * AniAttackCocoaTree starts the swing and JudgeAttrackTree passes its impact to the chopping
 * range. Update does nothing until OnStart has run.
 */
#include "garden/FarmerControl.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/EMath.h"
#include "framework/ObjectPool.h"
#include "framework/SoundMgr.h"
#include "garden/AttrackControl_Farmer.h"
#include "garden/GardenMgr.h"
#include "player/AnimatorParams.h"

CL_REGISTER_COMPONENT(FarmerControl);

namespace {

// Shorter than FlySeconds (0.5), so the basket has its final rotation 0.1 s before it lands.
constexpr float kTurnSeconds = 0.4f;
/// A farmer walks to this side of its tree to chop.
constexpr glm::vec3 kTreeSide{1.5f, 0.0f, 0.0f};
constexpr const char* kFxLv = "AddFxLvTrue";

// Skips a missing node, so callers can pass handles that OnStart could not fill.
void Show(const engine::Handle<engine::Node>& n, bool shown) {
    if (engine::Node* node = n.Get()) node->SetActive(shown);
}

}  // namespace

FarmerControl::FarmerControl() {
    BindMethod(kFxLv, [this] { AddFxLvTrue(); });
    BindMethod("JudgeAttrackTree", [this] { JudgeAttrackTree(); });
    // Bound to an empty body, so a call by this name has no effect.
    BindMethod("AniSetLayerWeight", [] {});
}

void FarmerControl::Load(const nlohmann::json& params) {
    // The current value is passed as the fallback, which keeps the default drop-off when the asset
    // names none.
    machine = engine::JsonRead::Vec3(params, "machine", machine);
}

void FarmerControl::OnStart(int _bh) {
    bh = _bh;
    engine::Node* self = GetNode();
    m_Agent = self->GetComponent<engine::NavAgent>();
    animator = AnimatorParams::Find(self);
    fxhit = self->Find("hitFX");
    Box = self->Find("woodBacket");
    // Emptied first, so that a repeated OnStart does not list the same cocoa models twice.
    CocoaSum.clear();
    if (engine::Node* basket = Box.Get()) {
        if (engine::Node* holder = basket->Child(0))
            for (const auto& c : holder->Children()) CocoaSum.emplace_back(c.get());
    } else {
        engine::Log::Warningf("FarmerControl: {} has no \"woodBacket\"", self->Path());
    }
    CocoaSumActive(false);
    Show(Box, false);
    engine::Node* reach = self->Find("AttrackPos");
    attrackControl_Farmer = reach ? reach->GetComponent<AttrackControl_Farmer>() : nullptr;
    if (!attrackControl_Farmer)
        engine::Log::Warningf("FarmerControl: {} has no chopping range on \"AttrackPos\"", self->Path());
    if (!m_Agent) engine::Log::Warningf("FarmerControl: {} has no NavAgent", self->Path());
    farmerCondition = FarmerCondition::None;
    nowTime = 0.0f;
    hasBox = false;
    IsBoxEmpty = true;
    StartSpeedSmoke();
    // Set last: Update returns early until the handles, the task and the timer above are in place.
    started_ = true;
}

void FarmerControl::SetDestination(const glm::vec3& target) {
    if (engine::NavAgent* agent = m_Agent.Get()) agent->SetDestination(target);
}

void FarmerControl::Update() {
    if (!started_) return;
    engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    const float r = ShowWalk(m_Agent.Get(), animator.Get());
    if (AttrackControl_Farmer* reach = attrackControl_Farmer.Get()) reach->IsMove = r > 0.1f;
    // Standing at its tree it faces the tree, whatever way it came or was jostled: the chopping
    // range lies in front of it and must touch the tree, or the farmer would stand there for
    // good (a passer-by pushing it round is enough).
    if (engine::Node* tree = tree_.Get();
        tree && r <= 0.1f && farmerCondition == FarmerCondition::AttrackTree)
        Face(tree->Position());

    // The enum value is the index, so the order of ConditionTime must follow FarmerCondition. With
    // behaviourSpeed 2 the 10 s chopping wait lasts 5 s.
    const float wait = ConditionTime[static_cast<size_t>(farmerCondition)];
    if (nowTime < wait) {
        nowTime += behaviourSpeed * dt;
        return;
    }
    Decide();
}

// Dereferences holder, so callers pass only a node they have tested. The zeroed timer gives the
// farmer 1 s before Decide looks whether the box was handed over.
void FarmerControl::GoToBox(engine::Node* holder) {
    SetDestination(holder->Position());
    farmerCondition = FarmerCondition::GetBox;
    nowTime = 0.0f;
}

void FarmerControl::Decide() {
    GardenMgr& garden = GardenMgr::Instance();
    switch (farmerCondition) {
        case FarmerCondition::None:
            if (engine::Node* tree = garden.GetMoreCocoasTree(bh)) {
                SetDestination(tree->Position() + kTreeSide);
                tree_ = tree;
                farmerCondition = FarmerCondition::AttrackTree;
                nowTime = 0.0f;
            } else if (engine::Node* box = garden.GetMoreCocoasBox(bh)) {
                GoToBox(box);
            }
            // Neither: the tree is locked or missing; check again next frame.
            break;
        // Reached after the 10 s wait, or sooner when NextTime adds its 10. With no box on offer
        // the farmer goes back to None and looks for a tree again half a second later.
        case FarmerCondition::AttrackTree:
            if (engine::Node* box = garden.GetMoreCocoasBox(bh)) {
                GoToBox(box);
            } else {
                farmerCondition = FarmerCondition::None;
                nowTime = 0.0f;
            }
            break;
        case FarmerCondition::GetBox:
            // hasBox is already true while the basket is still flying, so the walk to the drop-off
            // may begin before it lands.
            if (hasBox) {
                SetDestination(machine);
                farmerCondition = FarmerCondition::MoveBox;
            } else {
                farmerCondition = FarmerCondition::None;
            }
            nowTime = 0.0f;
            break;
        case FarmerCondition::MoveBox:
            // Returning without resetting nowTime keeps the wait expired, so Decide runs again
            // next frame and notices as soon as UseBox clears hasBox.
            if (hasBox) return;  // still on the way: the test repeats every frame
            if (DrawsSleep()) {
                farmerCondition = FarmerCondition::Sleep;
                AdddizzyFx();
            } else {
                farmerCondition = FarmerCondition::None;
            }
            nowTime = 0.0f;
            break;
        case FarmerCondition::Sleep:
            nowTime = 0.0f;  // sleeps on until slapped
            break;
    }
}

void FarmerControl::AddBox(glm::vec3 startPos) {
    hasBox = true;
    engine::Node* self = GetNode();
    engine::Node* flying = ObjectPool::Instance().GetGO("garden", "woodBacket", self, false);
    engine::Node* basket = Box.Get();
    if (!flying || !basket) {
        // No model to fly: the basket is on the back at once.
        if (flying) ObjectPool::Instance().Recycle(flying, true);
        // Does at once what the landing callback below does after a flight, so a missing model
        // cannot leave the farmer with hasBox set and a basket that UseBox refuses to empty.
        CocoaSumActive(true);
        Show(Box, true);
        AnimatorParams::SetBool(animator.Get(), "Carrying", true);
        IsBoxEmpty = false;
        if (farmerCondition == FarmerCondition::GetBox) nowTime = ConditionTime[2];
        return;
    }
    flying->SetPosition(startPos);
    // Read back as a local position after the world one is set: both ends of the arc are local, so
    // the flight moves along with the parent of the flying node instead of aiming at a fixed world
    // point.
    const glm::vec3 start = flying->LocalPosition();
    const glm::vec3 end = basket->LocalPosition();
    // The callbacks hold handles, not raw pointers, because either node may be gone by the time
    // they run.
    engine::Handle<engine::Node> flyH(flying);
    engine::Handle<FarmerControl> self_(this);
    engine::Tween::LocalRotate(flying, basket->LocalRotation(), kTurnSeconds);
    flying_ = engine::Tween::Float([] { return 0.0f; },
                                   [flyH, start, end](float t) {
                                       if (engine::Node* f = flyH.Get())
                                           f->SetLocalPosition(EMath::Parabola(start, end, 1.0f, t));
                                   },
                                   1.0f, FlySeconds)
                  .SetTarget(self)
                  .OnComplete([flyH, self_] {
                      // Recycled before the farmer is checked, so the model returns to the pool
                      // even if the farmer no longer exists.
                      if (engine::Node* f = flyH.Get()) ObjectPool::Instance().Recycle(f, true);
                      FarmerControl* farmer = self_.Get();
                      if (!farmer) return;
                      Show(farmer->Box, true);
                      farmer->CocoaSumActive(true);
                      AnimatorParams::SetBool(farmer->animator.Get(), "Carrying", true);
                      farmer->IsBoxEmpty = false;
                      // Expires the 1 s GetBox wait so that the next Update moves on. If that wait
                      // ran out during the flight, the task is already MoveBox and its own timer
                      // must not be touched.
                      if (farmer->farmerCondition == FarmerCondition::GetBox)
                          farmer->nowTime = ConditionTime[2];
                  });
}

void FarmerControl::UseBox(glm::vec3 EndPos) {
    // Covers a basket still in flight too: IsBoxEmpty stays true until landing, so an early call
    // changes nothing and hasBox remains set for a later one.
    if (IsBoxEmpty) return;
    for (const auto& h : CocoaSum) {
        engine::Node* model = h.Get();
        // Hidden models are skipped, so one pod flies for each cocoa model still showing in the
        // basket.
        if (!model || !model->ActiveSelf()) continue;
        engine::Node* pod = ObjectPool::Instance().Get("garden", "cocoa", false);
        if (pod) {
            // Start and end are world positions and the tween is tied to the pod, so the flight
            // does not follow the farmer when it walks off.
            const glm::vec3 start = model->Position();
            pod->SetLocalRotation(model->LocalRotation());
            pod->SetLocalScale(model->LocalScale());
            pod->SetPosition(start);
            engine::Handle<engine::Node> podH(pod);
            engine::Tween::Float([] { return 0.0f; },
                                 [podH, start, EndPos](float t) {
                                     if (engine::Node* p = podH.Get())
                                         p->SetPosition(EMath::Parabola(start, EndPos, 1.0f, t));
                                 },
                                 1.0f, FlySeconds)
                .SetTarget(pod)
                .OnComplete([podH, EndPos] {
                    engine::Node* p = podH.Get();
                    if (!p) return;
                    SoundMgr::Play("pod", EndPos);
                    // Undoes the rotation and scale copied from the basket model, so the next user
                    // of this pooled pod does not inherit them.
                    p->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                    p->SetLocalScale(glm::vec3(1.0f));
                    ObjectPool::Instance().Recycle(p, true);
                });
        }
        // Hidden even when the pool gave no pod: the basket empties either way, only without the
        // flight.
        model->SetActive(false);
    }
    IsBoxEmpty = true;
    hasBox = false;
    Show(Box, false);
    AnimatorParams::SetBool(animator.Get(), "Carrying", false);
}

// Only starts the animation; the hit itself comes later through JudgeAttrackTree.
void FarmerControl::AniAttackCocoaTree() {
    AnimatorParams::SetTrigger(animator.Get(), "getCocoa");
}

void FarmerControl::JudgeAttrackTree() {
    if (AttrackControl_Farmer* reach = attrackControl_Farmer.Get())
        if (reach->IsIn) reach->AttackCocoaTree();
}

void FarmerControl::AdddizzyFx() {
    engine::Log::Infof("FarmerControl: farmer {} fell asleep", bh);
    ShowAsleep(animator.Get(), fxhit);
}

// The only way out of Sleep, whose branch in Decide just restarts its timer. The farmer resumes
// from None and takes its first decision after 0.5 s.
void FarmerControl::RemovedizzyFx() {
    engine::Log::Infof("FarmerControl: farmer {} woke up", bh);
    ShowAwake(animator.Get(), fxhit);
    farmerCondition = FarmerCondition::None;
    nowTime = 0.0f;
}

void FarmerControl::AddFxLv(float waitTime) {
    // Invoke finds the method by name, so it relies on the constructor having bound the same
    // kFxLv.
    Invoke(kFxLv, waitTime);
}

void FarmerControl::AddFxLvTrue() {
    ShowLevelUp();
}

void FarmerControl::CocoaSumActive(bool active) {
    for (const auto& c : CocoaSum) Show(c, active);
}
