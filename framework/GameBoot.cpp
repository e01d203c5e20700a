/*
 * Sets the save store and current scene before adding Launch, whose start-up work depends on them.
 */
#include "framework/GameBoot.h"

#include "framework/Launch.h"
#include "framework/LocalSave.h"

Launch* GameBoot::Install(engine::Scene& scene, engine::KeyValueStore& store) {
    LocalSave::SetStore(&store);
    scene.MakeCurrent();
    return scene.CreateNode("Launch")->AddComponent<Launch>();
}
