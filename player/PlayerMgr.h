#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/Singleton.h"

// Player movement, upgrades and the joystick: its behaviour comes with its feature; start-up calls these
// entry points already.
/// Player movement, upgrades and the joystick.
class PlayerMgr : public Singleton<PlayerMgr> {
public:
    /// The HUD's joystick root, its base ("In", first child) and knob ("Out", the base's first child).
    engine::Handle<engine::Node> MouseControl, In, Out;
    /// Size of the HUD's root interface area, interface units.
    float initwidth = 0.0f;
    float initheight = 0.0f;
    /// The joystick may move the player.
    bool canMove = false;

    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Lets the joystick move the player.
    void StartBattle() { canMove = true; }
    /// Per-frame step, driven by Launch.
    void OnUpdate() {}
    /// Tears its part of the world down.
    void Clear() {}
};
