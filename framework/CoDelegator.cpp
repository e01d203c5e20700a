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
    if (engine::Scene* scene = engine::Scene::Current()) engine::RoutineRunner::Of(*scene).Stop(name);
}
