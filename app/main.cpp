// Entry point placeholder until the command line lands.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

int main() {
    engine::Scene scene;
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);
    engine::Log::Info("frames 60");
    return 0;
}
