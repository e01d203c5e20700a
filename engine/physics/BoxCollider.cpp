/*
 * Turns a box size from JSON into the half extents that the physics world builds its polygon from.
 * Loading may also derive the height band from the size, while the outline itself uses only x and
 * z.
 */
#include "engine/physics/BoxCollider.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Smallest half size kept for a degenerate box, node units: Box2D needs a polygon with area.
constexpr float kMinHalfExtent = 0.001f;
}  // namespace

void BoxCollider::Load(const nlohmann::json& params) {
    // Must come first: SetHeight below centres the band on center.y, which this call reads.
    Collider::Load(params);
    const auto it = params.is_object() ? params.find("size") : params.end();
    const bool has3 = it != params.end() && it->is_array() && it->size() >= 3;
    if (has3) {
        size = JsonRead::Vec3(params, "size", size);
        // Explicit band keys win over size.y. Without them, size.y 4 at center.y 1 gives a band
        // from -1 to 3.
        if (!HasBandKeys(params)) SetHeight(size.y);
    } else {
        // The second of two values is z, so [2, 3] sets x to 2 and z to 3 and leaves size.y and
        // the band alone.
        const glm::vec2 flat = JsonRead::Vec2(params, "size", glm::vec2(size.x, size.z));
        size.x = flat.x;
        size.z = flat.y;
    }
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    const glm::vec2 half(0.5f * size.x, 0.5f * size.z);
    if (!(half.x >= kMinHalfExtent && half.y >= kMinHalfExtent)) {
        Log::Warningf("BoxCollider: size {} x {} is too small; clamped", size.x, size.z);
    }
    s.halfExtents = glm::vec2(half.x >= kMinHalfExtent ? half.x : kMinHalfExtent,
                              half.y >= kMinHalfExtent ? half.y : kMinHalfExtent);  // NaN too
    return s;
}

CL_REGISTER_COMPONENT(BoxCollider);

}  // namespace engine
