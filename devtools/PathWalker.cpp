#include "devtools/PathWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace devtools {
namespace {

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

}  // namespace

glm::vec2 PathWalker::SteerDeflection(glm::vec3 from, glm::vec3 to, float unitsPerSecond,
                                      float frameSeconds) {
    const glm::vec2 d(to.x - from.x, to.z - from.z);
    const float distance = glm::length(d);
    if (distance < 1e-6f) return glm::vec2(0.0f);
    const float fullStep = unitsPerSecond * frameSeconds;
    const float share = fullStep > 0.0f ? std::min(1.0f, distance / fullStep) : 1.0f;
    return d / distance * share;
}

const char* PathWalker::Describe(engine::NavMeshWorld::PathResult result) {
    using R = engine::NavMeshWorld::PathResult;
    switch (result) {
        case R::Found:
            return "has a path";
        case R::NoMesh:
            return "cannot be walked to: no navmesh is baked";
        case R::StartOffMesh:
            return "cannot be walked to: the player stands off the navmesh";
        case R::GoalOffMesh:
            return "is off the navmesh";
        case R::Unreachable:
            return "cannot be reached over the navmesh";
    }
    return "cannot be walked to";
}

engine::NavMeshWorld::PathResult PathWalker::Start(engine::Scene& scene, glm::vec3 from, glm::vec3 target) {
    target_ = target;
    corners_.clear();
    nextCorner_ = 0;
    sinceReplan_ = 0.0f;
    lastPlayer_.reset();
    lastDeflection_ = 0.0f;
    const auto result =
        scene.GetOrAddSystem<engine::NavMeshWorld>().FindPath(from, target, MaxSnap, corners_);
    if (result != engine::NavMeshWorld::PathResult::Found) corners_.clear();
    return result;
}

void PathWalker::Plan(engine::Scene& scene, glm::vec3 from) {
    std::vector<glm::vec3> fresh;
    // A replan that fails (pushed off the mesh for a moment) keeps the old corners.
    if (scene.GetOrAddSystem<engine::NavMeshWorld>().FindPath(from, target_, MaxSnap, fresh) ==
        engine::NavMeshWorld::PathResult::Found) {
        corners_ = std::move(fresh);
        nextCorner_ = 0;
    }
}

bool PathWalker::Arrived(glm::vec3 player) const {
    return GroundDistance(player, target_) <= ArriveDistance;
}

glm::vec2 PathWalker::Steer(engine::Scene& scene, glm::vec3 player, float frameSeconds) {
    sinceReplan_ += frameSeconds;
    if (sinceReplan_ >= ReplanSeconds) {
        sinceReplan_ = 0.0f;
        Plan(scene, player);
    }
    // Corners before the last lead round walls; the last is the goal on the mesh, after which
    // the walk heads for the target itself.
    while (nextCorner_ + 1 < corners_.size() && GroundDistance(player, corners_[nextCorner_]) <= CornerReach)
        ++nextCorner_;
    const bool onLastLeg = nextCorner_ + 1 >= corners_.size();
    const glm::vec3 aim = onLastLeg ? target_ : corners_[nextCorner_];

    // Learn the walking speed from the last step, so that a slow player is not slowed further
    // and a fast one does not overshoot near the target.
    if (lastPlayer_ && lastDeflection_ > 0.05f && lastFrameSeconds_ > 0.0f) {
        const float moved = GroundDistance(*lastPlayer_, player);
        if (moved > 1e-4f)
            speedEstimate_ = std::clamp(moved / (lastDeflection_ * lastFrameSeconds_), 0.5f, 100.0f);
    }
    // Corners are passed at full speed; only the target itself is approached gently.
    const glm::vec2 deflection = onLastLeg ? SteerDeflection(player, aim, speedEstimate_, frameSeconds)
                                           : SteerDeflection(player, aim, 0.0f, frameSeconds);
    lastPlayer_ = player;
    lastDeflection_ = glm::length(deflection);
    lastFrameSeconds_ = frameSeconds;
    return deflection;
}

}  // namespace devtools
