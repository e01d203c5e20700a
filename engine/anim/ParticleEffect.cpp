/*
 * Simulates particles on the CPU for one node and starts or stops the effects below it along with
 * it. Enabling adds the effect to the scene's AnimationSystem, and each Simulate call ages the
 * live particles before emitting new ones; disabling clears them and removes it. playing_ lasts
 * until the final particle dies, while emitting_ covers only the time in which new ones can
 * appear. Bursts and the steady rate both go through Emit, which enforces maxParticles.
 */
#include "engine/anim/ParticleEffect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace engine {

CL_REGISTER_COMPONENT(ParticleEffect);

namespace {

glm::vec2 ReadRange(const nlohmann::json& j, const char* key, glm::vec2 fallback) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    // A single number becomes an equal min and max, so Between returns that constant.
    if (it->is_number()) return glm::vec2(it->get<float>());
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return fallback;
}

// Keys must not be empty, as size() - 1 would wrap. With three keys, t = 0.75 gives x = 1.5 and lo
// = 1, halfway between the last two; at t = 1, lo is held at 1 so that lo + 1 stays in range.
template <typename T>
T KeyAt(const std::vector<T>& keys, float t) {
    if (keys.size() == 1) return keys[0];
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    const size_t lo = std::min(static_cast<size_t>(x), keys.size() - 2);
    return keys[lo] + (keys[lo + 1] - keys[lo]) * (x - static_cast<float>(lo));
}

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void ParticleEffect::Load(const nlohmann::json& params) {
    duration = std::max(0.0f, JsonRead::Float(params, "duration", duration));
    loop = JsonRead::Bool(params, "loop", loop);
    playOnEnable = JsonRead::Bool(params, "playOnEnable", playOnEnable);
    burst = std::max(0, JsonRead::Int(params, "burst", burst));
    rate = std::max(0.0f, JsonRead::Float(params, "rate", rate));
    lifetime = ReadRange(params, "lifetime", lifetime);
    startSpeed = ReadRange(params, "startSpeed", startSpeed);
    direction = JsonRead::Vec3(params, "direction", direction);
    coneAngle = JsonRead::Float(params, "coneAngle", coneAngle);
    gravity = JsonRead::Vec3(params, "gravity", gravity);
    maxParticles = std::max(0, JsonRead::Int(params, "maxParticles", maxParticles));
    if (auto it = params.find("size"); it != params.end()) {
        std::vector<float> keys;
        if (it->is_number()) keys.push_back(it->get<float>());
        if (it->is_array())
            for (const auto& k : *it)
                if (k.is_number() && keys.size() < 3) keys.push_back(k.get<float>());
        // KeyAt needs at least one key, so input without a usable one leaves the current keys in
        // place.
        if (!keys.empty()) sizeOverLife = keys;
    }
    if (auto it = params.find("color"); it != params.end()) {
        std::vector<glm::vec4> keys;
        glm::vec4 c;
        // Tried whole first, so a value that parses as one colour is not split into keys.
        if (JsonRead::ParseColor(*it, c)) {
            keys.push_back(c);
        } else if (it->is_array()) {
            for (const auto& k : *it)
                if (keys.size() < 3 && JsonRead::ParseColor(k, c)) keys.push_back(c);
        }
        if (!keys.empty()) colorOverLife = keys;
    }
    if (params.contains("seed") && params["seed"].is_number_integer())
        SetSeed(params["seed"].get<uint64_t>());
}

void ParticleEffect::SetSeed(uint64_t seed) {
    rngState_ = seed;
    // A flag marks the seed as set, so zero is a valid seed too.
    seeded_ = true;
}

float ParticleEffect::NextUnit() {
    if (!seeded_) SetSeed(static_cast<uint64_t>(Random::Range(1, std::numeric_limits<int>::max())));
    // The shift keeps 24 bits, which a float holds exactly; dividing by 2^24 therefore never
    // rounds up to 1.
    return static_cast<float>(SplitMix(rngState_) >> 40) * (1.0f / 16777216.0f);
}

