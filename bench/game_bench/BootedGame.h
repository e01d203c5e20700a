/*
 * Boots the game on a save it owns, filled by a function the caller passes in, and steps it at
 * 1/60 s. The constructor runs start-up and the destructor clears the global state again, so
 * instances should follow one another, not overlap.
 */
#pragma once
#include <memory>

#include "app/GameBoot.h"

#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/LocalSave.h"
#include "framework/SingletonRegistry.h"

/// The whole game booted headless on an in-memory save, its first frame (start-up) done.
/// `Prepare` fills the save before the boot.
class BootedGame {
public:
    template <typename Prepare>
    explicit BootedGame(Prepare prepare) {
        engine::Log::SetLevel("warn");
        SingletonRegistry::ResetAllForTests();
        // Filling the save before seeding means random numbers drawn by `prepare` do not shift the
        // game's own sequence.
        prepare(store_);
        engine::Random::Seed(1);
        scene_ = std::make_unique<engine::Scene>();
        scene_->GetOrAddSystem<engine::InputState>();
        scene_->GetOrAddSystem<engine::UiSystem>();
        GameBoot::Install(*scene_, store_);
        scene_->Step(FrameSeconds);
    }
    BootedGame() : BootedGame([](engine::MemoryStore&) {}) {}
    ~BootedGame() {
        scene_.reset();
        SingletonRegistry::ResetAllForTests();
        LocalSave::SetStore(nullptr);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    static constexpr float FrameSeconds = 1.0f / 60.0f;

    engine::Scene& Scene() { return *scene_; }
    void Frame() { scene_->Step(FrameSeconds); }

private:
    // Declared before the scene, so it is built first and destroyed after it.
    engine::MemoryStore store_;
    std::unique_ptr<engine::Scene> scene_;
};
