/*
 * Sets the manager list, the progress store and the current scene before creating any node, so
 * components can rely on them from the start; the Launch node comes last.
 */
#include "app/GameBoot.h"

#include "app/GameManifest.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "hud/KeyboardJoystick.h"
#include "hud/SaveNotice.h"

Launch* GameBoot::Install(engine::Scene& scene, engine::KeyValueStore& store) {
    GameManifest::Install();
    LocalSave::SetStore(&store);
    scene.MakeCurrent();
    scene.CreateNode("KeyboardJoystick")->AddComponent<KeyboardJoystick>();
    SaveNotice::Install(scene);
    return scene.CreateNode("Launch")->AddComponent<Launch>();
}
