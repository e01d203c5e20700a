#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

/// Footprint shapes of a navmesh obstacle.
enum class NavObstacleShape { Box, Circle };

/// A solid footprint that the navmesh bake cuts out of the walkable floor (agents keep their
/// radius away from it). Given in the node's local space; only active, enabled obstacles count.
class NavObstacle : public Behaviour {
public:
    NavObstacleShape shape = NavObstacleShape::Box;
    /// Centre in the node's local space, metres.
    glm::vec3 center{0.0f};
    /// Box extent along local x, y and z, metres; for a circle only y (the height) is used.
    glm::vec3 size{1.0f, 2.0f, 1.0f};
    /// Circle radius in the node's local units (scaled by the larger of the x and z scales).
    float radius = 0.5f;

    /// Reads "shape" ("box" or "circle"), "center", "size" and "radius"; an unknown shape logs
    /// a warning and gives a box.
    void Load(const nlohmann::json& params);
    /// The footprint as a convex outline in world space (x, z used; the circle is a polygon
    /// that encloses it) and the world heights the solid spans.
    void Footprint(std::vector<glm::vec3>& outline, float& minY, float& maxY) const;
};

}  // namespace engine
