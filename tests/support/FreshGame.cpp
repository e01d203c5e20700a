/*
 * Resets the singletons around each test and points LocalSave at the fixture's own store,
 * detaching it before that store is destroyed.
 */
#include "support/FreshGame.h"

#include "app/GameManifest.h"
#include "engine/core/Log.h"
#include "framework/LocalSave.h"
#include "framework/SingletonRegistry.h"

void FreshGame::SetUp() {
    SingletonRegistry::ResetAllForTests();
    GameManifest::Install();
    scene = std::make_unique<engine::Scene>();
    scene->MakeCurrent();
    LocalSave::SetStore(&store);
    engine::Log::Ring().Clear();
}

void FreshGame::TearDown() {
    // The scene goes while the manager instances still exist.
    scene.reset();
    SingletonRegistry::ResetAllForTests();
    LocalSave::SetStore(nullptr);
}

void FreshGame::StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) scene->Step(dt);
}
