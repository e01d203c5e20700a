#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneSystem.h"

namespace engine {

/// Delayed and repeating calls of behaviours' bound methods by name, on game time. A call
/// whose behaviour is gone is dropped; a repeat that falls behind runs at most once a frame.
class InvokeScheduler : public SceneSystem {
public:
    /// Schedules `name` after `delay` seconds, then every `rate` seconds when rate > 0.
    void Schedule(Behaviour& target, const std::string& name, float delay, float rate);
    /// Cancels pending calls of `name` on `target`, or all of them when `name` is null.
    void Cancel(const Behaviour& target, const std::string* name);
    bool IsPending(const Behaviour& target, const std::string& name) const;
    void OnPhase(FramePhase phase, Scene& scene) override;

private:
    struct Call {
        Handle<Behaviour> target;
        const Behaviour* owner;  // identity for cancelling; never dereferenced
        std::string name;
        double due;
        float rate;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    double now_ = 0.0;
};

}  // namespace engine
