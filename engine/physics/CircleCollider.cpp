/*
 * Supplies the circle outline for the shared collider code, with its radius read from JSON and
 * kept at or above a small minimum.
 */
#include "engine/physics/CircleCollider.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr float kMinRadius = 0.001f;  ///< node units; a zero circle would never touch anything
}  // namespace

void CircleCollider::Load(const nlohmann::json& params) {
    Collider::Load(params);
    radius = JsonRead::Float(params, "radius", radius);
}

ColliderShape CircleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    if (!(radius >= kMinRadius)) Log::Warningf("CircleCollider: radius {} is too small; clamped", radius);
    s.radius = radius >= kMinRadius ? radius : kMinRadius;  // NaN too
    return s;
}

CL_REGISTER_COMPONENT(CircleCollider);

}  // namespace engine
