#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A box collider: a rectangle on the ground plane that turns with the node's yaw.
class BoxCollider : public Collider {
public:
    /// Full size along the node's local x, y and z, in node units. y is used as the height
    /// band (centred on center.y) only when a prefab gives it and no explicit band.
    glm::vec3 size{1.0f};

    /// Reads the shared collider keys and "size" as [x, z] or [x, y, z].
    void Load(const nlohmann::json& params);

    ColliderShape Shape() const override;
};

}  // namespace engine
