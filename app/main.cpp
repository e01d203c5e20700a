#include "app/App.h"
#include "app/GameInstaller.h"

int main(int argc, char** argv) {
    return app::App::Main(argc, argv, app::InstallGame);
}
