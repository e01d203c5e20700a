#include <gtest/gtest.h>

#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Counter : Behaviour {
    int* updates;
    int* lates;
    Counter(int* u, int* l) : updates(u), lates(l) {}
    void Update() override { ++*updates; }
    void LateUpdate() override { ++*lates; }
};

TEST(SceneLoopTest, UpdatesRunOnlyForEnabledBehavioursOnActiveNodes) {
    const struct {
        const char* name;
        void (*change)(Node& parent, Node& node, Counter& c);
        int wantUpdates;  // over two frames after the change
    } cases[] = {
        {"untouched", [](Node&, Node&, Counter&) {}, 2},
        {"disabled", [](Node&, Node&, Counter& c) { c.SetEnabled(false); }, 0},
        {"re-enabled", [](Node&, Node&, Counter& c) { c.SetEnabled(false), c.SetEnabled(true); }, 2},
        {"node inactive", [](Node&, Node& n, Counter&) { n.SetActive(false); }, 0},
        {"parent inactive", [](Node& p, Node&, Counter&) { p.SetActive(false); }, 0},
        {"parent back on", [](Node& p, Node&, Counter&) { p.SetActive(false), p.SetActive(true); }, 2},
        {"behaviour destroyed", [](Node&, Node&, Counter& c) { c.Destroy(); }, 0},
    };
    for (const auto& c : cases) {
        Scene scene;
        Node* parent = scene.CreateNode("p");
        Node* node = parent->CreateChild("n");
        int updates = 0, lates = 0;
        Counter* counter = node->AddComponent<Counter>(&updates, &lates);
        scene.Step(0.016f);
        c.change(*parent, *node, *counter);
        updates = lates = 0;
        scene.Step(0.016f);
        scene.Step(0.016f);
        EXPECT_EQ(updates, c.wantUpdates) << c.name;
        EXPECT_EQ(lates, c.wantUpdates) << c.name;
    }
}

}  // namespace
}  // namespace engine
