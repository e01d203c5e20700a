#include "app/GameBoot.h"

#include "app/GameManifest.h"
#include "framework/GameContext.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/ManagerManifest.h"
#include "hud/KeyboardJoystick.h"
#include "hud/SaveNotice.h"

Launch* GameBoot::Install(engine::Scene& scene, engine::KeyValueStore& store) {
    GameManifest::Install();
    // A test fixture that built the game object itself keeps it; else the scene owns the game's,
    // so that every manager outlives the nodes that may still reach it while the scene closes.
    if (!GameContext::Current()) scene.AddSystem(ManagerManifest::Build());
    LocalSave::SetStore(&store);
    scene.MakeCurrent();
    scene.CreateNode("KeyboardJoystick")->AddComponent<KeyboardJoystick>();
    SaveNotice::Install(scene);
    return scene.CreateNode("Launch")->AddComponent<Launch>();
}
