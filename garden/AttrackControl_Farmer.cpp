/*
 * Ties a farmer's chopping range to the tree it touches. Entering an unlocked tree's volume starts
 * a repeating check, which either asks FarmerControl for a chop animation or ends its wait. The
 * hit itself comes back through FarmerControl::JudgeAttrackTree to AttackCocoaTree, which takes
 * the pods. Check and hit share the tree handle set on contact and do nothing once it is null.
 */
#include "garden/AttrackControl_Farmer.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/Contact.h"
#include "garden/FarmerControl.h"
#include "garden/cocoaControl.h"

CL_REGISTER_COMPONENT(AttrackControl_Farmer);

namespace {
constexpr const char* kCheck = "AniAttackCocoaTree";

cocoaControl* TreeOf(engine::Node& volume) {
    engine::Node* base = volume.Parent();
    return base ? base->GetComponent<cocoaControl>() : nullptr;
}
}  // namespace

AttrackControl_Farmer::AttrackControl_Farmer() {
    BindMethod(kCheck, [this] { AniAttackCocoaTree(); });
}

void AttrackControl_Farmer::Awake() {
    engine::Node* parent = GetNode()->Parent();
    farmerControl = parent ? parent->GetComponent<FarmerControl>() : nullptr;
    if (!farmerControl)
        engine::Log::Warningf("AttrackControl_Farmer: {} is not under a FarmerControl", GetNode()->Path());
}

void AttrackControl_Farmer::OnTriggerEnter(engine::Node& other) {
    if (other.tag != Contact::CocoaTreeTag) return;
    cocoaControl* tree = TreeOf(other);
    if (!tree) return;
    _cocoaControl = tree;
    if (!tree->isUnlock) return;
    CancelInvoke(kCheck);  // one check at a time, whatever the order of contacts
    InvokeRepeating(kCheck, CheckSeconds, CheckSeconds);
    IsIn = true;
}

void AttrackControl_Farmer::OnTriggerExit(engine::Node& other) {
    if (other.tag != Contact::CocoaTreeTag) return;
    // Only leaving the tree in range ends the chopping: a farmer brushing past a neighbour's
    // tree keeps working its own.
    if (TreeOf(other) != _cocoaControl.Get()) return;
    CancelInvoke(kCheck);
    _cocoaControl.Reset();
    IsIn = false;
}

void AttrackControl_Farmer::AniAttackCocoaTree() {
    cocoaControl* tree = _cocoaControl.Get();
    FarmerControl* farmer = farmerControl.Get();
    // The check goes on repeating through these cases; it only skips this turn while the farmer
    // walks or has another task.
    if (!tree || IsMove || !farmer || farmer->farmerCondition != FarmerCondition::AttrackTree) return;
    // With a full box or a bare tree, NextTime adds 10 seconds, the whole AttrackTree wait, so the
    // farmer decides anew at its next update.
    if (!tree->isFull && tree->nowCocoaNum > 0)
        farmer->AniAttackCocoaTree();
    else
        farmer->NextTime();
}

void AttrackControl_Farmer::AttackCocoaTree() {
    cocoaControl* tree = _cocoaControl.Get();
    if (!tree) return;
    const int most = std::max(OnceAttrackTimes, 1);
    // The upper bound is left out: with OnceAttrackTimes 3 the draw is 1, 2 or 3.
    const int hits = engine::Random::Range(1, most + 1);
    FarmerControl* farmer = farmerControl.Get();
    const glm::vec3 from = farmer ? farmer->GetNode()->Position() : GetNode()->Position();
    for (int i = 0; i < hits; ++i) tree->DecreaseCocoa(from);
}
