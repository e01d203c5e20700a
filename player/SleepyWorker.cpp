#include "player/SleepyWorker.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Random.h"
#include "framework/ObjectPool.h"
#include "player/AnimatorParams.h"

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

void SleepyWorker::ShowAsleep(engine::Node* animator, const engine::Handle<engine::Node>& fxhit) {
    AnimatorParams::SetBool(animator, "dizzy", true);
    PlayFx(fxhit, false);
    if (FxDizzy) return;
    if (engine::Node* fx = ObjectPool::Instance().GetGO("Fx", "SleepFX", GetNode(), true)) {
        FxDizzy = fx;
        PlayFx(FxDizzy, true);
    }
}

void SleepyWorker::ShowAwake(engine::Node* animator, const engine::Handle<engine::Node>& fxhit) {
    AnimatorParams::SetBool(animator, "dizzy", false);
    PlayFx(fxhit, true);
    if (engine::Node* fx = FxDizzy.Get()) ObjectPool::Instance().Recycle(fx, true);
    FxDizzy.Reset();
}
