#include "framework/CoDelegator.h"

#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"

engine::RoutineHandle CoDelegator::Coroutine(engine::Routine routine) {
    CoDelegator* owner = Instance();
    routine.SetOwner(owner);
    return std::move(routine).Start();
}

void CoDelegator::StopCoroutineEx(const engine::RoutineHandle& handle) {
    handle.Stop();
}

void CoDelegator::StopCoroutineEx(const std::string& name) {
    // Only the delegator's own routines: a scene behaviour's routine that shares the name is
    // that behaviour's business.
    CoDelegator* owner = Instance();
    if (!owner) return;
    if (engine::Scene* scene = owner->GetScene()) engine::RoutineRunner::Of(*scene).Stop(name, *owner);
}
