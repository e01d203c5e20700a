/*
 * Builds a routine as a list of steps; nothing runs until Start picks a scene and moves the list
 * into its RoutineRunner. The returned handle looks the run up again on each call, so it can
 * outlive it.
 */
#include "engine/core/Routine.h"

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
// NaN, infinite and negative times become 0, which still waits for the next frame.
float Seconds(float s) {
    return std::isfinite(s) && s > 0.0f ? s : 0.0f;
}
}  // namespace

Routine& Routine::Do(std::function<void()> fn) {
    Step s;
    s.kind = StepKind::Do;
    s.action = std::move(fn);
    steps_.push_back(std::move(s));
    return *this;
}

Routine& Routine::Wait(float seconds) {
    Step s;
    s.kind = StepKind::Wait;
    s.seconds = Seconds(seconds);
    steps_.push_back(std::move(s));
    return *this;
}

Routine& Routine::WaitUntil(std::function<bool()> condition) {
    Step s;
    s.kind = StepKind::WaitUntil;
    s.condition = std::move(condition);
    steps_.push_back(std::move(s));
    return *this;
}

Routine& Routine::Repeat(int count, float interval, std::function<void(int)> fn) {
    Step s;
    s.kind = StepKind::Repeat;
    // The runner tests only for Forever (-1); a raw -5 would end the step before its first call.
    s.count = count < 0 ? Forever : count;
    s.seconds = Seconds(interval);
    s.repeat = std::move(fn);
    steps_.push_back(std::move(s));
    return *this;
}

Routine& Routine::RepeatWhile(float interval, std::function<bool()> fn) {
    Step s;
    s.kind = StepKind::RepeatWhile;
    s.seconds = Seconds(interval);
    s.condition = std::move(fn);
    steps_.push_back(std::move(s));
    return *this;
}

Routine& Routine::SetName(std::string name) {
    name_ = std::move(name);
    return *this;
}

Routine& Routine::SetOwner(Behaviour* owner) {
    owner_ = owner;
    return *this;
}

Routine& Routine::SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

RoutineHandle Routine::Start() const& {
    // The copy is a temporary, so this calls the && overload and the original keeps its steps for
    // another Start.
    return Routine(*this).Start();
}

RoutineHandle Routine::Start() && {
    // An owner with a null scene does not fall back to the current one.
    Scene* scene = owner_ ? owner_->GetScene() : Scene::Current();
    if (!scene) {
        Log::Warningf("Routine \"{}\" started with no scene; it does not run", name_);
        return {};
    }
    return RoutineRunner::Of(*scene).Start(std::move(*this));
}

bool RoutineHandle::IsRunning() const {
    const RoutineRun* run = run_.Get();
    return run && run->Live();
}

void RoutineHandle::Stop() const {
    if (RoutineRun* run = run_.Get()) {
        // Only marked here: the run may be inside one of its own steps, so the runner's Timers
        // sweep frees it later.
        run->ended = true;
        run->token.reset();
    }
}

}  // namespace engine
