#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

class FarmerControl;
class cocoaControl;

/// A farmer's chopping range (child "AttrackPos"): while the farmer stands at its unlocked tree
/// and is chopping, checks every quarter second whether the tree can give a pod.
class AttrackControl_Farmer : public engine::Behaviour {
public:
    /// Seconds before the first check and between checks.
    static constexpr float CheckSeconds = 0.25f;

    engine::Handle<FarmerControl> farmerControl;
    /// The tree in range, or none.
    engine::Handle<cocoaControl> _cocoaControl;
    bool IsIn = false;
    /// The most pods one hit may knock off (the slot sets it to the farmer's level).
    int OnceAttrackTimes = 1;
    /// The farmer walks this frame.
    bool IsMove = false;

    AttrackControl_Farmer();
    void Awake() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    /// The repeating check: chop when the tree has pods and room, else end the farmer's wait.
    void AniAttackCocoaTree();
    /// One hit: 1 to OnceAttrackTimes pods.
    void AttackCocoaTree();
};
