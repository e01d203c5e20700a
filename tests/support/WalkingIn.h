#pragma once
#include "player/PlayerMgr.h"

/// While alive, the player counts as walking: a contact reported meanwhile is the player
/// stepping onto a volume, not a volume appearing under a player who stands still (pads wake
/// only for a step). The movement state before is restored at the end.
class WalkingIn {
public:
    WalkingIn() : before_(PlayerMgr::Instance().playerMoveCondition) {
        PlayerMgr::Instance().playerMoveCondition = PlayerMoveCondition::Move;
    }
    ~WalkingIn() { PlayerMgr::Instance().playerMoveCondition = before_; }
    WalkingIn(const WalkingIn&) = delete;
    WalkingIn& operator=(const WalkingIn&) = delete;

private:
    PlayerMoveCondition before_;
};
