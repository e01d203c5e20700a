/*
 * Reads an obstacle's shape from scene JSON and turns it into a world-space ground outline with a
 * height span. Load fills fields in the node's local space; Footprint puts them through the node's
 * current transform on each call, so it needs an owning node.
 */
#include "engine/nav/NavObstacle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {
// Sides of the polygon that stands in for a circle; it encloses the circle, so it never lets
// an agent clip the real shape.
constexpr int kCircleSides = 16;
}  // namespace

CL_REGISTER_COMPONENT(NavObstacle);

void NavObstacle::Load(const nlohmann::json& params) {
    const std::string kind = JsonRead::String(params, "shape", "box");
    if (kind == "circle") {
        shape = NavObstacleShape::Circle;
    } else {
        if (kind != "box") Log::Warningf("NavObstacle: unknown shape \"{}\", using a box", kind);
        shape = NavObstacleShape::Box;
    }
    // Each field's current value is the fallback for its key.
    center = JsonRead::Vec3(params, "center", center);
    size = JsonRead::Vec3(params, "size", size);
    radius = JsonRead::Float(params, "radius", radius);
}

void NavObstacle::Footprint(std::vector<glm::vec3>& outline, float& minY, float& maxY) const {
    outline.clear();
    const Node* node = GetNode();
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 bottom = node->TransformPoint({center.x, center.y - half.y, center.z});
    const glm::vec3 top = node->TransformPoint({center.x, center.y + half.y, center.z});
    // A flipped node can put the local top below the bottom, hence the min and max.
    minY = std::min(bottom.y, top.y);
    maxY = std::max(bottom.y, top.y);
    if (shape == NavObstacleShape::Box) {
        const float y = center.y - half.y;
        // Corners follow the perimeter, so neighbouring points form an edge.
        const glm::vec3 local[4] = {{center.x - half.x, y, center.z - half.z},
                                    {center.x - half.x, y, center.z + half.z},
                                    {center.x + half.x, y, center.z + half.z},
                                    {center.x + half.x, y, center.z - half.z}};
        for (const auto& p : local) outline.push_back(node->TransformPoint(p));
        return;
    }
    const glm::vec3 scale = node->LossyScale();
    // The larger horizontal scale wins: radius 0.5 under scale (2, 1, 3) gives 1.5, still a
    // circle.
    const float r = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z));
    const float pi = 3.14159265358979f;
    // Edge midpoints lie cos(pi/16) nearer the centre than corners, so r = 1 needs corners at
    // about 1.02.
    const float enclosing = r / std::cos(pi / kCircleSides);
    for (int i = 0; i < kCircleSides; ++i) {
        const float a = 2.0f * pi * static_cast<float>(i) / kCircleSides;
        outline.push_back({bottom.x + enclosing * std::cos(a), bottom.y, bottom.z + enclosing * std::sin(a)});
    }
}

}  // namespace engine
