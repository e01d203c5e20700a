#include "engine/gfx/SceneLighting.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"

namespace engine {

CL_REGISTER_COMPONENT(SceneLighting);

void SceneLighting::Load(const nlohmann::json& params) {
    LightSettings& s = settings;
    s.skyColor = glm::vec3(JsonRead::Color(params, "skyColor", glm::vec4(s.skyColor, 1.0f)));
    s.groundColor = glm::vec3(JsonRead::Color(params, "groundColor", glm::vec4(s.groundColor, 1.0f)));
    s.ambientIntensity = JsonRead::Float(params, "ambientIntensity", s.ambientIntensity);
    const glm::vec3 dir = JsonRead::Vec3(params, "sunDirection", s.sunDirection);
    if (glm::dot(dir, dir) > 1e-8f) s.sunDirection = dir;
    s.sunColor = glm::vec3(JsonRead::Color(params, "sunColor", glm::vec4(s.sunColor, 1.0f)));
    s.sunIntensity = JsonRead::Float(params, "sunIntensity", s.sunIntensity);
    s.clearColor = JsonRead::Color(params, "clearColor", s.clearColor);
    s.shadowOpacity = glm::clamp(JsonRead::Float(params, "shadowOpacity", s.shadowOpacity), 0.0f, 1.0f);
}

}  // namespace engine
