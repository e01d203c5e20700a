#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// A worker that may fall asleep on the job (a farmer or a porter) and is woken by the slap of
/// the player's axe reach. The reach finds it on a body of the worker layer.
class SleepyWorker : public engine::Behaviour {
public:
    /// The pooled sleep effect ("Fx"/"SleepFX") while asleep.
    engine::Handle<engine::Node> FxDizzy;

    /// The worker sleeps now.
    virtual bool IsAsleep() const = 0;
    /// Wakes the worker: the sleep effect goes, work resumes.
    virtual void RemovedizzyFx() = 0;

    /// Tests only: while set, no worker falls asleep (the draw below always says awake).
    static inline bool neverSleeps = false;

    /// The one-in-nine draw a farmer makes after each delivery and a porter each time it sets
    /// off loaded: true means it falls asleep now.
    static bool DrawsSleep();

    /// Plays (or stops) the particle effect on `node`, if it has one.
    static void PlayFx(const engine::Handle<engine::Node>& node, bool play);

protected:
    /// The sleep's look: bool "dizzy" on `animator`, the hit effect `fxhit` stopped, the sleep
    /// effect on the worker (one at a time).
    void ShowAsleep(engine::Node* animator, const engine::Handle<engine::Node>& fxhit);
    /// The waking's look: "dizzy" cleared, `fxhit` played, the sleep effect back to the pool.
    void ShowAwake(engine::Node* animator, const engine::Handle<engine::Node>& fxhit);
};
