/*
 * Moves the game between top-level states by closing the grouped windows and then opening the one
 * that belongs to the new state.
 */
#include "framework/GameStateMgr.h"

#include "engine/core/Log.h"
#include "framework/BattleMgr.h"
#include "framework/WindowMgr.h"

void GameStateMgr::SwitchState(GameState state) {
    // Only logs: the switch still goes through, and preState ends up equal to curState.
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    auto& windows = WindowMgr::Instance();
    // Runs before the switch below, so the new state's window is not closed by its own opening.
    for (int group = 0; group < static_cast<int>(EnumNames(GameState{}).size()); ++group)
        windows.CloseGroupWindow(group);
    switch (state) {
        case GameState::None:
            break;
        case GameState::Loading:
            windows.OpenWindow("LoadingWindow");
            break;
        case GameState::Main:
            windows.OpenWindow("MainWindow");
            break;
        case GameState::Battle:
            windows.OpenWindow("BattleWindow");
            BattleMgr::Instance().StartBattle();
            break;
        case GameState::GameOver:
            windows.OpenWindow("GameOverWindow");
            break;
        // Reached only by a number cast to GameState; 7 would log "Undefined:7".
        default:
            engine::Log::Error("Undefined:" + ToString(state));
            break;
    }
}
