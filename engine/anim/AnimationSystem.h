#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Animator;
class ParticleEffect;

/// Steps every enabled Animator and ParticleEffect of a scene once per frame, in the
/// Animation phase (after tweens and timers, before LateUpdate), on scaled game time.
/// Components join and leave through their OnEnable/OnDisable.
class AnimationSystem : public SceneSystem {
public:
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);

    /// Advances everything by `deltaTime` seconds.
    void Step(float deltaTime);
    void OnPhase(FramePhase phase, Scene& scene) override;

    size_t AnimatorCount() const { return liveAnimators_; }

private:
    template <typename T>
    static void AddTo(std::vector<T*>& list, T& item, size_t& live);
    template <typename T>
    static bool RemoveFrom(std::vector<T*>& list, T& item, size_t& live);
    template <typename T>
    static void Compact(std::vector<T*>& list);

    // Slots are nulled on removal and compacted after a step, so components may enable and
    // disable each other from clip events while the lists are walked.
    std::vector<Animator*> animators_;
    std::vector<ParticleEffect*> effects_;
    size_t liveAnimators_ = 0;
    size_t liveEffects_ = 0;
    bool needsCompact_ = false;
    bool stepping_ = false;
};

}  // namespace engine
