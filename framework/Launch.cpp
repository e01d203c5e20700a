#include "framework/Launch.h"

#include <locale>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/CoDelegator.h"
#include "framework/FrameworkVersion.h"
#include "framework/GameStateMgr.h"
#include "framework/LevelMgr.h"
#include "framework/ManagerManifest.h"
#include "framework/RefDataMgr.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"

void Launch::Awake() {
    // No duplicate check here: the start-up node is placed once by the game's boot.
    engine::Log::Info(" Launch Awake Begin......");
    std::string version = " ZendelFrameWork Version:";
    version += kFrameworkVersion;
    engine::Log::Info(version);
    // Numbers are formatted and parsed the "en-US" way everywhere: the classic locale's digits.
    // Screen sleep and vertical sync are the platform's settings (the app sets them).
    std::locale::global(std::locale::classic());
    Util::AddMissingComponent<CoDelegator>(GetNode());
    Util::AddMissingComponent<SoundMgr>(GetNode());
    if (engine::Scene* scene = GetScene()) {
        updateHook_ = scene->AddFrameHook(engine::FramePhase::AfterUpdate, [this] { OnUpdate(); });
        lateHook_ = scene->AddFrameHook(engine::FramePhase::AfterLate, [this] { OnLateUpdate(); });
    }
}

void Launch::Start() {
    InitClient();
}

void Launch::OnDestroy() {
    if (engine::Scene* scene = GetScene()) {
        scene->RemoveFrameHook(updateHook_);
        scene->RemoveFrameHook(lateHook_);
    }
}

void Launch::InitClient() {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    RefDataMgr::Instance().InitBasic();
    InitLogic();
}

void Launch::InitLogic() {
    // The order is the manifest's: the pool root first, then the world number every later key
    // and asset name ends with, then the managers that build the world.
    if (ManagerManifest::Entries().empty()) engine::Log::Error("Launch: no manager manifest installed");
    ManagerManifest::InitAll();
    LevelMgr::BakeNavMesh();
    GameStateMgr::Instance().SwitchState(GameState::Battle);
}

void Launch::OnUpdate() {
    if (LevelMgr::Instance().isDestory) return;
    ManagerManifest::OnUpdate();
}

void Launch::OnLateUpdate() {
    if (LevelMgr::Instance().isDestory) return;
    ManagerManifest::OnLateUpdate();
}
