#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>

#include "engine/core/Behaviour.h"

namespace engine {

/// A walkable floor area for the navmesh bake: the top face of a box given in the node's local
/// space, placed in the world by the node's transform. Only active, enabled surfaces are baked.
class NavSurface : public Behaviour {
public:
    /// Box centre in the node's local space, metres.
    glm::vec3 center{0.0f};
    /// Box extent along local x, y and z, metres; agents walk on the top face (centre.y + y / 2).
    glm::vec3 size{10.0f, 0.0f, 10.0f};

    /// Reads "center" and "size" ([x, y, z]); missing values keep the defaults.
    void Load(const nlohmann::json& params);
    /// World positions of the top face's corners, in order around the face.
    std::array<glm::vec3, 4> WorldCorners() const;
};

}  // namespace engine
