#pragma once
#include "framework/GameState.h"
#include "framework/Singleton.h"

/// Switches the top-level game state and opens that state's window.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    /// Closes window groups 0..4 and opens the window of `state` (Battle also starts the battle).
    void SwitchState(GameState state);
};
