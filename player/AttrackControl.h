#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

class ChopTarget;
class PlayerControl;

/// The player's axe reach (child "AttrackPos", a trigger tagged "Attrack"): swings at the tree
/// in reach every quarter second while the player stands still.
class AttrackControl : public engine::Behaviour {
public:
    /// Seconds before the first swing tick and between ticks.
    static constexpr float SwingSeconds = 0.25f;

    engine::Handle<PlayerControl> playerControl;
    /// The tree in reach, or none.
    engine::Handle<ChopTarget> _cocoaControl;
    /// Inside an unlocked tree's volume.
    bool IsIn = false;
    /// Swings are allowed (false while carrying).
    bool CanAttrack = true;
    /// The player walks this frame (written every frame by the player manager).
    bool IsMove = false;
    float AttrackRadius = 0.5f;

    AttrackControl();
    /// Asset field: "AttrackRadius".
    void Load(const nlohmann::json& params);
    /// Finds the character's PlayerControl (the parent's).
    void Awake() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    /// A tree unlocked while this reach was inside it: start chopping at once.
    void OnTriggerEnterDemo(ChopTarget* tree);
    /// Swing tick: animates a swing when the player stands at a tree that can give a pod.
    void AniAttackCocoaTree();
    /// The hit: knocks 1 to 3 pods off the tree in reach.
    void AttackCocoaTree();
    /// Cancels the swing tick.
    void StopAttrack();
    /// Starts the swing tick (first after 0.25 s, then every 0.25 s).
    void StartAttrack();
};
