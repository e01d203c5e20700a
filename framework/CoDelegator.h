#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "framework/SingletonBehavior.h"

/// Runs timed routines that must outlive whoever started them; lives on the Launch node, so a
/// routine that tears the world down is not cut short by its own teardown.
class CoDelegator : public SingletonBehavior<CoDelegator> {
public:
    /// Starts `routine` on the single delegator (created on first use) and returns its handle.
    static engine::RoutineHandle Coroutine(engine::Routine routine);
    /// Stops a routine started here, by handle.
    static void StopCoroutineEx(const engine::RoutineHandle& handle);
    /// Stops every running routine of that name started here (through Coroutine).
    static void StopCoroutineEx(const std::string& name);
};
