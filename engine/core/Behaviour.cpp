/*
 * Implements what all behaviours share, mostly by keeping flags here and passing the work on to
 * the owning node or scene. Timed calls go to the scene's InvokeScheduler by method name, and
 * CallMethod resolves such names against the functions registered with BindMethod. Without a
 * scene, scheduling and cancelling do nothing.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/InvokeScheduler.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace engine {

Behaviour::Behaviour() : token_(std::make_shared<LifeToken>()) {}

Behaviour::Behaviour(RenderRole role) : Behaviour() {
    role_ = role;
}

Behaviour::~Behaviour() = default;

void Behaviour::Update() {}
void Behaviour::LateUpdate() {}

Scene* Behaviour::GetScene() const {
    return node_ ? node_->GetScene() : nullptr;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive node only the flag changes; the node is not told.
    if (!node_ || !node_->ActiveInHierarchy()) return;
    if (value)
        node_->EnableBehaviour(*this);
    else
        node_->DisableBehaviour(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && node_ && node_->ActiveInHierarchy();
}

void Behaviour::Destroy() {
    // Makes repeated calls harmless: the behaviour is queued once.
    if (destroying_) return;
    destroying_ = true;
    if (Scene* s = GetScene()) {
        s->RefreshSlots(*this);  // no more frames for it, this one included
        s->QueueDestroy(*this);
    } else if (node_) {
        // There is no scene queue to wait in, so the node is asked directly. No member is used
        // after this call.
        node_->RemoveDestroyedBehaviours();
    }
}

void Behaviour::BindMethod(std::string name, std::function<void()> method) {
    // Binding a name again replaces its earlier function.
    if (!methods_) methods_ = std::make_unique<std::unordered_map<std::string, std::function<void()>>>();
    (*methods_)[std::move(name)] = std::move(method);
}

bool Behaviour::CallMethod(std::string_view name) {
    if (!methods_) return false;
    auto it = methods_->find(std::string(name));
    if (it == methods_->end()) return false;
    auto fn = it->second;  // the method may rebind itself while running
    fn();
    return true;
}

bool Behaviour::HasMethod(std::string_view name) const {
    return methods_ && methods_->count(std::string(name)) > 0;
}

void Behaviour::Invoke(const std::string& name, float delay) {
    // The negative rate stands for a single call with no repeat.
    InvokeRepeating(name, delay, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
    Scene* s = GetScene();
    if (!s) return;
    // Only scheduling creates the scheduler; cancelling and querying look it up and treat its
    // absence as nothing pending.
    s->GetOrAddSystem<InvokeScheduler>().Schedule(*this, name, delay, rate);
}

void Behaviour::CancelInvoke(const std::string& name) {
    if (Scene* s = GetScene())
        if (auto* sched = s->GetSystem<InvokeScheduler>()) sched->Cancel(*this, &name);
}

void Behaviour::CancelInvoke() {
    // The null name selects every pending call of this behaviour.
    if (Scene* s = GetScene())
        if (auto* sched = s->GetSystem<InvokeScheduler>()) sched->Cancel(*this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    if (Scene* s = GetScene())
        if (auto* sched = s->GetSystem<InvokeScheduler>()) return sched->IsPending(*this, name);
    return false;
}

std::string Behaviour::TypeName() const {
    // Behaviour has virtual methods, so typeid gives the derived class; during Behaviour's own
    // constructor or destructor it would give Behaviour.
    return DemangledTypeName(typeid(*this));
}

}  // namespace engine
