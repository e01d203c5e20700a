/*
 * Loads a floor rectangle from JSON and gives its four top corners in world space, each put
 * through the node's transform.
 */
#include "engine/nav/NavSurface.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Node.h"

namespace engine {

CL_REGISTER_COMPONENT(NavSurface);

void NavSurface::Load(const nlohmann::json& params) {
    center = JsonRead::Vec3(params, "center", center);
    size = JsonRead::Vec3(params, "size", size);
}

// Requires an attached node. With the default size and center, half is (5, 0, 5) and the local
// corners run (-5, -5), (-5, 5), (5, 5), (5, -5) in x and z.
std::array<glm::vec3, 4> NavSurface::WorldCorners() const {
    const glm::vec3 half = size * 0.5f;
    const float top = center.y + half.y;
    const Node* node = GetNode();
    return {node->TransformPoint({center.x - half.x, top, center.z - half.z}),
            node->TransformPoint({center.x - half.x, top, center.z + half.z}),
            node->TransformPoint({center.x + half.x, top, center.z + half.z}),
            node->TransformPoint({center.x + half.x, top, center.z - half.z})};
}

}  // namespace engine
