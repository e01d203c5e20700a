#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "framework/GameContext.h"

/// Every test starts from a fresh game: the game's manager manifest installed, a new game object
/// of it (every manager at its defaults, none initialised; it outlives the scene), a new current
/// scene, an empty in-memory progress store installed in the game object and
/// an empty log ring. Fixtures build their part of the game with ManagerManifest::InitOnly.
class FreshGame : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs `n` frames of `dt` seconds each.
    void StepFrames(int n, float dt = 1.0f / 60.0f);

    engine::MemoryStore store;
    std::unique_ptr<GameContext> game;
    std::unique_ptr<engine::Scene> scene;
};
