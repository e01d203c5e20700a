/*
 * Builds the ground of the current world under one MainRoad node and tracks whether the battle is
 * running. Init must come after the level number is known, because the piece names are made from
 * it. Clear drops the node, so the next Init creates a new one.
 */
#include "framework/BattleMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/LevelMgr.h"
#include "framework/ManagerManifest.h"
#include "framework/ObjectPool.h"
#include "framework/Util.h"

void BattleMgr::Init() {
    if (!MainRoad) {
        engine::Scene* scene = engine::Scene::Current();
        if (!scene) {
            engine::Log::Error("BattleMgr: no scene for MainRoad");
            return;
        }
        MainRoad = scene->CreateNode("MainRoad");
    }
    InitMainRoad();
}

void BattleMgr::InitMainRoad() {
    // The level number selects the pieces: level 3 takes "BG/3", "floor/3" and "door/3".
    const std::string w = std::to_string(LevelMgr::Instance().level());
    auto& pool = ObjectPool::Instance();
    pool.GetGO("MainRoad", "BG/" + w, MainRoad.Get(), false);
    engine::Node* floor = pool.GetGO("MainRoad", "floor/" + w, MainRoad.Get(), false);
    pool.GetGO("MainRoad", "door/" + w, MainRoad.Get(), false);
    CustomerPosStart = Util::GetChildControl<engine::Node>(floor, "CustomerPosStart");
    CustomerPosEnd = Util::GetChildControl<engine::Node>(floor, "CustomerPosEnd");
}

void BattleMgr::StartBattle() {
    ManagerManifest::StartBattle();
    // Set last, so managers still see the earlier state while their own StartBattle runs.
    state = BattleState::Game;
}

void BattleMgr::Clear() {
    state = BattleState::Wait;
    if (engine::Node* road = MainRoad.Get()) road->Destroy();
    MainRoad.Reset();
}
