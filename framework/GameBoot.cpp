#include "framework/GameBoot.h"

#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "hud/KeyboardJoystick.h"

Launch* GameBoot::Install(engine::Scene& scene, engine::KeyValueStore& store) {
    LocalSave::SetStore(&store);
    scene.MakeCurrent();
    scene.CreateNode("KeyboardJoystick")->AddComponent<KeyboardJoystick>();
    return scene.CreateNode("Launch")->AddComponent<Launch>();
}
