#include "engine/gfx/Camera.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Node.h"

namespace engine {

CL_REGISTER_COMPONENT(Camera);

void Camera::Load(const nlohmann::json& params) {
    fieldOfView = JsonRead::Float(params, "fieldOfView", fieldOfView);
    nearClip = JsonRead::Float(params, "near", nearClip);
    farClip = JsonRead::Float(params, "far", farClip);
    keepWidthBelowAspect = JsonRead::Float(params, "keepWidthBelowAspect", keepWidthBelowAspect);
}

glm::mat4 Camera::ViewMatrix() const {
    const Node* n = GetNode();
    const glm::vec3 eye = n->Position();
    // Left-handed view: looking along +z with +y up puts world +x on the right of the screen,
    // as the game's layout (east at +x, north at +z) expects.
    return glm::lookAtLH(eye, eye + n->Forward(), n->Up());
}

float Camera::VerticalFieldOfView(float aspect) const {
    // Rounding a 9:16 picture to whole pixels leaves it a hair off the shape: not narrower.
    constexpr float kSameShape = 1e-3f;
    if (keepWidthBelowAspect <= 0.0f || aspect <= 0.0f || aspect >= keepWidthBelowAspect - kSameShape)
        return fieldOfView;
    const float halfWidth = std::tan(glm::radians(fieldOfView) * 0.5f) * keepWidthBelowAspect;
    return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(aspect)), aspect > 0 ? aspect : 1.0f,
                                 nearClip, farClip);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, glm::vec2 size) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(size.x / size.y) * view;
    // A point level with the eye has no finite projection; depth -1 makes it read as behind the
    // camera.
    if (std::abs(clip.w) < 1e-6f) return {0, 0, -1};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * size.x, (1.0f - (ndc.y * 0.5f + 0.5f)) * size.y, view.z};
}

void Camera::ScreenRay(glm::vec2 pixel, glm::vec2 size, glm::vec3& origin, glm::vec3& direction) const {
    const glm::mat4 inv = glm::inverse(ViewProjection(size.x / size.y));
    const glm::vec2 ndc(pixel.x / size.x * 2.0f - 1.0f, 1.0f - pixel.y / size.y * 2.0f);
    // Clip depth runs from -1 (near) to 1 (far), so the ray starts on the near plane, not at the
    // eye.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    origin = glm::vec3(a);
    direction = glm::normalize(glm::vec3(b - a));
}

}  // namespace engine
