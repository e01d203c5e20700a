/*
 * Edits the scene tree from inside lifecycle callbacks and checks that Awake, OnEnable, OnDisable
 * and OnDestroy still pair up. The Probe behaviours write into a Tally that lives outside the
 * scene, so the counts can be read after the scene has gone. Each test builds nodes, drives them
 * with SetActive, Step or Destroy, then compares counts or node state. Hooks are set on the
 * pointer AddComponent returns, so a test that hooks Awake keeps the node inactive until the hook
 * is in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

// Counts every lifecycle callback by behaviour id; hooks let a case edit the scene from inside.
struct Tally {
    // Missing keys read as 0, since operator[] inserts a zero, so a callback that never ran needs
    // no special case.
    std::map<std::string, std::map<std::string, int>> calls;
    int Of(const std::string& id, const std::string& what) { return calls[id][what]; }
};

struct Probe : Behaviour {
    Tally* tally;
    std::string id;
    std::function<void(Probe&)> onAwake, onStart, onDestroy;
    Probe(Tally* t, std::string i) : tally(t), id(std::move(i)) {}
    void Awake() override {
        // Counted before the hook runs, so a hook that destroys its own behaviour is still
        // tallied.
        ++tally->calls[id]["Awake"];
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { ++tally->calls[id]["OnEnable"]; }
    void Start() override {
        ++tally->calls[id]["Start"];
        if (onStart) onStart(*this);
    }
    void OnDisable() override { ++tally->calls[id]["OnDisable"]; }
    void OnDestroy() override {
        ++tally->calls[id]["OnDestroy"];
        if (onDestroy) onDestroy(*this);
    }
};

// A behaviour woke as often as expected (0 or 1), was destroyed exactly when it woke, and was
// disabled as often as enabled.
void ExpectBalanced(Tally& tally, const std::string& id, int awakes, const char* name) {
    EXPECT_EQ(tally.Of(id, "Awake"), awakes) << name << " " << id;
    EXPECT_EQ(tally.Of(id, "OnDestroy"), tally.Of(id, "Awake")) << name << " " << id;
    // Comparing the two counts also covers a behaviour that never woke: 0 enables against 0
    // disables.
    EXPECT_EQ(tally.Of(id, "OnEnable"), tally.Of(id, "OnDisable")) << name << " " << id;
}

TEST(LifecycleEdgeTest, CallbacksStayBalancedWhenCallbacksEditTheTree) {
    const struct {
        const char* name;
        // Builds under `scene`, returns the node whose destruction ends the case.
        std::function<Node*(Scene&, Tally&)> build;
        std::vector<std::pair<std::string, int>> ids;  ///< behaviour id, expected Awake calls
    } cases[] = {
        {"a child made while its parent is destroyed",
         [](Scene& s, Tally& t) {
             Node* p = s.CreateNode("p");
             p->AddComponent<Probe>(&t, "p")->onDestroy = [&t](Probe& self) {
                 self.GetNode()->CreateChild("late")->AddComponent<Probe>(&t, "late");
             };
             return p;
         },
         {{"p", 1}, {"late", 0}}},  // born dying: it never wakes
        {"a live node moved into a parent being destroyed",
         [](Scene& s, Tally& t) {
             Node* p = s.CreateNode("p");
             Node* other = s.CreateNode("other");
             other->AddComponent<Probe>(&t, "other");
             // The hook runs late, when other might already be gone, so it goes through a handle
             // and not the raw pointer.
             Handle<Node> moved(other);
             p->AddComponent<Probe>(&t, "p")->onDestroy = [moved](Probe& self) {
                 if (Node* n = moved.Get()) n->SetParent(self.GetNode(), true);
             };
             return p;
         },
         {{"p", 1}, {"other", 1}}},
        {"a behaviour added to a node while it is destroyed",
         [](Scene& s, Tally& t) {
             Node* p = s.CreateNode("p");
             p->AddComponent<Probe>(&t, "p")->onDestroy = [&t](Probe& self) {
                 // Unlike the late child above, this one is expected to wake, so it then owes one
                 // OnDestroy and an OnDisable for its OnEnable.
                 self.GetNode()->AddComponent<Probe>(&t, "added");
             };
             return p;
         },
         {{"p", 1}, {"added", 1}}},
        {"a component added during Awake",
         [](Scene& s, Tally& t) {
             Node* p = s.CreateNode("p");
             p->SetActive(false);  // Awake runs on activation, after the hook is set
             p->AddComponent<Probe>(&t, "p")->onAwake = [&t](Probe& self) {
                 self.GetNode()->AddComponent<Probe>(&t, "q");
             };
             p->SetActive(true);
             return p;
         },
         {{"p", 1}, {"q", 1}}},
        {"a parent and its child destroyed in the same frame",
         [](Scene& s, Tally& t) {
             Node* p = s.CreateNode("p");
             Node* c = p->CreateChild("c");
             p->AddComponent<Probe>(&t, "p");
             c->AddComponent<Probe>(&t, "c")->onStart = [](Probe& self) { self.GetNode()->Destroy(); };
             return p;
         },
         {{"p", 1}, {"c", 1}}},
        {"a child moved from an active to an inactive parent and back",
         [](Scene& s, Tally& t) {
             Node* p = s.CreateNode("p");
             Node* off = s.CreateNode("off");
             off->SetActive(false);
             Node* c = p->CreateChild("c");
             c->AddComponent<Probe>(&t, "c");
             // Leaving for an inactive parent disables c and coming back enables it again, so that
             // pair may run more than once while Awake must stay at 1.
             c->SetParent(off, true);
             c->SetParent(p, true);
             return p;
         },
         {{"c", 1}}},
    };
    for (const auto& c : cases) {
        // Outlives the inner scope, because callbacks that run while the scene is torn down still
        // write to it.
        Tally tally;
        {
            Scene scene;
            Node* end = c.build(scene, tally);
            scene.Step(0.016f);
            end->Destroy();
            // The first Step carries out the destruction; the second gives anything a hook left
            // behind one more frame before the scene itself goes.
            scene.Step(0.016f);
            scene.Step(0.016f);
        }
        for (const auto& [id, awakes] : c.ids) ExpectBalanced(tally, id, awakes, c.name);
    }
}

TEST(LifecycleEdgeTest, ABehaviourDestroyedDuringAwakeIsNeverEnabledOrStarted) {
    // Declared before the scene, so it is destroyed after it: the behaviours hold a raw pointer to
    // it.
    Tally tally;
    Scene scene;
    Node* n = scene.CreateNode("n");
    n->SetActive(false);  // Awake runs on activation, after the hook is set
    n->AddComponent<Probe>(&tally, "p")->onAwake = [](Probe& self) { self.Destroy(); };
    n->SetActive(true);
    scene.Step(0.016f);
    EXPECT_EQ(tally.Of("p", "OnEnable"), 0);
    EXPECT_EQ(tally.Of("p", "Start"), 0);
    // Awake did run, so OnDestroy is owed exactly once even though OnEnable was skipped.
    EXPECT_EQ(tally.Of("p", "OnDestroy"), 1);
    EXPECT_TRUE(n->Behaviours().empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Brings its node to the front (last sibling) when enabled or when disabled.
struct ToFront : Behaviour {
    bool onDisable = false;
    explicit ToFront(bool d) : onDisable(d) {}
    // Changes the order of the parent's children while the parent may be in the middle of passing
    // its new state down to them.
    void OnEnable() override {
        if (!onDisable) GetNode()->SetAsLastSibling();
    }
    void OnDisable() override {
        if (onDisable) GetNode()->SetAsLastSibling();
    }
};

// With children a, b, c, moving b last gives a, c, b. A walk by index that had just handled b at 1
// would go on to 2, find b again and never reach c, so c would keep the old active state.
TEST(LifecycleEdgeTest, ASiblingMovedFromOnEnableOrOnDisableLeavesNoSiblingBehind) {
    for (const bool activating : {true, false}) {
        Scene scene;
        Node* parent = scene.CreateNode("p");
        // A new node starts active, so the activating case has to hide it first for the later
        // SetActive to be a change.
        if (activating) parent->SetActive(false);
        parent->CreateChild("a");
        parent->CreateChild("b")->AddComponent<ToFront>(!activating);
        parent->CreateChild("c");
        parent->SetActive(activating);
        for (const auto& child : parent->Children())
            EXPECT_EQ(child->ActiveInHierarchy(), activating)
                << child->Name() << " activating " << activating;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Awake runs once, so the node is hidden on its first activation and stays visible on the second.
struct HidesItsNodeInAwake : Behaviour {
    int enables = 0, updates = 0;
    void Awake() override { GetNode()->SetActive(false); }
    void OnEnable() override { ++enables; }
    void Update() override { ++updates; }
};

TEST(LifecycleEdgeTest, ABehaviourWhoseAwakeHidesItsNodeIsNotEnabledUntilTheNodeShows) {
    Scene scene;
    Node* n = scene.CreateNode("n");
    n->SetActive(false);
    auto* b = n->AddComponent<HidesItsNodeInAwake>();
    n->SetActive(true);  // Awake runs and hides the node again
    scene.Step(0.016f);
    EXPECT_FALSE(n->ActiveInHierarchy());
    EXPECT_EQ(b->enables, 0);
    EXPECT_EQ(b->updates, 0);
    n->SetActive(true);
    scene.Step(0.016f);
    EXPECT_EQ(b->enables, 1);
    // The one update comes from the second Step; the first Step ran while the node was hidden.
    EXPECT_EQ(b->updates, 1);
}

}  // namespace
}  // namespace engine
