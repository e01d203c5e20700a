#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/BattleState.h"
#include "framework/Singleton.h"

/// Holds the world's ground pieces and the battle state.
class BattleMgr : public Singleton<BattleMgr> {
public:
    BattleState state = BattleState::Wait;
    /// Parent of the world's ground pieces.
    engine::Handle<engine::Node> MainRoad;
    /// Customer spawn points' parent, on the floor piece.
    engine::Handle<engine::Node> CustomerPosStart;
    /// Looked up and kept; nothing reads it.
    engine::Handle<engine::Node> CustomerPosEnd;

    /// Creates "MainRoad" when missing, then lays the current world's ground pieces.
    void Init();
    /// Spawns "BG/w", "floor/w" and "door/w" from the "MainRoad" pool folder.
    void InitMainRoad();
    /// Lets the player act (every manager's StartBattle) and enters the Game state.
    void StartBattle();
    /// Back to Wait; destroys the ground pieces.
    void Clear();
    void InitMsg() {}
    void ClearMsg() {}
};
