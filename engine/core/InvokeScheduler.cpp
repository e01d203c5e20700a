#include "engine/core/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void InvokeScheduler::Schedule(Behaviour& target, const std::string& name, float delay, float rate) {
    if (!target.HasMethod(name)) {
        Log::Warningf("Invoke: {} has no method named {}", target.TypeName(), name);
        return;
    }
    // The scene clock, not the last timers step: a scheduler made late in the game, or a call
    // scheduled during Update, counts its delay from now.
    const Scene* scene = target.GetScene();
    const double now = scene ? scene->Time().time : now_;
    calls_.push_back({Handle<Behaviour>(&target), &target, name, now + std::max(0.0f, delay), rate});
}

void InvokeScheduler::Cancel(const Behaviour& target, const std::string* name) {
    for (auto& c : calls_)
        if (c.owner == &target && (!name || c.name == *name)) c.cancelled = true;
}

bool InvokeScheduler::IsPending(const Behaviour& target, const std::string& name) const {
    for (const auto& c : calls_)
        if (c.owner == &target && !c.cancelled && c.name == name && c.target) return true;
    return false;
}

void InvokeScheduler::OnPhase(FramePhase phase, Scene& scene) {
    if (phase != FramePhase::Timers) return;
    now_ = scene.Time().time;
    // Calls scheduled by a running call join the list but wait for the next frame.
    const size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled || calls_[i].due > now_) continue;
        Behaviour* b = calls_[i].target.Get();
        if (!b || b->IsDestroying()) {
            calls_[i].cancelled = true;
            continue;
        }
        const std::string name = calls_[i].name;
        if (calls_[i].rate > 0.0f) {
            calls_[i].due += calls_[i].rate;
            if (calls_[i].due <= now_) calls_[i].due = now_ + calls_[i].rate;
        } else {
            calls_[i].cancelled = true;
        }
        b->CallMethod(name);  // may push to calls_: index access only from here on
    }
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled || !c.target; }),
        calls_.end());
}

}  // namespace engine
