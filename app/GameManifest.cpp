#include "app/GameManifest.h"

#include "app/GuideSteps.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "framework/BattleMgr.h"
#include "framework/GradeMgr.h"
#include "framework/LevelMgr.h"
#include "framework/ManagerManifest.h"
#include "framework/ObjectPool.h"
#include "framework/ScoreMgr.h"
#include "framework/SettingsMgr.h"
#include "framework/ShopMgr.h"
#include "framework/SignMgr.h"
#include "framework/TaskMgr.h"
#include "garden/GardenMgr.h"
#include "hud/BattleWindow.h"
#include "market/CustomerMgr.h"
#include "market/MarketMgr.h"
#include "player/ArrowMgr.h"
#include "player/CameraMgr.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"

namespace {

/// Calls `Method` on its class's single instance: `Call<&GardenMgr::Init>`.
template <typename M>
struct ClassOf;
template <typename C, typename R>
struct ClassOf<R (C::*)()> {
    using type = C;
};
template <auto Method>
void Call() {
    (ClassOf<decltype(Method)>::type::Instance().*Method)();
}

/// The HUD's after-frame step; the HUD opens with the battle state, after the managers.
void HudOnUpdate() {
    if (BattleWindow* hud = BattleWindow::Instance()) hud->OnUpdate();
}

using enum ManagerLife;

// Start-up order; the world switch clears the PerWorld entries in reverse and builds them in
// this order again. ObjectPool must come first (every spawn uses its root) and LevelMgr second
// (every later key and asset name ends with its world number).
constexpr ManagerEntry kManagers[] = {
    {.name = "ObjectPool", .life = Once, .Init = Call<&ObjectPool::Init>, .Clear = Call<&ObjectPool::Clear>},
    {.name = "LevelMgr", .life = Once, .Init = Call<&LevelMgr::Init>},
    {.name = "BattleMgr", .life = PerWorld, .Init = Call<&BattleMgr::Init>, .Clear = Call<&BattleMgr::Clear>},
    {.name = "PlayerMgr",
     .life = PerWorld,
     .Init = Call<&PlayerMgr::Init>,
     .Clear = Call<&PlayerMgr::Clear>,
     .OnUpdate = Call<&PlayerMgr::OnUpdate>,
     .StartBattle = Call<&PlayerMgr::StartBattle>},
    {.name = "CameraMgr",
     .life = PerWorld,
     .Init = Call<&CameraMgr::Init>,
     .Clear = Call<&CameraMgr::Clear>,
     .OnLateUpdate = Call<&CameraMgr::OnLateUpdate>},
    {.name = "GardenMgr", .life = PerWorld, .Init = Call<&GardenMgr::Init>, .Clear = Call<&GardenMgr::Clear>},
    {.name = "ConveyorMgr",
     .life = PerWorld,
     .Init = Call<&ConveyorMgr::Init>,
     .Clear = Call<&ConveyorMgr::Clear>},
    {.name = "FactoryMgr",
     .life = PerWorld,
     .Init = Call<&FactoryMgr::Init>,
     .Clear = Call<&FactoryMgr::Clear>},
    {.name = "MarketMgr", .life = PerWorld, .Init = Call<&MarketMgr::Init>, .Clear = Call<&MarketMgr::Clear>},
    {.name = "CustomerMgr",
     .life = PerWorld,
     .Init = Call<&CustomerMgr::Init>,
     .Clear = Call<&CustomerMgr::Clear>,
     .OnLateUpdate = Call<&CustomerMgr::OnUpdate>},
    {.name = "ArrowMgr", .life = PerWorld, .Init = Call<&ArrowMgr::Init>, .Clear = Call<&ArrowMgr::Clear>},
    {.name = "GradeMgr", .life = Once, .Init = Call<&GradeMgr::Init>},
    // The gold is per world but kept by a manager built once: a new world reloads it first.
    {.name = "CurrencyMgr",
     .life = Once,
     .Init = Call<&CurrencyMgr::Init>,
     .Reload = Call<&CurrencyMgr::Clear>},
    {.name = "ScoreMgr", .life = Once, .Init = Call<&ScoreMgr::Init>},
    {.name = "ShopMgr", .life = Once, .Init = Call<&ShopMgr::Init>},
    {.name = "TaskMgr", .life = Once, .Init = Call<&TaskMgr::Init>},
    {.name = "SignMgr", .life = Once, .Init = Call<&SignMgr::Init>},
    {.name = "SettingsMgr", .life = Once, .Init = Call<&SettingsMgr::Init>},
    {.name = "BattleWindow", .life = Once, .OnLateUpdate = HudOnUpdate},
};

}  // namespace

std::span<const ManagerEntry> GameManifest::Managers() {
    return kManagers;
}

void GameManifest::Install() {
    ManagerManifest::Install(kManagers);
    GuideSteps::Install();
}
