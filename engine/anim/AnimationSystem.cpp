/*
 * Keeps two slot lists, animators and effects, and in the Animation phase steps the animators
 * first. Each listed item stores its own slot number, so leaving needs no search: the slot is
 * nulled and the hole stays until the end of a Step. That lets items join and leave while the
 * lists are walked.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Scene.h"

namespace engine {
template <typename T>
void AnimationSystem::AddTo(std::vector<T*>& list, T& item, size_t& live) {
    if (item.systemSlot_ >= 0) return;
    item.systemSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
    ++live;
}

template <typename T>
bool AnimationSystem::RemoveFrom(std::vector<T*>& list, T& item, size_t& live) {
    // A slot of -1 means not listed, so removing twice neither touches the list nor lowers the
    // live count again.
    if (item.systemSlot_ < 0) return false;
    list[static_cast<size_t>(item.systemSlot_)] = nullptr;
    item.systemSlot_ = -1;
    --live;
    return true;
}

template <typename T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    size_t out = 0;
    for (T* item : list) {
        if (!item) continue;
        // Items move down over holes and must learn their new slot: [A, null, C] becomes [A, C]
        // with C at 1.
        item->systemSlot_ = static_cast<int>(out);
        list[out++] = item;
    }
    list.resize(out);
}

void AnimationSystem::Add(Animator& animator) {
    AddTo(animators_, animator, liveAnimators_);
}
void AnimationSystem::Remove(Animator& animator) {
    if (RemoveFrom(animators_, animator, liveAnimators_)) needsCompact_ = true;
}
void AnimationSystem::Add(ParticleEffect& effect) {
    AddTo(effects_, effect, liveEffects_);
}
void AnimationSystem::Remove(ParticleEffect& effect) {
    if (RemoveFrom(effects_, effect, liveEffects_)) needsCompact_ = true;
}

void AnimationSystem::Step(float deltaTime) {
    if (stepping_) return;  // an event handler stepping the scene again must not recurse
    stepping_ = true;
    // Components added during the walk start on the next step.
    const size_t animatorCount = animators_.size();
    // Walked by index, not iterator, because an item added by a handler can reallocate the vector.
    for (size_t i = 0; i < animatorCount; ++i)
        if (Animator* a = animators_[i]) a->Evaluate(deltaTime);
    const size_t effectCount = effects_.size();
    for (size_t i = 0; i < effectCount; ++i)
        if (ParticleEffect* e = effects_[i]) e->Simulate(deltaTime);
    stepping_ = false;
    if (needsCompact_) {
        Compact(animators_);
        Compact(effects_);
        needsCompact_ = false;
    }
}

void AnimationSystem::OnPhase(FramePhase phase, Scene& scene) {
    if (phase == FramePhase::Animation) Step(scene.Time().deltaTime);
}

}  // namespace engine
