/*
 * Shared behaviour of workers that can fall asleep: the sleep draw, the sleeping and waking looks,
 * the walk animation with facing, and the level-up effect. Smoke visibility depends on two flags,
 * speedBoosted_ and sleepShown_, which ShowSpeedSmoke combines after either changes.
 */
#include "player/SleepyWorker.h"

#include <cmath>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "framework/ObjectPool.h"
#include "player/AnimatorParams.h"
#include "player/Celebration.h"
#include "player/RecycleFx.h"

bool SleepyWorker::DrawsSleep() {
    // An integer from 1 to 9 (the upper bound is exclusive); 1 sends the worker to sleep.
    return engine::Random::Range(1, 10) == 1 && !neverSleeps;
}

void SleepyWorker::PlayFx(const engine::Handle<engine::Node>& node, bool play) {
    engine::Node* n = node.Get();
    auto* fx = n ? n->GetComponent<engine::ParticleEffect>() : nullptr;
    if (!fx) return;
    if (play)
        fx->Play();
    else
        fx->Stop();
}

void SleepyWorker::SetSpeedSmoke(bool boosted) {
    speedBoosted_ = boosted;
    ShowSpeedSmoke();
}

// Finds the smoke node and clears both flags, so the smoke starts hidden.
void SleepyWorker::StartSpeedSmoke() {
    speedSmoke = GetNode()->Find("speedSmoke");
    speedBoosted_ = false;
    sleepShown_ = false;
    ShowSpeedSmoke();
}

void SleepyWorker::ShowSpeedSmoke() {
    // A boost survives sleep: the smoke hides while the worker sleeps and returns on waking.
    if (engine::Node* n = speedSmoke.Get()) n->SetActive(speedBoosted_ && !sleepShown_);
}

void SleepyWorker::ShowAsleep(engine::Node* animator, const engine::Handle<engine::Node>& fxhit) {
    sleepShown_ = true;
    ShowSpeedSmoke();
    AnimatorParams::SetBool(animator, "dizzy", true);
    PlayFx(fxhit, false);
    // Repeated calls must not take a second effect from the pool while one is held.
    if (FxDizzy) return;
    if (engine::Node* fx = ObjectPool::Instance().GetGO("Fx", "SleepFX", GetNode(), true)) {
        FxDizzy = fx;
        PlayFx(FxDizzy, true);
    }
}

void SleepyWorker::ShowAwake(engine::Node* animator, const engine::Handle<engine::Node>& fxhit) {
    sleepShown_ = false;
    ShowSpeedSmoke();
    AnimatorParams::SetBool(animator, "dizzy", false);
    PlayFx(fxhit, true);
    if (engine::Node* fx = FxDizzy.Get()) ObjectPool::Instance().Recycle(fx, true);
    // Emptied so that the next ShowAsleep takes a new effect.
    FxDizzy.Reset();
}

float SleepyWorker::ShowWalk(const engine::NavAgent* agent, engine::Node* animator) {
    const glm::vec3 v = agent ? agent->Velocity() : glm::vec3(0.0f);
    const float top = agent && agent->speed > 0.0f ? agent->speed : 1.0f;
    // Horizontal speed as a share of the agent's top speed: velocity (3, 0, 4) with speed 5 gives
    // 1. A missing agent gives 0, and a speed of zero or less is replaced by 1 to avoid dividing
    // by it.
    const float r = glm::length(glm::vec2(v.x, v.z)) / top;
    AnimatorParams::SetFloat(animator, "speed", r);
    if (r > 0.1f) Face(GetNode()->Position() + v);
    return r;
}

void SleepyWorker::Face(const glm::vec3& target) {
    const glm::vec3 d = target - GetNode()->Position();
    // Too close to give a direction (under 0.001 units horizontally), so the present facing is
    // kept.
    if (d.x * d.x + d.z * d.z < 1e-6f) return;
    // Yaw is measured from +z: a target straight along +x gives 90 degrees.
    GetNode()->SetLocalEulerAngles(glm::vec3(0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f));
}

void SleepyWorker::ShowLevelUp() {
    RecycleFx::ShowOnce("levelUp", GetNode(), LevelUpSeconds);
    Celebration::LevelUp();
}
