#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdint>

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
    update_ = {};
    late_ = {};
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
    if (!b.registered_) {
        b.registered_ = true;
        ++liveBehaviours_;
        auto join = [&b](FrameList& list, int Behaviour::*slot) {
            b.*slot = static_cast<int>(list.items.size());
            list.items.push_back(&b);
            list.states.push_back(Idle);
        };
        // A class that overrides none of Start, Update and LateUpdate (meshes, labels, colliders)
        // has nothing to do in a frame: it counts as started and takes no place in either list.
        if (!b.wantsStart_ && !b.wantsUpdate_ && !b.wantsLateUpdate_) b.started_ = true;
        if (!b.started_ || b.wantsUpdate_) join(update_, &Behaviour::sceneSlot_);
        if (b.wantsLateUpdate_) join(late_, &Behaviour::lateSlot_);
    }
    // A behaviour that joined once keeps its place: enabled again, it runs there.
    RefreshSlots(b);
}

uint8_t Scene::StateOf(const Behaviour& b) {
    if (!b.enableSent_ || b.destroying_ || !b.registered_) return Idle;
    return b.started_ ? Run : Begin;
}

void Scene::RefreshSlots(const Behaviour& b) {
    const uint8_t state = StateOf(b);
    if (b.sceneSlot_ >= 0) update_.states[static_cast<size_t>(b.sceneSlot_)] = state;
    // Late updates wait for Start, which the Update loop gives.
    if (b.lateSlot_ >= 0) late_.states[static_cast<size_t>(b.lateSlot_)] = state == Run ? Run : Idle;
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
    renderGaps_ = true;
    needsCompact_ = true;
}

void Scene::Unregister(Behaviour& b) {
    RemoveRenderable(b);
    if (!b.registered_) return;
    b.registered_ = false;
    --liveBehaviours_;
    auto leave = [](FrameList& list, int slot) {
        if (slot < 0) return;
        list.items[static_cast<size_t>(slot)] = nullptr;
        list.states[static_cast<size_t>(slot)] = Idle;
        list.gaps = true;
    };
    leave(update_, b.sceneSlot_);
    leave(late_, b.lateSlot_);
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
    auto close = [](std::vector<Behaviour*>& list, std::vector<uint8_t>* states, int Behaviour::*slot) {
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (!b) continue;
            b->*slot = static_cast<int>(out);
            if (states) (*states)[out] = (*states)[i];
            list[out++] = b;
        }
        list.resize(out);
        if (states) states->resize(out);
    };
    // Only lists with gaps: pooled pieces hidden every frame leave gaps in the renderables alone.
    if (update_.gaps) close(update_.items, &update_.states, &Behaviour::sceneSlot_);
    if (late_.gaps) close(late_.items, &late_.states, &Behaviour::lateSlot_);
    if (renderGaps_) close(renderables_, nullptr, &Behaviour::renderSlot_);
    update_.gaps = late_.gaps = renderGaps_ = false;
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
    HandOutEvents();
}

void Scene::HandOutEvents() {
    if (closing_ || handingOut_) return;
    handingOut_ = true;
    // A handler may add a system: index loop.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->DeliverEvents(*this);
    handingOut_ = false;
}

void Scene::StartEntry(size_t i) {
    Behaviour* b = update_.items[i];
    b->started_ = true;
    RefreshSlots(*b);
    b->Start();
    if (update_.items[i] != b) return;
    if (!b->wantsUpdate_) {
        // Only here for its Start: leave the per-frame list.
        update_.items[i] = nullptr;
        update_.states[i] = Idle;
        update_.gaps = true;
        b->sceneSlot_ = -1;
        needsCompact_ = true;
        return;
    }
    if (!b->IsActiveAndEnabled()) return;
    b->Update();
}

template <bool Late>
void Scene::RunBehaviours() {
    FrameList& list = Late ? late_ : update_;
    // Behaviours added during this loop start on the next frame.
    const size_t count = list.items.size();
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(loopDepth_);
    // Each entry is taken as it is when its turn comes, so a behaviour that an earlier one
    // enabled, disabled, hid or destroyed during the loop is seen as it now is. The lists are
    // read by index: a callback may add to them, and they close their gaps only between loops.
    for (size_t i = 0; i < count; ++i) {
        const uint8_t state = list.states[i];
        if (state == Run) {
            if constexpr (Late)
                list.items[i]->LateUpdate();
            else
                list.items[i]->Update();
        } else if (state == Begin) {
            // Only the Update list holds it (late updates wait for Start).
            if constexpr (!Late) StartEntry(i);
        }
    }
}

void Scene::Step(float rawSeconds) {
    MakeCurrent();
    time_.Advance(rawSeconds);
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Update);
    RunBehaviours<false>();
    HandOutEvents();
    RunPhase(FramePhase::AfterUpdate);
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::Timers);
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::LateUpdate);
    RunBehaviours<true>();
    HandOutEvents();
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
        // The ends of the nodes going reach both sides while both still exist; what their
        // handlers destroy joins the queues for the next round.
        HandOutEvents();
        for (auto& h : nodes) {
            Node* n = h.Get();
            if (!n || !n->parent_) continue;
            n->Detach();  // the returned owner frees the subtree
        }
        auto behaviours = std::move(behaviourDestroyQueue_);
        behaviourDestroyQueue_.clear();
        for (auto& h : behaviours)
            if (Behaviour* b = h.Get()) b->node_->RemoveDestroyedBehaviours();
        HandOutEvents();
    }
    if (loopDepth_ > 0) return;  // mid-loop: the frame's end sweeps
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }),
                 hooks_.end());
    Compact();
}

}  // namespace engine
