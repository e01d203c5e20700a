#pragma once

/// Whether the player counts as walking this frame: pads take gold and the axe swings only
/// while `Idle`.
enum class PlayerMoveCondition {
    Idle = 0,  ///< joystick deflection at or below the walking threshold
    Move = 1,  ///< walking
};
