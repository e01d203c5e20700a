#include "engine/core/TweenManager.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

TweenManager& TweenManager::Of(Scene& scene) {
    return scene.GetOrAddSystem<TweenManager>();
}

TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    Tween* raw = tween.get();
    tweens_.push_back(std::move(tween));
    return TweenHandle(raw);
}

void TweenManager::KillAll(const Node& target, bool complete) {
    // Index loop: completion callbacks may start new tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (!t.ended_ && t.hasTarget_ && t.target_.Get() == &target) t.Kill(complete);
    }
}

void TweenManager::KillAll(bool complete) {
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) tweens_[i]->Kill(complete);
}

size_t TweenManager::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->IsPlaying(); }));
}

void TweenManager::OnPhase(FramePhase phase, Scene& scene) {
    if (phase != FramePhase::Timers || stepping_) return;
    stepping_ = true;
    const GameTime& time = scene.Time();
    // Tweens added by callbacks during this loop wait for the next frame; ended tweens stay in
    // the list (callbacks may still be running on them) until the sweep below.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        if (t.ended_) continue;
        if (t.TargetLost()) {
            t.End();
            continue;
        }
        t.Advance(t.unscaled_ ? time.unscaledDeltaTime : time.deltaTime);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->ended_; }),
                  tweens_.end());
    stepping_ = false;
}

}  // namespace engine
