#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneSystem.h"

namespace engine {

/// The running state of one started routine (owned by its RoutineRunner).
struct RoutineRun {
    std::vector<Routine::Step> steps;
    size_t index = 0;      ///< current step
    int iteration = 0;     ///< calls made by the current Repeat step
    bool waiting = false;  ///< the current step is waiting
    double resumeAt = 0.0;
    int64_t waitFrame = 0;  ///< frame count when the current wait began: it ends in a later frame
    std::string name;
    bool hasOwner = false;
    Handle<Behaviour> owner;
    bool unscaled = false;
    bool ended = false;
    std::shared_ptr<LifeToken> token = std::make_shared<LifeToken>();

    const std::shared_ptr<LifeToken>& Token() const { return token; }
    /// Neither ended nor left without its owner.
    bool Live() const { return !ended && !OwnerGone(); }
    /// It had an owner and that owner is gone or being destroyed.
    bool OwnerGone() const {
        if (!hasOwner) return false;
        const Behaviour* b = owner.Get();
        return !b || b->IsDestroying();
    }
};

/// Runs the timed routines of one scene in FramePhase::Timers. Routines started from a step
/// run their first steps at once and are next looked at on the following frame.
class RoutineRunner : public SceneSystem {
public:
    /// The scene's runner, created on first use.
    static RoutineRunner& Of(Scene& scene);

    explicit RoutineRunner(Scene& scene) : scene_(scene) {}

    /// Starts `routine`: runs its steps up to the first wait now and returns its handle (empty
    /// if it already finished).
    RoutineHandle Start(Routine routine);
    /// Stops the routine behind `handle`, if it still runs.
    void Stop(const RoutineHandle& handle);
    /// Stops every running routine named `name`.
    void Stop(const std::string& name);
    /// Stops the running routines named `name` that `owner` owns; others of that name go on.
    void Stop(const std::string& name, const Behaviour& owner);
    /// Stops every routine owned by `owner`.
    void StopAll(const Behaviour& owner);
    /// Whether a routine of that name is running.
    bool IsRunning(const std::string& name) const;
    size_t RunningCount() const;

    void OnPhase(FramePhase phase, Scene& scene) override;

private:
    double Now(const RoutineRun& run) const;
    void Advance(RoutineRun& run);
    static void End(RoutineRun& run);

    Scene& scene_;
    std::vector<std::unique_ptr<RoutineRun>> runs_;
    bool stepping_ = false;
};

}  // namespace engine
