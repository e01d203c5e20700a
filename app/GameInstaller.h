#pragma once

namespace engine {
class KeyValueStore;
class Scene;
}  // namespace engine

namespace app {

/// Puts the whole game into `scene` with `store` as its progress: the game's boot and the HUD's
/// save notice. The one installer of the program and of test programs built around it.
void InstallGame(engine::Scene& scene, engine::KeyValueStore& store);

}  // namespace app
