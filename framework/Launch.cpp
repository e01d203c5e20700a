#include "framework/Launch.h"

#include <locale>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "framework/BattleMgr.h"
#include "framework/CoDelegator.h"
#include "framework/FrameworkVersion.h"
#include "framework/GameStateMgr.h"
#include "framework/GradeMgr.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"
#include "framework/RefDataMgr.h"
#include "framework/ScoreMgr.h"
#include "framework/SettingsMgr.h"
#include "framework/ShopMgr.h"
#include "framework/SignMgr.h"
#include "framework/SoundMgr.h"
#include "framework/TaskMgr.h"
#include "framework/Util.h"
#include "garden/GardenMgr.h"
#include "market/CustomerMgr.h"
#include "market/MarketMgr.h"
#include "player/ArrowMgr.h"
#include "player/CameraMgr.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"

void Launch::Awake() {
    // No duplicate check here: the start-up node is placed once by the game's boot.
    engine::Log::Info(" Launch Awake Begin......");
    engine::Log::Info(std::string(" ZendelFrameWork Version:") + kFrameworkVersion);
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
    ObjectPool::Instance().Init();
    LevelMgr::Instance().Init();
    BattleMgr::Instance().Init();
    PlayerMgr::Instance().Init();
    CameraMgr::Instance().Init();
    GardenMgr::Instance().Init();
    ConveyorMgr::Instance().Init();
    FactoryMgr::Instance().Init();
    MarketMgr::Instance().Init();
    CustomerMgr::Instance().Init();
    ArrowMgr::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    ShopMgr::Instance().Init();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    GameStateMgr::Instance().SwitchState(GameState::Battle);
}

void Launch::OnUpdate() {
    if (LevelMgr::Instance().isDestory) return;
    PlayerMgr::Instance().OnUpdate();
}

void Launch::OnLateUpdate() {
    if (LevelMgr::Instance().isDestory) return;
    CameraMgr::Instance().OnLateUpdate();
    CustomerMgr::Instance().OnUpdate();
    // The HUD's per-frame update joins here once the HUD window exists.
}
