/*
 * Fills a scene's light settings from prefab parameters, passing each current value as the
 * fallback and then limiting some of the numbers to a usable range.
 */
#include "engine/gfx/SceneLighting.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"

namespace engine {

CL_REGISTER_COMPONENT(SceneLighting);

void SceneLighting::Load(const nlohmann::json& params) {
    LightSettings& s = settings;
    // Colours are read with four components, so the three-component ones are widened with alpha 1
    // and narrowed again afterwards.
    s.skyColor = glm::vec3(JsonRead::Color(params, "skyColor", glm::vec4(s.skyColor, 1.0f)));
    s.groundColor = glm::vec3(JsonRead::Color(params, "groundColor", glm::vec4(s.groundColor, 1.0f)));
    s.ambientIntensity = JsonRead::Float(params, "ambientIntensity", s.ambientIntensity);
    const glm::vec3 dir = JsonRead::Vec3(params, "sunDirection", s.sunDirection);
    // A vector shorter than about 0.0001 has no usable direction, so the previous one stays. The
    // accepted vector is stored without being normalised.
    if (glm::dot(dir, dir) > 1e-8f) s.sunDirection = dir;
    s.sunColor = glm::vec3(JsonRead::Color(params, "sunColor", glm::vec4(s.sunColor, 1.0f)));
    s.sunIntensity = JsonRead::Float(params, "sunIntensity", s.sunIntensity);
    s.clearColor = JsonRead::Color(params, "clearColor", s.clearColor);
    s.shadowOpacity = glm::clamp(JsonRead::Float(params, "shadowOpacity", s.shadowOpacity), 0.0f, 1.0f);
    s.shadowThrow = std::max(JsonRead::Float(params, "shadowThrow", s.shadowThrow), 0.0f);
    s.shadowFloor = JsonRead::Float(params, "shadowFloor", s.shadowFloor);
    s.rimColor = glm::vec3(JsonRead::Color(params, "rimColor", glm::vec4(s.rimColor, 1.0f)));
    s.rimIntensity = glm::clamp(JsonRead::Float(params, "rimIntensity", s.rimIntensity), 0.0f, 1.0f);
    s.contactShade = glm::clamp(JsonRead::Float(params, "contactShade", s.contactShade), 0.0f, 1.0f);
    // The fade height stays above zero: a parameter of 0 or -2 becomes 0.01.
    s.contactHeight = std::max(JsonRead::Float(params, "contactHeight", s.contactHeight), 0.01f);
}

}  // namespace engine
