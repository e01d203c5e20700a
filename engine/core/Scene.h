#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameTime.h"
#include "engine/core/Node.h"
#include "engine/core/SceneSystem.h"

namespace engine {

/// One game scene: the node tree, its clock, its systems and the frame loop.
/// Frame: Input -> Update -> AfterUpdate -> Physics -> Timers -> Animation -> LateUpdate ->
/// AfterLate -> deferred destruction. Drawing is the platform's, after `Step`. What systems hold
/// back for game code (contact events) is handed out after each of these steps, never inside
/// the call that caused it (HandOutEvents).
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene the game builds into (the most recently made current, else the newest).
    static Scene* Current();
    void MakeCurrent();
    /// True while the scene is being destroyed (its nodes are torn down; no contact events).
    bool IsClosing() const { return closing_; }

    /// The invisible root; top-level nodes are its children.
    Node& Root() { return *root_; }
    /// Creates an empty node under `parent` (null: the root).
    Node* CreateNode(std::string name, Node* parent = nullptr);
    /// Moves a detached tree into the scene under `parent` (null: the root); it wakes there.
    Node* Adopt(std::unique_ptr<Node> node, Node* parent = nullptr);
    /// First active node with exactly this name, depth first from the root.
    Node* Find(std::string_view name) const;
    /// First behaviour of type T on an active node, depth first.
    template <typename T>
    T* FindComponent() const {
        return root_->GetComponentInChildren<T>(false);
    }

    GameTime& Time() { return time_; }
    const GameTime& Time() const { return time_; }

    /// Runs one frame of `rawSeconds` of real time (clamped and scaled by the clock).
    void Step(float rawSeconds);
    /// Lets every system deliver what it holds back for game code (see
    /// SceneSystem::DeliverEvents). The frame does this after every phase and each behaviour
    /// loop, FlushDestroyed before it frees nodes, Node::Detach before a subtree leaves; call it
    /// to hear at once what a change made outside a frame caused. Does nothing while a
    /// hand-out is under way (that one delivers it) or while the scene closes.
    void HandOutEvents();
    /// Destroys the nodes and behaviours marked for destruction. May be called mid-frame (a
    /// world teardown does, so that nothing of the old world is found or runs again); the
    /// frame's own loops stay valid, their lists are compacted at the frame's end.
    void FlushDestroyed();
    /// Number of behaviours taking part in the frame loop: those enabled on an active node at
    /// least once (a behaviour that never was costs the frame nothing).
    size_t BehaviourCount() const;
    /// Entries of the per-frame Update list (after the last compaction), for statistics.
    size_t UpdateListSize() const { return update_.items.size(); }
    /// Every behaviour with a render role that is enabled on an active node, in the order they
    /// were enabled. Entries removed since the end of the last frame are null: skip them.
    const std::vector<Behaviour*>& Renderables() const { return renderables_; }

    /// Adds a system; systems are stepped in the order they were added.
    template <typename T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back({std::type_index(typeid(T)), std::move(system)});
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    /// The system of type T, created with its default constructor on first use.
    template <typename T>
    T& GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem(std::make_unique<T>());
    }

    /// Runs `hook` every frame at `phase`, after that phase's systems. Returns an id for removal.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

private:
    friend class Node;
    friend class Behaviour;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };

    /// What a frame loop does with one entry of its list.
    enum SlotState : uint8_t {
        Idle = 0,   ///< nothing: disabled, hidden, being destroyed or gone
        Run = 1,    ///< started and enabled on an active node: call it
        Begin = 2,  ///< enabled but not started: Start (then Update) in the Update loop
    };
    /// A per-frame list: the behaviours in the order they joined the loop, and beside each what
    /// the loop does with it. The loop reads the states, a byte each and side by side, and
    /// visits only the behaviours that run, so entries that wait (a hidden pool, a world's
    /// pieces shown once and hidden again before they started) cost the frame almost nothing.
    struct FrameList {
        std::vector<Behaviour*> items;
        std::vector<uint8_t> states;
        bool gaps = false;  ///< entries left empty since the last compaction
    };

    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    /// Writes `b`'s state into its entries; called whenever its started, enabled or
    /// destroying flag changes.
    void RefreshSlots(const Behaviour& b);
    static uint8_t StateOf(const Behaviour& b);
    void AddRenderable(Behaviour& b);
    void RemoveRenderable(Behaviour& b);
    void QueueDestroy(Node& n);
    void QueueDestroy(Behaviour& b);
    void RunPhase(FramePhase phase);
    /// One pass of Update (or LateUpdate) over the per-frame list; a template so that the
    /// loop carries no test of which of the two it calls.
    template <bool Late>
    void RunBehaviours();
    /// Starts the behaviour at `i` of the Update list (then runs its first Update).
    void StartEntry(size_t i);
    void Compact();

    GameTime time_;
    bool closing_ = false;
    bool handingOut_ = false;
    std::vector<SystemEntry> systems_;  // declared before the root: outlives every node
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    FrameList update_;                     // Update (and Start before the first one)
    FrameList late_;                       // LateUpdate
    std::vector<Behaviour*> renderables_;  // what the renderer draws, see Renderables()
    size_t liveBehaviours_ = 0;
    bool renderGaps_ = false;  // renderables_ holds nulls since the last compaction
    bool needsCompact_ = false;
    int loopDepth_ = 0;  // behaviour or hook loops under way: their lists keep their indices
    std::vector<Handle<Node>> destroyQueue_;
    std::vector<Handle<Behaviour>> behaviourDestroyQueue_;
    std::unique_ptr<Node> root_;
};

}  // namespace engine
