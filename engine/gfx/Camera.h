#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

/// Perspective camera on its node: the node's +z is the view direction, +y up, +x to the
/// right of the screen (a left-handed view).
/// The renderer draws from the first active camera; the math needs no graphics context.
class Camera : public Behaviour {
public:
    Camera() : Behaviour(RenderRole::Camera) {}
    float fieldOfView = 45.0f;  ///< vertical, degrees
    float nearClip = 0.3f;      ///< world units
    float farClip = 300.0f;     ///< world units

    /// Prefab parameters: "fieldOfView", "near", "far".
    void Load(const nlohmann::json& params);
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    /// World point to screen pixels (top-left origin) for a viewport of `size` pixels;
    /// z of the result is the view depth (negative: behind the camera).
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 size) const;
    /// The ray from the camera through a screen pixel, as origin and unit direction.
    void ScreenRay(glm::vec2 pixel, glm::vec2 size, glm::vec3& origin, glm::vec3& direction) const;
};

}  // namespace engine
