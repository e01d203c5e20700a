#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {
namespace {
Scene* g_current = nullptr;
}

Scene::Scene() : root_(std::make_unique<Node>("<root>")) {
    root_->scene_ = this;
    root_->activeInHierarchy_ = true;
    g_current = this;
}

Scene::~Scene() {
    closing_ = true;
    // Deliver OnDisable/OnDestroy while systems still exist, then free the tree.
    for (size_t i = 0; i < root_->children_.size(); ++i) root_->children_[i]->DestroyNow();
    root_->children_.clear();
    behaviours_.clear();
    lateBehaviours_.clear();
    renderables_.clear();
    root_.reset();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() {
    return g_current;
}
void Scene::MakeCurrent() {
    g_current = this;
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    return (parent ? parent : root_.get())->CreateChild(std::move(name));
}

Node* Scene::Adopt(std::unique_ptr<Node> node, Node* parent) {
    return (parent ? parent : root_.get())->AddChild(std::move(node));
}

Node* Scene::Find(std::string_view name) const {
    // Unlike Node::FindDeep, inactive subtrees are skipped (like a game object search).
    std::vector<const Node*> stack{root_.get()};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) {
            const Node* c = it->get();
            if (!c->activeInHierarchy_ || c->destroying_) continue;
            stack.push_back(c);
        }
        if (n != root_.get() && n->name_ == name) return const_cast<Node*>(n);
    }
    return nullptr;
}

void Scene::Register(Behaviour& b) {
    if (b.registered_) return;
    b.registered_ = true;
    ++liveBehaviours_;
    if (!b.started_ || b.wantsUpdate_) {
        b.sceneSlot_ = static_cast<int>(behaviours_.size());
        behaviours_.push_back(&b);
    }
    if (b.wantsLateUpdate_) {
        b.lateSlot_ = static_cast<int>(lateBehaviours_.size());
        lateBehaviours_.push_back(&b);
    }
}

void Scene::AddRenderable(Behaviour& b) {
    if (b.role_ == RenderRole::None || b.renderSlot_ >= 0) return;
    b.renderSlot_ = static_cast<int>(renderables_.size());
    renderables_.push_back(&b);
}

void Scene::RemoveRenderable(Behaviour& b) {
    if (b.renderSlot_ < 0) return;
    // Nulled rather than erased: the order of the rest stays (equal-depth transparent meshes
    // keep their drawing order, so they do not flicker); Compact closes the gaps.
    renderables_[static_cast<size_t>(b.renderSlot_)] = nullptr;
    b.renderSlot_ = -1;
    needsCompact_ = true;
}

void Scene::Unregister(Behaviour& b) {
    RemoveRenderable(b);
    if (!b.registered_) return;
    b.registered_ = false;
    --liveBehaviours_;
    if (b.sceneSlot_ >= 0) behaviours_[static_cast<size_t>(b.sceneSlot_)] = nullptr;
    if (b.lateSlot_ >= 0) lateBehaviours_[static_cast<size_t>(b.lateSlot_)] = nullptr;
    b.sceneSlot_ = -1;
    b.lateSlot_ = -1;
    needsCompact_ = true;
}

size_t Scene::BehaviourCount() const {
    return liveBehaviours_;
}

void Scene::Compact() {
    if (!needsCompact_) return;
    // Closes the gaps of one list, keeping the order, and tells each entry its new slot.
    auto close = [](std::vector<Behaviour*>& list, int Behaviour::*slot) {
        size_t out = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            b->*slot = static_cast<int>(out);
            list[out++] = b;
        }
        list.resize(out);
    };
    close(behaviours_, &Behaviour::sceneSlot_);
    close(lateBehaviours_, &Behaviour::lateSlot_);
    close(renderables_, &Behaviour::renderSlot_);
    needsCompact_ = false;
}

void Scene::QueueDestroy(Node& n) {
    destroyQueue_.emplace_back(&n);
}
void Scene::QueueDestroy(Behaviour& b) {
    behaviourDestroyQueue_.emplace_back(&b);
}

int Scene::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Scene::RemoveFrameHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Scene::RunPhase(FramePhase phase) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnPhase(phase, *this);
    ++loopDepth_;
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].fn) {
            auto fn = hooks_[i].fn;  // the hook may add hooks
            fn();
        }
    --loopDepth_;
}

template <bool Late>
void Scene::RunBehaviours() {
    std::vector<Behaviour*>& list = Late ? lateBehaviours_ : behaviours_;
    // Behaviours added during this loop start on the next frame.
    const size_t count = list.size();
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(loopDepth_);
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        // The common case in one test without branches between the flags: started, enabled
        // on an active node (enableSent_ lives in the behaviour, so the node's memory is not
        // visited), not being destroyed.
        if (static_cast<int>(b->started_) & static_cast<int>(b->enableSent_) &
            static_cast<int>(!b->destroying_)) {
            if constexpr (Late)
                b->LateUpdate();
            else
                b->Update();
            continue;
        }
        if (!b->enableSent_ || b->destroying_) continue;
        if (!b->started_) {
            if (Late) continue;
            b->started_ = true;
            b->Start();
            if (list[i] != b) continue;
            if (!b->wantsUpdate_) {
                // Only here for its Start: leave the per-frame list.
                list[i] = nullptr;
                b->sceneSlot_ = -1;
                needsCompact_ = true;
                continue;
            }
            if (!b->IsActiveAndEnabled()) continue;
        }
        if constexpr (Late)
            b->LateUpdate();
        else
            b->Update();
    }
}

void Scene::Step(float rawSeconds) {
    MakeCurrent();
    time_.Advance(rawSeconds);
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Update);
    RunBehaviours<false>();
    RunPhase(FramePhase::AfterUpdate);
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::Timers);
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::LateUpdate);
    RunBehaviours<true>();
    RunPhase(FramePhase::AfterLate);
    FlushDestroyed();
}

void Scene::FlushDestroyed() {
    // Destruction callbacks may destroy more; loop until the queues stay empty.
    while (!destroyQueue_.empty() || !behaviourDestroyQueue_.empty()) {
        auto nodes = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : nodes) {
            Node* n = h.Get();
            if (!n) continue;  // already gone with an ancestor
            n->DestroyNow();
        }
        for (auto& h : nodes) {
            Node* n = h.Get();
            if (!n || !n->parent_) continue;
            n->Detach();  // the returned owner frees the subtree
        }
        auto behaviours = std::move(behaviourDestroyQueue_);
        behaviourDestroyQueue_.clear();
        for (auto& h : behaviours)
            if (Behaviour* b = h.Get()) b->node_->RemoveDestroyedBehaviours();
    }
    if (loopDepth_ > 0) return;  // mid-loop: the frame's end sweeps
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }),
                 hooks_.end());
    Compact();
}

}  // namespace engine
