#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

/// Light of a scene: hemisphere ambient (sky above, ground below) plus one directional sun,
/// the clear colour and the blob shadow strength. The defaults give a bright, clean daylight
/// in which a flat colour lit from above reads close to itself.
struct LightSettings {
    glm::vec3 skyColor{0.92f, 0.95f, 1.0f};      ///< ambient from straight above
    glm::vec3 groundColor{0.62f, 0.58f, 0.56f};  ///< ambient from straight below
    float ambientIntensity = 0.6f;
    glm::vec3 sunDirection{-0.35f, -0.85f, 0.4f};  ///< direction the light travels (world)
    glm::vec3 sunColor{1.0f, 0.97f, 0.92f};
    float sunIntensity = 0.5f;
    glm::vec4 clearColor{0.56f, 0.80f, 0.95f, 1.0f};  ///< sky behind the world
    float shadowOpacity = 0.38f;                      ///< darkness at a blob shadow's centre, 0..1
};

/// Puts LightSettings on a node; the renderer uses the first active one, else the defaults.
/// Prefab parameters: "skyColor", "groundColor", "ambientIntensity", "sunDirection",
/// "sunColor", "sunIntensity", "clearColor", "shadowOpacity".
class SceneLighting : public Behaviour {
public:
    SceneLighting() : Behaviour(RenderRole::Lighting) {}
    LightSettings settings;
    void Load(const nlohmann::json& params);
};

}  // namespace engine
