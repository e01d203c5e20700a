#include "app/App.h"

int main(int argc, char** argv) {
    // The game's framework is installed here once it exists; until then the scene stays empty.
    app::App::GameInstaller installGame;
    return app::App::Main(argc, argv, installGame);
}
