#pragma once

/// State of the running world; only Wait and Game are ever set.
enum class BattleState { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };
