/*
 * Starts the app with a callback that installs the game into the scene and store it is given.
 */
#include "app/App.h"
#include "app/GameBoot.h"

int main(int argc, char** argv) {
    return app::App::Main(argc, argv, [](engine::Scene& scene, engine::KeyValueStore& store) {
        GameBoot::Install(scene, store);
    });
}
