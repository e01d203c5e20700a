/*
 * Builds the game object before the scene and the store's installation, and tears down the scene
 * first, so the game is still there while the scene is being destroyed.
 */
#include "support/FreshGame.h"

#include "app/GameManifest.h"
#include "engine/core/Log.h"
#include "framework/LocalSave.h"
#include "framework/ManagerManifest.h"

void FreshGame::SetUp() {
    GameManifest::Install();
    game = ManagerManifest::Build();
    scene = std::make_unique<engine::Scene>();
    scene->MakeCurrent();
    LocalSave::SetStore(&store);
    engine::Log::Ring().Clear();
}

void FreshGame::TearDown() {
    scene.reset();
    game.reset();  // with the store it held
}

void FreshGame::StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) scene->Step(dt);
}
