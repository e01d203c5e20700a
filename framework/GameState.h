/*
 * Defines the top-level game states and the name table through which ToString and EnumFromName
 * handle them.
 */
#pragma once
#include <array>
#include <span>

#include "framework/EnumNames.h"

/// Top-level game state.
enum class GameState { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

// GameStateMgr also takes the table's size as its number of window groups, so adding an entry
// makes it close one more.
inline std::span<const EnumName<GameState>> EnumNames(GameState) {
    // Static, because the returned span only points at the array.
    static constexpr std::array<EnumName<GameState>, 5> names{{{GameState::None, "None"},
                                                               {GameState::Loading, "Loading"},
                                                               {GameState::Main, "Main"},
                                                               {GameState::Battle, "Battle"},
                                                               {GameState::GameOver, "GameOver"}}};
    return names;
}
