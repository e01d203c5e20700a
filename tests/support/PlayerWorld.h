#pragma once
#include "engine/core/InputState.h"
#include "framework/LevelMgr.h"
#include "framework/ManagerManifest.h"
#include "framework/ObjectPool.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"
#include "support/FreshGame.h"
#include "support/GameplayPrefabs.h"
#include "support/JoystickSend.h"

/// A fresh game with the pool, the pooled templates and the player spawned in world `World()`.
class PlayerWorld : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        ManagerManifest::InitOnly({"ObjectPool"});
        GameplayPrefabs::InstallAll();
        BeforePlayer();
        ManagerManifest::InitOnly({"PlayerMgr"});
        ManagerManifest::StartBattle();
    }
    /// Runs after the pool is ready and before the player is spawned.
    virtual void BeforePlayer() {}

    PlayerMgr& Mgr() { return PlayerMgr::Instance(); }
    PlayerControl& Control() { return *PlayerMgr::Instance().playerControl.Get(); }
    engine::Node& Character() { return *PlayerMgr::Instance().Player.Get(); }

    /// Runs `n` frames of 1/60 s with the player's per-frame step, as the start-up node drives it.
    void Walk(int n) {
        for (int i = 0; i < n; ++i) {
            scene->Step(1.0f / 60.0f);
            PlayerMgr::Instance().OnUpdate();
        }
    }
    /// Sends a joystick message at screen pixel (x, y), y counted up from the bottom.
    void Touch(SendType type, float x, float y) { SendJoystick(type, {x, 960.0f - y}); }
    /// Presses at (x, y) and drags by (dx, dy) pixels (y up).
    void Drag(float dx, float dy, float x = 200.0f, float y = 300.0f) {
        Touch(SendType::CtrlDown, x, y);
        Touch(SendType::CtrlDrag, x + dx, y + dy);
    }
};
