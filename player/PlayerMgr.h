#pragma once
#include "framework/Singleton.h"

// Player movement, upgrades and the joystick: its behaviour comes with its feature; start-up calls these
// entry points already.
/// Player movement, upgrades and the joystick.
class PlayerMgr : public Singleton<PlayerMgr> {
public:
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
