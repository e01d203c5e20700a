/*
 * Boots the game with its store first, then installs the save notice.
 */
#include "app/GameInstaller.h"

#include "framework/GameBoot.h"
#include "hud/SaveNotice.h"

namespace app {

void InstallGame(engine::Scene& scene, engine::KeyValueStore& store) {
    GameBoot::Install(scene, store);
    SaveNotice::Install(scene);
}

}  // namespace app
