#pragma once

/// What the player's hands are busy with.
enum class PlayerCondition {
    CutTree = 0,         ///< hands free, axe out
    CarryFlyCocoa = 1,   ///< a box of cocoa is flying onto the player
    CarryCocoa = 2,      ///< carrying a box of cocoa
    CarryChocolate = 3,  ///< carrying a stack of chocolate
};
