#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

class PlayerControl;

/// A gate volume between the garden and the rest of the world: a player crossing it with empty
/// hands towards smaller z (into the garden) takes the axe out, the other way puts it away.
class AxeControl : public engine::Behaviour {
public:
    /// The player's z on entering and on leaving the gate.
    float startPos = 0.0f;
    float endPos = 0.0f;
    engine::Handle<PlayerControl> playerControl;

    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;

private:
    PlayerControl* PlayerOf(engine::Node& other);
};
