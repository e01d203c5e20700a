#pragma once
#include "engine/core/Behaviour.h"

/// A worker that may fall asleep on the job (a farmer or a porter) and is woken by the slap of
/// the player's axe reach. The reach finds it on a body of the worker layer.
class SleepyWorker : public engine::Behaviour {
public:
    /// The worker sleeps now.
    virtual bool IsAsleep() const = 0;
    /// Wakes the worker: the sleep effect goes, work resumes.
    virtual void RemovedizzyFx() = 0;
};
