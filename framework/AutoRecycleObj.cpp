/*
 * Runs a timed return to the pool that restarts whenever the marker is enabled again, then reports
 * the freed slot through a signal.
 */
#include "framework/AutoRecycleObj.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Node.h"
#include "framework/ObjectPool.h"

CL_REGISTER_COMPONENT(AutoRecycleObj);

AutoRecycleObj::AutoRecycleObj() {
    // Invoke and CancelInvoke find the routine by this name, so the strings must match.
    BindMethod("RecThis", [this] { RecThis(); });
}

void AutoRecycleObj::Load(const nlohmann::json& params) {
    bh = engine::JsonRead::Int(params, "bh", bh);
    Time = engine::JsonRead::Float(params, "Time", Time);
}

void AutoRecycleObj::Start() {
    started_ = true;
    Invoke("RecThis", Time);
}

void AutoRecycleObj::OnEnable() {
    if (!started_) return;
    // Drops a countdown left from the previous use, which could otherwise recycle the marker too
    // early.
    CancelInvoke("RecThis");
    Invoke("RecThis", Time);
}

void AutoRecycleObj::RecThis() {
    ObjectPool::Instance().Recycle(GetNode(), false);
    ClearTipSlot.Emit(bh);
}
