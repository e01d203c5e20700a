#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

/// A Catmull-Rom curve through control points given in its node's local space. Distances are
/// arc lengths in world units (a table over the world-space curve, rebuilt when the node
/// moves), so equal steps of distance are equal steps along the curve.
class Spline : public Behaviour {
public:
    /// Prefab parameters: "points", an array of local [x, y, z] control points.
    void Load(const nlohmann::json& params);

    /// Replaces the control points (node-local).
    void SetPoints(std::vector<glm::vec3> localPoints);
    const std::vector<glm::vec3>& Points() const { return points_; }

    /// Arc length of the whole curve, world units; 0 with fewer than two points.
    float Length() const;
    /// World position at `distance` along the curve, clamped to [0, Length()]. With no points
    /// it is the node's position.
    glm::vec3 Evaluate(float distance) const;
    /// Unit world direction of travel at `distance` (+z of the node when undefined).
    glm::vec3 Tangent(float distance) const;
    /// World rotation whose +z follows the curve at `distance`, +y kept up.
    glm::quat RotationAt(float distance) const;

private:
    void Refresh() const;
    glm::vec3 PointAtParam(float u) const;  ///< u in [0, segments]
    float ParamAtDistance(float distance) const;

    std::vector<glm::vec3> points_;
    mutable std::vector<glm::vec3> world_;      ///< points_ in world space
    mutable std::vector<float> tableDistance_;  ///< arc length at each sample, ascending
    mutable std::vector<float> tableParam_;     ///< curve parameter of each sample
    mutable uint64_t builtVersion_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace engine
