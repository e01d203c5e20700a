#include "app/GameManifest.h"

#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "framework/BattleMgr.h"
#include "framework/EventMgr.h"
#include "framework/GameStateMgr.h"
#include "framework/GradeMgr.h"
#include "framework/LevelMgr.h"
#include "framework/LocalAssetMgr.h"
#include "framework/ManagerManifest.h"
#include "framework/ObjectPool.h"
#include "framework/RefDataMgr.h"
#include "framework/ScoreMgr.h"
#include "framework/Send.h"
#include "framework/SettingsMgr.h"
#include "framework/ShopMgr.h"
#include "framework/SignMgr.h"
#include "framework/TaskMgr.h"
#include "framework/TimeMgr.h"
#include "framework/WindowMgr.h"
#include "garden/GardenMgr.h"
#include "hud/BattleWindow.h"
#include "hud/GuideSteps.h"
#include "market/CustomerMgr.h"
#include "market/MarketMgr.h"
#include "player/ArrowMgr.h"
#include "player/CameraMgr.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"
#include "sdkbundle/AdNetwork.h"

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

// Start-up order; the game object makes the managers in this order and destroys them in
// reverse. The world switch clears the PerWorld entries in reverse and builds them in
// this order again. Of the managers that start up, ObjectPool must come first (every spawn uses
// its root) and LevelMgr second (every later key and asset name ends with its world number).
constexpr ManagerEntry kManagers[] = {
    // Services with no start-up of their own: the bus, the assets and tables, the clocks, the
    // windows and the ad network. Made first, they go last, after everyone who still calls them.
    {.name = "Send", .type = Send::Type},
    {.name = "EventMgr", .type = EventMgr::Type},
    {.name = "LocalAssetMgr", .type = LocalAssetMgr::Type},
    {.name = "RefDataMgr", .type = RefDataMgr::Type},
    {.name = "TimeMgr", .type = TimeMgr::Type},
    {.name = "GameStateMgr", .type = GameStateMgr::Type},
    {.name = "WindowMgr", .type = WindowMgr::Type},
    {.name = "AdNetwork", .type = AdNetwork::Type},
    {.name = "ObjectPool",
     .life = Once,
     .type = ObjectPool::Type,
     .Init = Call<&ObjectPool::Init>,
     .Clear = Call<&ObjectPool::Clear>},
    {.name = "LevelMgr", .life = Once, .type = LevelMgr::Type, .Init = Call<&LevelMgr::Init>},
    {.name = "BattleMgr",
     .life = PerWorld,
     .type = BattleMgr::Type,
     .Init = Call<&BattleMgr::Init>,
     .Clear = Call<&BattleMgr::Clear>},
    {.name = "PlayerMgr",
     .life = PerWorld,
     .type = PlayerMgr::Type,
     .Init = Call<&PlayerMgr::Init>,
     .Clear = Call<&PlayerMgr::Clear>,
     .OnUpdate = Call<&PlayerMgr::OnUpdate>,
     .StartBattle = Call<&PlayerMgr::StartBattle>},
    {.name = "CameraMgr",
     .life = PerWorld,
     .type = CameraMgr::Type,
     .Init = Call<&CameraMgr::Init>,
     .Clear = Call<&CameraMgr::Clear>,
     .OnLateUpdate = Call<&CameraMgr::OnLateUpdate>},
    {.name = "GardenMgr",
     .life = PerWorld,
     .type = GardenMgr::Type,
     .Init = Call<&GardenMgr::Init>,
     .Clear = Call<&GardenMgr::Clear>},
    {.name = "ConveyorMgr",
     .life = PerWorld,
     .type = ConveyorMgr::Type,
     .Init = Call<&ConveyorMgr::Init>,
     .Clear = Call<&ConveyorMgr::Clear>},
    {.name = "FactoryMgr",
     .life = PerWorld,
     .type = FactoryMgr::Type,
     .Init = Call<&FactoryMgr::Init>,
     .Clear = Call<&FactoryMgr::Clear>},
    {.name = "MarketMgr",
     .life = PerWorld,
     .type = MarketMgr::Type,
     .Init = Call<&MarketMgr::Init>,
     .Clear = Call<&MarketMgr::Clear>},
    {.name = "CustomerMgr",
     .life = PerWorld,
     .type = CustomerMgr::Type,
     .Init = Call<&CustomerMgr::Init>,
     .Clear = Call<&CustomerMgr::Clear>,
     .OnLateUpdate = Call<&CustomerMgr::OnUpdate>},
    {.name = "ArrowMgr",
     .life = PerWorld,
     .type = ArrowMgr::Type,
     .Init = Call<&ArrowMgr::Init>,
     .Clear = Call<&ArrowMgr::Clear>},
    {.name = "GradeMgr", .life = Once, .type = GradeMgr::Type, .Init = Call<&GradeMgr::Init>},
    // The gold is per world but kept by a manager built once: a new world reloads it first.
    {.name = "CurrencyMgr",
     .life = Once,
     .type = CurrencyMgr::Type,
     .Init = Call<&CurrencyMgr::Init>,
     .Reload = Call<&CurrencyMgr::Clear>},
    {.name = "ScoreMgr", .life = Once, .type = ScoreMgr::Type, .Init = Call<&ScoreMgr::Init>},
    {.name = "ShopMgr", .life = Once, .type = ShopMgr::Type, .Init = Call<&ShopMgr::Init>},
    {.name = "TaskMgr", .life = Once, .type = TaskMgr::Type, .Init = Call<&TaskMgr::Init>},
    {.name = "SignMgr", .life = Once, .type = SignMgr::Type, .Init = Call<&SignMgr::Init>},
    {.name = "SettingsMgr", .life = Once, .type = SettingsMgr::Type, .Init = Call<&SettingsMgr::Init>},
    {.name = "BattleWindow", .life = Once, .OnLateUpdate = HudOnUpdate},
};

}  // namespace

std::span<const ManagerEntry> GameManifest::Managers() {
    return kManagers;
}

void GameManifest::Install() {
    ManagerManifest::Install(kManagers, GuideSteps::Install);
}
