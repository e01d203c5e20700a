#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/LifeToken.h"

namespace engine {

class Behaviour;
class Scene;
class RoutineHandle;
struct RoutineRun;

/// A timed sequence built from explicit steps and run by a scene's RoutineRunner:
///
///     Routine().Do(cover).Wait(1.0f).Do(rebuild).SetName("Shady").Start();
///
/// Steps before the first wait run at once, inside Start. A wait of s seconds resumes on the
/// first timers step whose clock is at or past the clock at the wait plus s, and always lasts
/// at least until the next frame. Game time by default; SetUpdate(true) runs on unscaled time.
class Routine {
public:
    /// Repeat count meaning "until stopped".
    static constexpr int Forever = -1;

    /// Calls `fn`.
    Routine& Do(std::function<void()> fn);
    /// Waits `seconds` (0: until the next frame).
    Routine& Wait(float seconds);
    /// Waits until `condition` holds; checked at once, then once per frame.
    Routine& WaitUntil(std::function<bool()> condition);
    /// `count` times (or Forever): calls `fn(i)` with i = 0, 1, ..., then waits `interval`.
    Routine& Repeat(int count, float interval, std::function<void(int)> fn);
    /// Calls `fn`; while it returns true, waits `interval` and calls it again.
    Routine& RepeatWhile(float interval, std::function<bool()> fn);

    /// A name to stop it by (several running routines may share one).
    Routine& SetName(std::string name);
    /// Ties the routine to `owner`: it ends, without running further steps, when the owner is
    /// destroyed. The runner is then the owner's scene's.
    Routine& SetOwner(Behaviour* owner);
    /// With `unscaled`, waits count unscaled time (unaffected by the time scale).
    Routine& SetUpdate(bool unscaled);

    /// Starts a copy of this routine in the owner's scene (no owner: the current scene). Empty
    /// handle when there is no scene.
    RoutineHandle Start() const&;
    RoutineHandle Start() &&;

private:
    friend class RoutineRunner;
    friend struct RoutineRun;

    enum class StepKind { Do, Wait, WaitUntil, Repeat, RepeatWhile };
    struct Step {
        StepKind kind = StepKind::Do;
        float seconds = 0.0f;
        int count = 0;
        std::function<void()> action;
        std::function<bool()> condition;
        std::function<void(int)> repeat;
    };

    std::vector<Step> steps_;
    std::string name_;
    Behaviour* owner_ = nullptr;
    bool unscaled_ = false;
};

/// A checkable reference to a started routine; reads empty once it has finished or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(const Handle<RoutineRun>& run) : run_(run) {}

    /// Not finished, not stopped, and its owner (if it has one) not destroyed.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    /// Stops the routine: no further step runs. Safe from inside its own steps.
    void Stop() const;
    /// Forgets the routine (it keeps running).
    void Reset() { run_.Reset(); }
    bool operator==(const RoutineHandle& other) const { return run_ == other.run_; }

private:
    friend class RoutineRunner;
    Handle<RoutineRun> run_;
};

}  // namespace engine
