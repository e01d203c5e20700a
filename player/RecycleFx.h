#pragma once
#include <nlohmann/json.hpp>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"

namespace engine {
class ParticleEffect;
}

/// A pooled burst effect ("Fx"/"levelUp", "Fx"/"levelUpFX"): plays its particle effects each
/// time it is taken from the pool and goes back to the pool by itself.
class RecycleFx : public engine::Behaviour {
public:
    /// The lifetime last requested, seconds.
    float time = 0.0f;
    /// The node's own effect, then each direct child's, played together.
    std::vector<engine::Handle<engine::ParticleEffect>> particleSystems;

    RecycleFx();
    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    void Start() override;
    void OnEnable() override;
    /// Returns the effect to the pool after `_time` seconds.
    void OnceDemo(float _time);
    /// Back to the pool now, at scale 1, under the pool root.
    void RecycleDemo();

private:
    void PlayAll();
    bool collected_ = false;
};
