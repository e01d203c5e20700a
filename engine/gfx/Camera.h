#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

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
    /// On a screen narrower than this width over height the vertical field of view grows so
    /// that the view is as wide as at this shape (a tall phone sees more above and below, not
    /// less beside); 0: the vertical field stays fixed.
    float keepWidthBelowAspect = 9.0f / 16.0f;
    /// A character the camera keeps in sight: meshes standing between the camera and it (its
    /// feet, middle or head) are drawn see-through, at `seeThroughAlpha` of their opacity.
    Handle<Node> keepInSight;
    /// A tree crown is several overlapping spheres: at 0.2 each, three layers still let about
    /// half of the character through.
    float seeThroughAlpha = 0.2f;

    /// Prefab parameters: "fieldOfView", "near", "far", "keepWidthBelowAspect".
    /// The vertical field of view used on a screen of width over height `aspect`, degrees.
    float VerticalFieldOfView(float aspect) const;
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