void ParticleEffect::Play() {
    PlaySelf();
    std::vector<ParticleEffect*> children;
    GetNode()->GetComponentsInChildren<ParticleEffect>(children);
    for (ParticleEffect* e : children)
        if (e != this) e->PlaySelf();
}

void ParticleEffect::Stop(bool clear) {
    StopSelf(clear);
    std::vector<ParticleEffect*> children;
    GetNode()->GetComponentsInChildren<ParticleEffect>(children, true);
    for (ParticleEffect* e : children)
        if (e != this) e->StopSelf(clear);
}

void ParticleEffect::PlaySelf() {
    // An effect whose last particles are still dying counts as playing and is not restarted; after
    // StopSelf it can be, even with particles left.
    if (playing_ || !IsActiveAndEnabled()) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burst);
    // A one-shot burst has nothing left to emit: it ends with its last particle.
    if (!loop && rate <= 0.0f) emitting_ = false;
}

void ParticleEffect::StopSelf(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::Emit(int count) {
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    const Node& node = *GetNode();
    const glm::vec3 origin = node.Position();
    glm::vec3 axis = node.Rotation() * direction;
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Any two unit vectors perpendicular to the axis span the cone's base.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper switches to X for a near-vertical axis because the cross product of parallel
    // vectors has no length to normalize.
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 v = glm::cross(axis, u);
    // An angle of 0 gives cosMax = 1 and sends everything along the axis; 90 gives 0, a
    // hemisphere; 180 gives -1, the full sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Each particle draws angle, turn, speed and lifetime in this order; changing it alters what a
    // given seed produces.
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap: cos(theta) uniform in [cosMax, 1].
        const float cosTheta = 1.0f - NextUnit() * (1.0f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = NextUnit() * 6.28318530718f;
        const glm::vec3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
        Particle p;
        p.position = origin;
        p.velocity = dir * Between(startSpeed);
        // The floor keeps age / lifetime in Simulate from dividing by zero.
        p.lifetime = std::max(1e-3f, Between(lifetime));
        p.size = KeyAt(sizeOverLife, 0.0f);
        p.color = KeyAt(colorOverLife, 0.0f);
        particles_.push_back(p);
    }
}

void ParticleEffect::Simulate(float deltaTime) {
    if (!playing_ && particles_.empty()) return;
    // Survivors are packed to the front in their old order; out never passes i, so no unread
    // particle is overwritten.
    size_t out = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        const float t = p.age / p.lifetime;
        p.size = KeyAt(sizeOverLife, t);
        p.color = KeyAt(colorOverLife, t);
        particles_[out++] = p;
    }
    particles_.resize(out);
    if (emitting_) {
        float remaining = deltaTime;
        // A long frame may finish one looping cycle and start the next, burst included.
        for (int guard = 0; guard < 4 && emitting_; ++guard) {
            // With duration 1, cycleTime_ 0.9 and a 0.3 s frame, the first pass covers 0.1 s and
            // the next cycle gets the other 0.2 s. A zero duration gives an empty span, and
            // emission ends below.
            const float span = duration > 0.0f ? std::min(remaining, duration - cycleTime_) : 0.0f;
            emitCarry_ += rate * span;
            // At rate 50 and 0.016 s frames the carry reaches 0.8 and emits nothing, then 1.6,
            // which emits one and keeps 0.6.
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            cycleTime_ += span;
            remaining -= span;
            if (cycleTime_ < duration) break;
            if (!loop || duration <= 0.0f) {
                emitting_ = false;
                break;
            }
            cycleTime_ = 0.0f;
            Emit(burst);
            if (remaining <= 0.0f) break;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::OnEnable() {
    if (Scene* s = GetScene()) s->GetOrAddSystem<AnimationSystem>().Add(*this);
    if (playOnEnable) PlaySelf();
}

void ParticleEffect::OnDisable() {
    StopSelf(true);
    if (Scene* s = GetScene())
        if (auto* sys = s->GetSystem<AnimationSystem>()) sys->Remove(*this);
}

}  // namespace engine
