#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

/// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};  ///< world units per second
    float size = 0.1f;         ///< edge length of the drawn quad or cube, world units
    glm::vec4 color{1.0f};     ///< linear RGBA in 0..1
    float age = 0.0f;          ///< seconds since emission
    float lifetime = 1.0f;     ///< seconds it lives
};

/// A CPU particle emitter on its node: a burst when a cycle starts and/or a steady rate during
/// it, particles leaving the node inside a cone around a local direction, falling with gravity,
/// sized and coloured along their life by two or three evenly spaced keys. Effects on
/// descendants play and stop together with this one. The renderer draws `Particles()`.
class ParticleEffect : public Behaviour {
public:
    ParticleEffect() : Behaviour(RenderRole::Particles) {}
    float duration = 1.0f;                  ///< seconds of one emission cycle
    bool loop = false;                      ///< start a new cycle (with its burst) when one ends
    bool playOnEnable = false;              ///< plays whenever the node becomes active
    int burst = 0;                          ///< particles emitted at the start of each cycle
    float rate = 0.0f;                      ///< particles per second during a cycle
    glm::vec2 lifetime{1.0f, 1.0f};         ///< min and max seconds a particle lives
    glm::vec2 startSpeed{1.0f, 1.0f};       ///< min and max world units per second
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  ///< emission axis in the node's local space
    float coneAngle = 25.0f;                ///< half-angle around the axis, degrees
    glm::vec3 gravity{0.0f, 0.0f, 0.0f};    ///< world acceleration, units per second squared
    std::vector<float> sizeOverLife{0.1f};  ///< 1 to 3 keys spread evenly over the life
    std::vector<glm::vec4> colorOverLife{glm::vec4(1.0f)};  ///< 1 to 3 keys likewise
    int maxParticles = 500;                                 ///< emission beyond this is dropped

    /// Prefab parameters: "duration", "loop", "playOnEnable", "burst", "rate", "lifetime" and
    /// "startSpeed" (a number or [min, max]), "direction", "coneAngle", "gravity", "size" (a
    /// number or up to three keys), "color" (a colour or up to three), "maxParticles", "seed".
    void Load(const nlohmann::json& params);

    /// Starts emitting, with the effects on descendants; nothing happens while already playing.
    void Play();
    /// Stops emitting, with the effects on descendants; live particles fade out their life
    /// unless `clear` removes them at once.
    void Stop(bool clear = false);
    /// From Play until Stop, or until a non-looping effect has emitted its cycle and its last
    /// particle has died.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Restarts the random stream, for repeatable effects.
    void SetSeed(uint64_t seed);

    /// Ages, moves and emits by `deltaTime` seconds (called by the AnimationSystem).
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    void PlaySelf();
    void StopSelf(bool clear);
    void Emit(int count);
    float NextUnit();  ///< uniform in [0, 1)
    float Between(glm::vec2 range) { return range.x + (range.y - range.x) * NextUnit(); }

    std::vector<Particle> particles_;
    uint64_t rngState_ = 0;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;  ///< fraction of a particle owed by the steady rate
    int systemSlot_ = -1;
};

}  // namespace engine
