/*
 * Plays a pooled node's particle effects at Start and at each later enable, then returns the node
 * to the pool after a delay. ShowOnce takes the node out and starts the timer, which reaches
 * RecycleDemo through the name bound in the constructor.
 */
#include "player/RecycleFx.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "framework/ObjectPool.h"

CL_REGISTER_COMPONENT(RecycleFx);

namespace {
constexpr const char* kRecycle = "RecycleDemo";
}

RecycleFx::RecycleFx() {
    BindMethod(kRecycle, [this] { RecycleDemo(); });
}

void RecycleFx::Start() {
    particleSystems.clear();
    if (auto* own = GetNode()->GetComponent<engine::ParticleEffect>()) particleSystems.emplace_back(own);
    for (const auto& child : GetNode()->Children())
        if (auto* fx = child->GetComponent<engine::ParticleEffect>()) particleSystems.emplace_back(fx);
    collected_ = true;
    PlayAll();
}

void RecycleFx::OnEnable() {
    // Does nothing until Start has filled the list; Start then plays the first burst itself.
    if (collected_) PlayAll();
}

void RecycleFx::PlayAll() {
    for (const auto& h : particleSystems)
        if (engine::ParticleEffect* fx = h.Get()) {
            // Stopped first so that a reused effect begins afresh.
            fx->Stop(true);
            fx->Play();
        }
}

void RecycleFx::OnceDemo(float _time) {
    time = _time;
    // A new request replaces the pending one, so an older timer cannot cut it short.
    CancelInvoke(kRecycle);
    Invoke(kRecycle, _time);
}

void RecycleFx::RecycleDemo() {
    CancelInvoke(kRecycle);
    GetNode()->SetLocalScale(glm::vec3(1.0f));
    ObjectPool::Instance().Recycle(GetNode(), true);
}

engine::Node* RecycleFx::ShowOnce(const char* name, engine::Node* parent, float seconds) {
    engine::Node* fx = ObjectPool::Instance().GetGO("Fx", name, parent, true);
    if (!fx) return nullptr;
    if (auto* own = fx->GetComponent<RecycleFx>()) {
        own->OnceDemo(seconds);
        return fx;
    }
    engine::Handle<engine::Node> h(fx);
    // This tween animates nothing and serves only as a timer.
    engine::Tween::Float([] { return 0.0f; }, [](float) {}, 1.0f, seconds).SetTarget(fx).OnComplete([h] {
        if (engine::Node* n = h.Get()) ObjectPool::Instance().Recycle(n, true);
    });
    return fx;
}
