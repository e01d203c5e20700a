#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"

namespace engine {
class Node;
class ParticleEffect;
}  // namespace engine

/// A pooled burst effect ("Fx"/"levelUp", "Fx"/"levelUpFX"): plays its particle effects each
/// time it is taken from the pool and goes back to the pool by itself.
class RecycleFx : public engine::Behaviour {
public:
    /// The lifetime last requested, seconds.
    float time = 0.0f;
    /// The node's own effect, then each direct child's, played together.
    std::vector<engine::Handle<engine::ParticleEffect>> particleSystems;

    RecycleFx();
    void Start() override;
    void OnEnable() override;
    /// Returns the effect to the pool after `_time` seconds.
    void OnceDemo(float _time);
    /// Back to the pool now, at scale 1, under the pool root.
    void RecycleDemo();

    /// Takes effect `name` of pool folder "Fx" under `parent` at local zero and returns it to
    /// the pool after `seconds` (an effect without a RecycleFx of its own all the same, by a
    /// wait that dies with it). Null when the asset cannot be loaded (the pool logged it).
    static engine::Node* ShowOnce(const char* name, engine::Node* parent, float seconds);

private:
    void PlayAll();
    bool collected_ = false;
};
