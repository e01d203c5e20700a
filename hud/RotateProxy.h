#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

/// Spins its node at a constant rate about its local axes while the node is active.
class RotateProxy : public engine::Behaviour {
public:
    /// Degrees per second about local x, y and z.
    glm::vec3 speed{0.0f};

    /// "speed": [x, y, z].
    void Load(const nlohmann::json& params);
    /// Picks up the node's angles as they stand when it is shown.
    void OnEnable() override;
    void Update() override;

private:
    /// The angles written last. Kept here rather than read back from the node, whose Euler
    /// angles fold at ±90 degrees of pitch and would make a steady spin jump.
    glm::vec3 angles_{0.0f};
};
