/*
 * Checks that a cached component lookup never differs from a fresh GetComponent on the same node.
 * Each test fills or queries the cache, changes the node or its behaviours, then asks again. The
 * risky cases are those where the remembered component has been destroyed or its node freed, since
 * a stale pointer would then be returned.
 */
#include "engine/core/ComponentCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Part : Behaviour {};
struct Other : Behaviour {};

// The kept answer must be what GetComponent would say now, after each kind of change a node's
// behaviours can go through between two frames.
TEST(ComponentCacheTest, AlwaysAnswersWhatGetComponentWouldAnswerNow) {
    struct Case {
        const char* name;
        // Each change runs after the cache has been filled and picks the node for the second
        // question, which may be null.
        std::function<Node*(Scene& scene, Node& node)> change;  ///< returns the node asked next
    };
    const std::vector<Case> cases{
        {"nothing changes", [](Scene&, Node& n) { return &n; }},
        {"the component is being destroyed",
         [](Scene&, Node& n) {
             // No step follows, so the component is marked for destruction but the scene has not
             // yet moved on.
             n.GetComponent<Part>()->Destroy();
             return &n;
         }},
        {"the component is gone and a new one added",
         [](Scene& scene, Node& n) {
             n.GetComponent<Part>()->Destroy();
             // The step lets the destruction take effect before the new component is added, so the
             // cache still remembers one that is gone.
             scene.Step(0.0f);
             n.AddComponent<Part>();
             return &n;
         }},
        {"a second one is added after it",
         [](Scene&, Node& n) {
             n.AddComponent<Part>();
             return &n;
         }},
        {"another node is asked",
         [](Scene& scene, Node&) {
             Node* other = scene.CreateNode("other");
             other->AddComponent<Part>();
             return other;
         }},
        {"another node without one is asked", [](Scene& scene, Node&) { return scene.CreateNode("bare"); }},
        {"no node is asked", [](Scene&, Node&) { return static_cast<Node*>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Node* node = scene.CreateNode("n");
        // Other goes in first, so the Part is not simply the node's first behaviour.
        node->AddComponent<Other>();
        node->AddComponent<Part>();
        ComponentCache<Part> cache;
        // This first Get fills the cache; without it the Get after the change would be a plain
        // first lookup and prove nothing.
        ASSERT_EQ(cache.Get(node), node->GetComponent<Part>());
        Node* asked = c.change(scene, *node);
        // A null node must give null, and the test guards its own GetComponent call for that case.
        EXPECT_EQ(cache.Get(asked), asked ? asked->GetComponent<Part>() : nullptr);
    }
}

TEST(ComponentCacheTest, ANodeWithoutOneIsAskedAgainUntilOneIsAdded) {
    Scene scene;
    Node* node = scene.CreateNode("n");
    ComponentCache<Part> cache;
    // A miss must not be remembered, or the Part added next would stay unseen.
    EXPECT_EQ(cache.Get(node), nullptr);
    Part* added = node->AddComponent<Part>();
    EXPECT_EQ(cache.Get(node), added);
}

TEST(ComponentCacheTest, ANodeFreedAndAnotherAtTheSameAddressIsLookedUpAfresh) {
    Scene scene;
    ComponentCache<Part> cache;
    // The node is owned here and not by the scene, so reset() frees it at once. `address` is
    // afterwards only compared, not followed.
    auto first = std::make_unique<Node>("first");
    first->AddComponent<Part>();
    Node* address = first.get();
    ASSERT_NE(cache.Get(address), nullptr);
    first.reset();
    // Whatever lives at that address now, the kept component went with the old node.
    auto second = std::make_unique<Node>("second");
    // The allocator may or may not reuse the address, so the check holds for both. The second node
    // has no Part, and any non-null answer would be the freed one.
    EXPECT_EQ(cache.Get(second.get()), nullptr) << (address == second.get() ? "same address" : "moved");
}

}  // namespace
}  // namespace engine
