#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A circle collider on the ground plane (an upright cylinder within its height band).
class CircleCollider : public Collider {
public:
    float radius = 0.5f;  ///< node units, scaled by the larger of the node's x and z world scale

    /// Reads the shared collider keys and "radius".
    void Load(const nlohmann::json& params);

    ColliderShape Shape() const override;
};

}  // namespace engine
