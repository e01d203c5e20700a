#pragma once
#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "engine/nav/NavMeshWorld.h"

namespace engine {
class Scene;
}

namespace devtools {

/// Steers the player along a navmesh path with joystick deflections: through the path's
/// corners in order, then straight at the target itself (which may lie a little off the mesh,
/// on a pad beside a wall). Shared by the scripts' walkto and the autoplay bot.
class PathWalker {
public:
    /// A walk ends within this distance of its target on the ground plane, world units.
    static constexpr float ArriveDistance = 0.4f;
    /// Each end of a walk may lie this far off the walkable mesh, world units.
    static constexpr float MaxSnap = 1.0f;
    /// A corner counts as passed this close, world units (the goal needs ArriveDistance).
    static constexpr float CornerReach = 0.3f;
    /// The path is looked up again this often while walking, game seconds (the player may be
    /// pushed off it, or the target node may move).
    static constexpr float ReplanSeconds = 0.5f;
    /// Walking speed assumed before the first step is seen (the fastest upgrade), units/s.
    static constexpr float AssumedTopSpeed = 10.4f;

    /// Plans a walk from `from` to `target` over the scene's navmesh. Anything but Found leaves
    /// the walker idle.
    engine::NavMeshWorld::PathResult Start(engine::Scene& scene, glm::vec3 from, glm::vec3 target);
    /// Moves the target (a node that walks on); the path follows at the next replan.
    void Retarget(glm::vec3 target) { target_ = target; }
    /// Whether `player` stands within ArriveDistance of the target.
    bool Arrived(glm::vec3 player) const;
    /// The deflection for the next frame of `frameSeconds` from `player` (each axis -1..1,
    /// screen-up positive): full speed along the path, shortened where one frame would pass
    /// the target. Learns the walking speed from the steps seen.
    glm::vec2 Steer(engine::Scene& scene, glm::vec3 player, float frameSeconds);
    /// The corners still ahead (the last is the snapped goal).
    const std::vector<glm::vec3>& Corners() const { return corners_; }
    glm::vec3 Target() const { return target_; }

    /// The deflection that steers from `from` towards `to` on the ground plane (x, z): full
    /// towards the target, shortened when one frame at `unitsPerSecond` would pass it.
    static glm::vec2 SteerDeflection(glm::vec3 from, glm::vec3 to, float unitsPerSecond, float frameSeconds);
    /// Words for a failed plan, e.g. "is off the navmesh".
    static const char* Describe(engine::NavMeshWorld::PathResult result);

private:
    void Plan(engine::Scene& scene, glm::vec3 from);

    glm::vec3 target_{0.0f};
    std::vector<glm::vec3> corners_;
    size_t nextCorner_ = 0;
    float sinceReplan_ = 0.0f;
    std::optional<glm::vec3> lastPlayer_;
    float lastDeflection_ = 0.0f;  ///< length of the deflection sent last frame (0..1)
    float lastFrameSeconds_ = 0.0f;
    float speedEstimate_ = AssumedTopSpeed;
};

}  // namespace devtools
