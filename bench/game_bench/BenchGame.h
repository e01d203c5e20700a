#pragma once
#include <glm/glm.hpp>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"

/// The whole game booted headless on a save prepared by the benchmark, with a joystick to walk
/// the player around; the scene owns the game object. Frames are game logic, physics and navigation, without
/// drawing.
class BenchGame {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    /// Boots on `store` (filled by the caller before) with the game's random numbers seeded.
    explicit BenchGame(engine::MemoryStore& store);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void Frame();
    /// Steers the player in a straight line until it stands within 0.4 of `target` (at most 30 s).
    /// Walks to `target` through the corners of the navmesh path to it (solid belts and
    /// machines stand in straight lines); a straight walk where there is no path.
    bool WalkAlongPath(glm::vec3 target);
    bool WalkTo(glm::vec3 target);
    engine::Scene& Scene() { return *scene_; }

private:
    std::unique_ptr<engine::Scene> scene_;
};
