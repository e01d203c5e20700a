#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

/// Light of a scene: hemisphere ambient (sky above, ground below) plus one directional sun, a
/// rim on faces seen edge-on, shade at the foot of upright faces, the clear colour and the soft
/// shadows on the ground. The defaults give a bright, clean daylight in which a flat colour lit
/// from above reads close to itself.
struct LightSettings {
    glm::vec3 skyColor{0.92f, 0.95f, 1.0f};      ///< ambient from straight above
    glm::vec3 groundColor{0.62f, 0.58f, 0.56f};  ///< ambient from straight below
    float ambientIntensity = 0.6f;
    glm::vec3 sunDirection{-0.35f, -0.85f, 0.4f};  ///< direction the light travels (world)
    glm::vec3 sunColor{1.0f, 0.97f, 0.92f};
    float sunIntensity = 0.5f;
    glm::vec4 clearColor{0.56f, 0.80f, 0.95f, 1.0f};  ///< sky behind the world
    float shadowOpacity = 0.38f;                      ///< darkness at a blob shadow's centre, 0..1
    /// Share of the caster's height the sun draws its shadow out by, away from the sun (0: a
    /// blob at the foot only).
    float shadowThrow = 0.6f;
    /// Top of the floor slabs, world height: a caster whose foot is lower (standing on the
    /// ground, in a slab) has its shadow on the slab's top.
    float shadowFloor = 0.075f;
    /// Colour that upright faces turn towards as they are seen edge-on: dark for an inked
    /// outline (the default, which stands out on the game's light floors), light for a rim of
    /// light.
    glm::vec3 rimColor{0.16f, 0.10f, 0.08f};
    float rimIntensity = 0.35f;  ///< share of the rim colour a face seen exactly edge-on takes, 0..1
    float contactShade = 0.3f;   ///< darkening of upright faces where they meet the ground, 0..1
    float contactHeight = 0.8f;  ///< height over which that fades, world units
};

/// Puts LightSettings on a node; the renderer uses the first active one, else the defaults.
/// Prefab parameters: "skyColor", "groundColor", "ambientIntensity", "sunDirection",
/// "sunColor", "sunIntensity", "clearColor", "shadowOpacity", "shadowThrow", "shadowFloor", "rimColor",
/// "rimIntensity", "contactShade", "contactHeight".
class SceneLighting : public Behaviour {
public:
    SceneLighting() : Behaviour(RenderRole::Lighting) {}
    LightSettings settings;
    void Load(const nlohmann::json& params);
};

}  // namespace engine
