#include "framework/LevelMgr.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"
#include "framework/CoDelegator.h"
#include "framework/EventMgr.h"
#include "framework/LocalSave.h"
#include "framework/ManagerManifest.h"
#include "framework/ObjectPool.h"
#include "framework/SavedInt.h"

void LevelMgr::Init() {
    // Every per-world key and asset name ends with this number: an unknown world would build
    // from assets that do not exist, so it falls back to the first one.
    m_level = SavedInt("LevelMgr", LEVEL).Range(0, WorldCount - 1).Otherwise(0).Load();
    EventMgr::Instance().SetEvent("WorldUnLock", {{"WorldNumber", 0}});
}

void LevelMgr::level(int value) {
    LocalSave::SetInt(LEVEL, value);
    m_level = value;
}

void LevelMgr::LastLevel() {
    StartSwitch(0);
}

void LevelMgr::NextLeveL() {
    StartSwitch(1);
}

void LevelMgr::StartSwitch(int target) {
    if (target < 0 || target >= WorldCount) {
        engine::Log::Warningf("LevelMgr: there is no world {} to switch to", target);
        return;
    }
    // The teardown assumes one switch at a time: a second request would tear down the world
    // the first one is building.
    if (IsSwitching()) {
        engine::Log::Warningf("LevelMgr: a world switch is under way, the switch to world {} is ignored",
                              target);
        return;
    }
    CoShady = CoDelegator::Coroutine(Shady(target));
}

engine::Routine LevelMgr::Shady(int target) {
    return engine::Routine()
        .Do([this] { SwitchStarted.Emit(); })
        .Wait(ShadySeconds)
        .Do([this, target] {
            RecycleWorld();
            level(target);
            SetWorld();
        })
        .SetName("Shady");
}

void LevelMgr::RecycleWorld() {
    isDestory = true;
    // An idle pooled object parked outside the pool root (a tip marker waits under the HUD)
    // would be forgotten by the pool's Clear and never handed out again: it goes now.
    for (const auto& [name, idle] : ObjectPool::Instance().poolDic)
        for (const auto& object : idle)
            if (engine::Node* n = object.Get()) n->Destroy();
    ManagerManifest::ClearWorld();
    WorldTornDown.Emit();
    if (engine::Node* pool = ObjectPool::Instance().GetTrans()) {
        std::vector<engine::Handle<engine::Node>> pooled;
        for (const auto& child : pool->Children()) pooled.emplace_back(child.get());
        for (const auto& child : pooled)
            if (engine::Node* n = child.Get()) n->Destroy();
    }
    // Destruction is normally deferred to the end of the frame; until then the old world would
    // still answer lookups and bakes, and its scheduled calls due this frame would run against
    // the new world's managers and keys. So it goes now.
    if (engine::Scene* scene = engine::Scene::Current()) scene->FlushDestroyed();
}

void LevelMgr::SetWorld() {
    ManagerManifest::BuildWorld();
    BakeNavMesh();
    WorldBuilt.Emit();
    ManagerManifest::StartBattle();
    isDestory = false;
    SwitchEnded.Emit();
}

void LevelMgr::BakeNavMesh() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    auto& nav = scene->GetOrAddSystem<engine::NavMeshWorld>();
    nav.settings.cellSize = NavCellSize;
    nav.Bake(*scene);
}
