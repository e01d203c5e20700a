// Agents steering around a wall walk through trigger volumes: the navigation crowd moves the
// nodes, the physics layer sees them and counts exactly one enter and one leave per crossing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "engine/nav/NavTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::navtest {
namespace {

struct GateCounter : Behaviour {
    std::map<const Node*, int> enters, leaves;
    void OnTriggerEnter(Node& other) override { ++enters[&other]; }
    void OnTriggerExit(Node& other) override { ++leaves[&other]; }
};

TEST(AgentsThroughTriggersTest, AgentsGoAroundAWallAndCrossTheGateOnceEachWay) {
    NavTestScene s;
    s.scene.GetOrAddSystem<PhysicsWorld>();
    // A wall across the middle with a gap at its east end; the gate volume sits in the gap.
    s.AddBox({-2.0f, 0.0f, 0.0f}, {14.0f, 2.0f, 1.0f});
    Node* gate = s.scene.CreateNode("Gate");
    gate->SetPosition({7.0f, 0.0f, 0.0f});
    auto* gateBox = gate->AddComponent<BoxCollider>();
    gateBox->isTrigger = true;
    gateBox->isStatic = true;
    gateBox->size = {6.0f, 1.0f, 1.0f};
    auto* counter = gate->AddComponent<GateCounter>();

    std::vector<NavAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        NavAgent* a = s.AddAgent({-6.0f + 3.0f * i, 0.0f, -6.0f});
        auto* body = a->GetNode()->AddComponent<CircleCollider>();
        body->radius = 0.35f;
        agents.push_back(a);
    }
    s.World().Bake(s.scene);
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination({-6.0f + 3.0f * i, 0.0f, 6.0f});

    const int frames = s.StepUntil(
        [&] {
            for (size_t i = 0; i < agents.size(); ++i)
                if (Ground(agents[i]->GetNode()->Position(), {-6.0f + 3.0f * i, 0.0f, 6.0f}) > 0.5f)
                    return false;
            return true;
        },
        60 * 30);
    std::string where;
    for (auto* a : agents) {
        const glm::vec3 p = a->GetNode()->Position();
        where += fmt::format(" ({:.1f},{:.1f})", p.x, p.z);
    }
    ASSERT_GT(frames, 0) << "every agent arrives on the far side of the wall:" << where;
    for (auto* a : agents) {
        const Node* n = a->GetNode();
        EXPECT_EQ(counter->enters[n], 1) << n->Position().x;
        EXPECT_EQ(counter->leaves[n], 1) << n->Position().x;
    }
}

}  // namespace
}  // namespace engine::navtest
