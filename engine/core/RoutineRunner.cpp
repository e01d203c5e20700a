#include "engine/core/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {
namespace {
// Clock sums of float frame times drift by far less than this; it keeps "at or past" exact.
constexpr double kClockSlack = 1e-6;
}  // namespace

RoutineRunner& RoutineRunner::Of(Scene& scene) {
    if (auto* r = scene.GetSystem<RoutineRunner>()) return *r;
    return scene.AddSystem(std::make_unique<RoutineRunner>(scene));
}

RoutineHandle RoutineRunner::Start(Routine routine) {
    auto run = std::make_unique<RoutineRun>();
    run->steps = std::move(routine.steps_);
    run->name = std::move(routine.name_);
    run->hasOwner = routine.owner_ != nullptr;
    run->owner = Handle<Behaviour>(routine.owner_);
    run->unscaled = routine.unscaled_;
    RoutineRun* raw = run.get();
    runs_.push_back(std::move(run));
    RoutineHandle handle{Handle<RoutineRun>(raw)};
    Advance(*raw);  // steps may start routines: `raw` stays valid, indices may not
    return raw->ended ? RoutineHandle{} : handle;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    handle.Stop();
}

void RoutineRunner::Stop(const std::string& name) {
    for (auto& r : runs_)
        if (!r->ended && r->name == name) End(*r);
}

void RoutineRunner::Stop(const std::string& name, const Behaviour& owner) {
    for (auto& r : runs_)
        if (!r->ended && r->hasOwner && r->owner.Get() == &owner && r->name == name) End(*r);
}

void RoutineRunner::StopAll(const Behaviour& owner) {
    for (auto& r : runs_)
        if (!r->ended && r->hasOwner && r->owner.Get() == &owner) End(*r);
}

bool RoutineRunner::IsRunning(const std::string& name) const {
    return std::any_of(runs_.begin(), runs_.end(),
                       [&](const auto& r) { return r->Live() && r->name == name; });
}

size_t RoutineRunner::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(runs_.begin(), runs_.end(), [](const auto& r) { return r->Live(); }));
}

double RoutineRunner::Now(const RoutineRun& run) const {
    return run.unscaled ? scene_.Time().unscaledTime : scene_.Time().time;
}

void RoutineRunner::End(RoutineRun& run) {
    run.ended = true;
    run.token.reset();
}

void RoutineRunner::Advance(RoutineRun& run) {
    using Kind = Routine::StepKind;
    for (;;) {
        if (run.ended) return;
        if (run.OwnerGone()) {
            End(run);
            return;
        }
        if (run.index >= run.steps.size()) {
            End(run);
            return;
        }
        Routine::Step& step = run.steps[run.index];
        if (run.waiting) {
            // A routine started during a frame (from an Update) reaches the timers step of that
            // same frame: its clock has not moved since the wait began.
            if (scene_.Time().frameCount <= run.waitFrame) return;
            if (step.kind == Kind::WaitUntil) {
                if (step.condition && !step.condition()) return;
            } else if (Now(run) + kClockSlack < run.resumeAt) {
                return;
            }
            run.waiting = false;
            // A Repeat stays on its step for the next call; plain waits move on.
            if (step.kind == Kind::Wait || step.kind == Kind::WaitUntil) ++run.index;
            continue;
        }
        switch (step.kind) {
            case Kind::Do: {
                ++run.index;
                auto fn = step.action;  // copied: the step may stop or restart routines
                if (fn) fn();
                break;
            }
            case Kind::Wait:
                run.resumeAt = Now(run) + step.seconds;
                run.waiting = true;
                run.waitFrame = scene_.Time().frameCount;
                return;
            case Kind::WaitUntil:
                if (!step.condition || step.condition()) {
                    ++run.index;
                } else {
                    run.waiting = true;
                    run.waitFrame = scene_.Time().frameCount;
                    return;
                }
                break;
            case Kind::Repeat: {
                if (step.count != Routine::Forever && run.iteration >= step.count) {
                    run.iteration = 0;
                    ++run.index;
                    break;
                }
                const int i = run.iteration++;
                auto fn = step.repeat;
                if (fn) fn(i);
                run.resumeAt = Now(run) + step.seconds;
                run.waiting = true;
                run.waitFrame = scene_.Time().frameCount;
                return;
            }
            case Kind::RepeatWhile: {
                auto fn = step.condition;
                if (!fn || !fn()) {
                    ++run.index;
                    break;
                }
                run.resumeAt = Now(run) + step.seconds;
                run.waiting = true;
                run.waitFrame = scene_.Time().frameCount;
                return;
            }
        }
    }
}

void RoutineRunner::OnPhase(FramePhase phase, Scene& scene) {
    (void)scene;
    if (phase != FramePhase::Timers || stepping_) return;
    stepping_ = true;
    // Routines started during this loop already ran their first steps; they wait for the next
    // frame. Ended runs stay until the sweep below because their steps may still be on the stack.
    const size_t count = runs_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRun& run = *runs_[i];
        if (!run.ended) Advance(run);
    }
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const auto& r) { return r->ended; }),
                runs_.end());
    stepping_ = false;
}

}  // namespace engine
