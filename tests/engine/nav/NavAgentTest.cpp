/*
 * Walks navigation agents over a small baked floor, one 1/60 s frame at a time, and measures where
 * their nodes end up. The usual order is to build the scene, bake, add agents, set destinations
 * and step; a few tests bake late or bake again to cover the other orders. Walking happens inside
 * Scene::Step, so positions are read after a step, while the results of SetDestination and Warp
 * can be checked at once. Distances ignore height, which has its own assertions. The log ring
 * outlives a single scene, so it is cleared before a message is looked for.
 */
#include "engine/nav/NavAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/nav/NavTestScene.h"

namespace engine {
namespace {

using navtest::Ground;
using navtest::NavTestScene;

// Compares against half the size on x and z and ignores height. The test is strict, so a point
// exactly on a side counts as outside: a 3 x 12 box holds points with |x| below 1.5 and |z| below
// 6.
bool InsideBox(const glm::vec3& p, const glm::vec3& center, const glm::vec3& size) {
    return std::abs(p.x - center.x) < size.x * 0.5f && std::abs(p.z - center.z) < size.z * 0.5f;
}

struct DetourCase {
    const char* what;
    bool circle;
};

TEST(NavAgentTest, AgentWalksAroundAnObstacleWithoutEnteringItsFootprint) {
    const std::vector<DetourCase> cases = {{"a wall", false}, {"a pillar", true}};
    for (const auto& c : cases) {
        NavTestScene t;
        // The wall ends at z = 6 and z = -6 while the floor runs on to 10 on both sides, so a way
        // round exists at either end.
        const glm::vec3 wallSize{3, 2, 12};
        const float pillarRadius = 3.0f;
        if (c.circle)
            t.AddCircle({0, 0, 0}, pillarRadius);
        else
            t.AddBox({0, 0, 0}, wallSize);
        ASSERT_TRUE(t.World().Bake(t.scene)) << c.what;
        NavAgent* agent = t.AddAgent({-7, 0, 0});
        const glm::vec3 goal{7, 0, 0};
        ASSERT_TRUE(agent->SetDestination(goal)) << c.what;
        bool entered = false;
        float widest = 0.0f;
        // The callback runs before the arrival check, so the arriving frame is sampled too. 400
        // frames are about 6.7 s, enough for some 40 m at the default 6 m/s, against a straight
        // distance of 14 m.
        const int frames = t.StepUntil([&] { return agent->ReachedDestination(); }, 400,
                                       [&] {
                                           const glm::vec3 p = agent->GetNode()->Position();
                                           widest = std::max(widest, std::abs(p.z));
                                           const bool inside =
                                               c.circle ? glm::length(glm::vec2(p.x, p.z)) < pillarRadius
                                                        : InsideBox(p, {0, 0, 0}, wallSize);
                                           entered = entered || inside;
                                       });
        EXPECT_GT(frames, 0) << c.what << ": did not arrive";
        EXPECT_FALSE(entered) << c.what;
        // Start and goal both have z = 0, so a straight walk would leave this at 0. Passing the
        // pillar of radius 3 or the wall's end at 6 needs more than 3.
        EXPECT_GT(widest, 3.0f) << c.what << ": no detour taken";
        EXPECT_LE(Ground(agent->GetNode()->Position(), goal), agent->stoppingDistance + 0.01f) << c.what;
        EXPECT_FLOAT_EQ(agent->GetNode()->Position().y, 0.0f) << c.what;
    }
}

// Follows one order through the agent's states: no destination, path pending, path found, arrived,
// reset. The assertions depend on that order, because a single step is what turns a pending path
// into a found one.
TEST(NavAgentTest, ArrivedAgentStopsAndReportsItsPathState) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* agent = t.AddAgent({-5, 0, 0});
    agent->stoppingDistance = 0.5f;
    EXPECT_FALSE(agent->HasDestination());
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), 0.0f);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_TRUE(agent->PathPending());
    // No path has been worked out yet, so the distance must already be usable while it is pending:
    // from -5 to 5 is 10 m.
    EXPECT_NEAR(agent->RemainingDistance(), 10.0f, 0.01f);
    t.scene.Step(navtest::kFrame);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    t.StepUntil([&] { return agent->ReachedDestination(); }, 300);
    ASSERT_TRUE(agent->ReachedDestination());
    EXPECT_LE(agent->RemainingDistance(), 0.5f);
    EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f));
    const glm::vec3 stop = agent->GetNode()->Position();
    // Half a second of further frames catches an agent that drifts or circles around its stopping
    // point.
    for (int i = 0; i < 30; ++i) t.scene.Step(navtest::kFrame);
    EXPECT_LT(Ground(agent->GetNode()->Position(), stop), 0.01f);
    // Arriving does not drop the path; ResetPath does. An agent without a destination also no
    // longer counts as having reached it.
    EXPECT_TRUE(agent->HasPath());
    agent->ResetPath();
    EXPECT_FALSE(agent->HasDestination());
    EXPECT_FALSE(agent->ReachedDestination());
}

TEST(NavAgentTest, VelocityFollowsTheSpeedFieldWhenTheGameChangesIt) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* agent = t.AddAgent({-8, 0, -8}, 2.0f);
    agent->SetDestination({8, 0, 8});
    // With an acceleration of 20, 2 m/s takes about 0.1 s, so 40 frames are ample. The diagonal is
    // over 22 m long, which keeps the agent far from its goal, where braking would spoil both
    // speed readings.
    for (int i = 0; i < 40; ++i) t.scene.Step(navtest::kFrame);
    EXPECT_NEAR(glm::length(agent->Velocity()), 2.0f, 0.05f);
    agent->speed = 4.0f;
    for (int i = 0; i < 40; ++i) t.scene.Step(navtest::kFrame);
    EXPECT_NEAR(glm::length(agent->Velocity()), 4.0f, 0.05f);
    const glm::vec3 v = agent->Velocity();
    EXPECT_GT(v.x, 0.0f);
    EXPECT_GT(v.z, 0.0f);
}

// The node's y belongs to the game and the crowd steers on the ground plane. A height change must
// therefore not be taken for a teleport, which would start the agent again from rest.
TEST(NavAgentTest, HeightSetByTheGameIsKeptAndDoesNotInterruptTheWalk) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* agent = t.AddAgent({-6, 0, 0});
    const glm::vec3 goal{6, 0, 0};
    agent->SetDestination(goal);
    // Reaching 6 m/s at an acceleration of 20 takes 0.3 s, or 18 frames, so the agent is near full
    // speed here and a restart would show as a clear drop.
    for (int i = 0; i < 20; ++i) t.scene.Step(navtest::kFrame);
    Node* node = agent->GetNode();
    const float speedBefore = glm::length(agent->Velocity());
    node->SetPosition(node->Position() + glm::vec3(0, 0.5f, 0));
    t.scene.Step(navtest::kFrame);
    EXPECT_NEAR(glm::length(agent->Velocity()), speedBefore, 0.1f);  // not re-placed from a stand
    EXPECT_GT(t.StepUntil([&] { return agent->ReachedDestination(); }, 300), 0);
    // Compared with the raised height after the whole walk, so a later frame that put the node
    // back on the mesh would fail here.
    EXPECT_FLOAT_EQ(node->Position().y, 0.5f);
}

// With a radius of 0.4, the floor edge at 10 gives 9.6, and the box side at z = 7 gives 7.4. The
// point inside the box leaves through that side because it is 1.5 m away, while the others are 2 m
// or more.
struct OffMeshCase {
    const char* what;
    glm::vec3 asked;
    glm::vec3 expected;  // nearest walkable point (floor edge or obstacle side minus the radius)
};

TEST(NavAgentTest, DestinationOffTheMeshLeadsToTheNearestWalkablePoint) {
    const std::vector<OffMeshCase> cases = {
        {"beyond the floor's east edge", {30, 0, 0}, {9.6f, 0, 0}},
        {"high above the floor", {-3, 6, -3}, {-3, 0, -3}},
        {"inside an obstacle", {5, 0, 5.5f}, {5, 0, 7.4f}},
    };
    for (const auto& c : cases) {
        NavTestScene t;
        t.AddBox({5, 0, 5}, {4, 2, 4});
        ASSERT_TRUE(t.World().Bake(t.scene));
        NavAgent* agent = t.AddAgent({0, 0, 0});
        ASSERT_TRUE(agent->SetDestination(c.asked)) << c.what;
        // Destination returns the point on the mesh, not the one asked for. Ground leaves out y,
        // so the 6 m of height in the second case do not count.
        EXPECT_LT(Ground(agent->Destination(), c.expected), 0.25f) << c.what;
        EXPECT_GT(t.StepUntil([&] { return agent->ReachedDestination(); }, 400), 0) << c.what;
        EXPECT_LT(Ground(agent->GetNode()->Position(), c.expected), 0.3f) << c.what;
    }
}

// Both ways of moving an agent must end the same: the crowd takes over the new place and the
// destination survives.
struct WarpCase {
    const char* what;
    bool throughWarp;  // else the game moves the node itself
};

TEST(NavAgentTest, WarpedAgentContinuesToItsDestinationFromTheNewPlace) {
    const std::vector<WarpCase> cases = {{"Warp", true}, {"node moved directly", false}};
    for (const auto& c : cases) {
        NavTestScene t;
        ASSERT_TRUE(t.World().Bake(t.scene));
        NavAgent* agent = t.AddAgent({-8, 0, -8}, 3.0f);
        const glm::vec3 goal{8, 0, -8};
        agent->SetDestination(goal);
        for (int i = 0; i < 20; ++i) t.scene.Step(navtest::kFrame);
        const glm::vec3 jump{6, 0, 6};
        if (c.throughWarp)
            EXPECT_TRUE(agent->Warp(jump)) << c.what;
        else
            agent->GetNode()->SetPosition(jump);
        // A directly moved node is compared after this step, where a crowd still holding the old
        // place would pull it back. One frame at 3 m/s is 5 cm, well within the 0.2 allowed below.
        t.scene.Step(navtest::kFrame);
        EXPECT_LT(Ground(agent->GetNode()->Position(), jump), 0.2f) << c.what;
        EXPECT_TRUE(agent->HasDestination()) << c.what;
        // From (6, 6) to (8, -8) is about 14.1 m, or some 283 frames at 3 m/s, so 400 leave room
        // for turning and speeding up.
        EXPECT_GT(t.StepUntil([&] { return agent->ReachedDestination(); }, 400), 0) << c.what;
        EXPECT_LT(Ground(agent->GetNode()->Position(), goal), 0.2f) << c.what;
    }
}

TEST(NavAgentTest, WarpOffTheMeshSnapsOntoTheNearestPoint) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* agent = t.AddAgent({0, 0, 0});
    // The target lies 5 m past the floor's edge, yet Warp reports success and places the agent at
    // the edge less its radius, 10 - 0.4 = 9.6. The node has moved before any step.
    EXPECT_TRUE(agent->Warp({15, 0, 0}));
    EXPECT_LT(Ground(agent->GetNode()->Position(), {9.6f, 0, 0}), 0.25f);
}

struct DisableCase {
    const char* what;
    bool deactivateNode;  // else the agent's own enabled flag
};

// Switching off by either route takes the agent out of the crowd at once, without a step.
// Switching on joins it again at the node's current position, with no destination left from
// before.
TEST(NavAgentTest, DisabledAgentStandsForgetsItsDestinationAndRejoinsWhereItIsPlaced) {
    const std::vector<DisableCase> cases = {{"agent disabled", false}, {"node deactivated", true}};
    for (const auto& c : cases) {
        NavTestScene t;
        ASSERT_TRUE(t.World().Bake(t.scene));
        NavAgent* agent = t.AddAgent({-8, 0, 0}, 4.0f);
        Node* node = agent->GetNode();
        auto setOn = [&](bool on) {
            if (c.deactivateNode)
                node->SetActive(on);
            else
                agent->SetEnabled(on);
        };
        agent->SetDestination({8, 0, 0});
        for (int i = 0; i < 20; ++i) t.scene.Step(navtest::kFrame);
        setOn(false);
        EXPECT_FALSE(agent->IsOnNavMesh()) << c.what;
        EXPECT_FALSE(agent->HasDestination()) << c.what;
        EXPECT_EQ(agent->Velocity(), glm::vec3(0.0f)) << c.what;
        EXPECT_EQ(t.World().AgentCount(), 0u) << c.what;
        // Cleared for each case, as the message from the first one would otherwise satisfy the
        // check in the second.
        Log::Ring().Clear();
        EXPECT_FALSE(agent->SetDestination({0, 0, 8})) << c.what;
        EXPECT_TRUE(Log::Ring().Contains("disabled agent")) << c.what;

        // Placed elsewhere while off (a pooled character at a new spawn point).
        const glm::vec3 spawn{2, 0, -7};
        node->SetPosition(spawn);
        for (int i = 0; i < 10; ++i) t.scene.Step(navtest::kFrame);
        // Exact equality is meant: a disabled agent must not write to its node at all, not even a
        // tiny correction.
        EXPECT_EQ(node->Position(), spawn) << c.what;
        setOn(true);
        EXPECT_TRUE(agent->IsOnNavMesh()) << c.what;
        // A remembered destination at (8, 0, 0) would pull the agent away within these 30 frames.
        for (int i = 0; i < 30; ++i) t.scene.Step(navtest::kFrame);
        EXPECT_LT(Ground(node->Position(), spawn), 0.01f) << c.what << ": walked without a destination";

        const glm::vec3 goal{2, 0, 7};
        ASSERT_TRUE(agent->SetDestination(goal)) << c.what;
        EXPECT_GT(t.StepUntil([&] { return agent->ReachedDestination(); }, 300), 0) << c.what;
    }
}

TEST(NavAgentTest, AWalkerMovesOnInEveryFrameNotOnlyWhenTheCrowdSteps) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* agent = t.AddAgent({-6, 0, 0}, 3.0f);
    agent->SetDestination({6, 0, 0});
    for (int i = 0; i < 30; ++i) t.scene.Step(navtest::kFrame);  // up to speed
    float last = agent->GetNode()->Position().x;
    for (int i = 0; i < 12; ++i) {
        t.scene.Step(navtest::kFrame);
        const float x = agent->GetNode()->Position().x;
        // 3 m/s is 5 cm a frame: each frame carries it on by about that much.
        EXPECT_NEAR(x - last, 3.0f * navtest::kFrame, 0.02f) << "frame " << i;
        last = x;
    }
}

TEST(NavAgentTest, DestroyedAgentLeavesTheCrowd) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* a = t.AddAgent({-3, 0, 0});
    NavAgent* b = t.AddAgent({3, 0, 0});
    a->SetDestination({3, 0, 0});
    b->SetDestination({-3, 0, 0});
    t.scene.Step(navtest::kFrame);
    EXPECT_EQ(t.World().AgentCount(), 2u);
    // The count is read after one more frame. The other agent keeps its destination and must still
    // arrive, so removing one agent must not disturb its neighbour.
    a->GetNode()->Destroy();
    t.scene.Step(navtest::kFrame);
    EXPECT_EQ(t.World().AgentCount(), 1u);
    EXPECT_GT(t.StepUntil([&] { return b->ReachedDestination(); }, 300), 0);
}

// The two swap places on the same line, so they meet head-on near the middle and have to step
// aside for each other.
TEST(NavAgentTest, CrossingAgentsKeepApart) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* a = t.AddAgent({-7, 0, 0}, 3.5f);
    NavAgent* b = t.AddAgent({7, 0, 0}, 3.5f);
    a->SetDestination({7, 0, 0});
    b->SetDestination({-7, 0, 0});
    // Starts above the 14 m between the two agents, so the first sample replaces it.
    float closest = 100.0f;
    t.StepUntil(
        [&] { return a->ReachedDestination() && b->ReachedDestination(); }, 400,
        [&] { closest = std::min(closest, Ground(a->GetNode()->Position(), b->GetNode()->Position())); });
    // The frame count from StepUntil is not kept, so arrival is checked here; otherwise a pair
    // that stood blocked at a distance would pass.
    EXPECT_TRUE(a->ReachedDestination());
    EXPECT_TRUE(b->ReachedDestination());
    // Radii add up to 0.8: a small squeeze is fine, walking through each other is not.
    EXPECT_GT(closest, 0.6f);
}

TEST(NavAgentTest, ArrivedAgentPushedAsideWalksBackToItsSpot) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* agent = t.AddAgent({0, 0, 0});
    agent->SetDestination({2, 0, 0});
    ASSERT_GT(t.StepUntil([&] { return agent->ReachedDestination(); }, 200), 0);
    // Arrival is not final: the destination stays set after reaching it, so a push of 3 m makes
    // the agent walk again without a new SetDestination.
    agent->GetNode()->SetPosition({2, 0, 3});  // shoved by the game
    t.scene.Step(navtest::kFrame);
    EXPECT_FALSE(agent->ReachedDestination());
    EXPECT_GT(t.StepUntil([&] { return agent->ReachedDestination(); }, 200), 0);
    EXPECT_LT(Ground(agent->GetNode()->Position(), {2, 0, 0}), 0.2f);
}

// The destination is accepted and held while there is no mesh. Bake itself then places the waiting
// agent, so it is on the mesh before the next step.
TEST(NavAgentTest, AgentsEnabledBeforeTheFirstBakeWaitAndThenWalk) {
    NavTestScene t;
    NavAgent* agent = t.AddAgent({-6, 0, 0});
    EXPECT_TRUE(agent->SetDestination({6, 0, 0}));
    for (int i = 0; i < 10; ++i) t.scene.Step(navtest::kFrame);
    EXPECT_EQ(agent->GetNode()->Position(), glm::vec3(-6, 0, 0));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->PathPending());
    ASSERT_TRUE(t.World().Bake(t.scene));
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_GT(t.StepUntil([&] { return agent->ReachedDestination(); }, 300), 0);
}

TEST(NavAgentTest, RebakeAfterAWorldChangeKeepsAgentsWalkingOnTheNewMesh) {
    NavTestScene t;
    ASSERT_TRUE(t.World().Bake(t.scene));
    NavAgent* a = t.AddAgent({-7, 0, -3});
    NavAgent* b = t.AddAgent({-7, 0, 3});
    const glm::vec3 goalA{7, 0, -3}, goalB{7, 0, 3};
    a->SetDestination(goalA);
    b->SetDestination(goalB);
    for (int i = 0; i < 30; ++i) t.scene.Step(navtest::kFrame);
    // After about 3 m of walking the new world puts a wall across the way ahead.
    const glm::vec3 wallSize{2, 2, 14};
    // The wall covers x from -1 to 1 and z from -7 to 7. Both agents walk at z = 3 or -3, so their
    // old paths run straight through it and they must plan again round an end.
    t.AddBox({0, 0, 0}, wallSize);
    ASSERT_TRUE(t.World().Bake(t.scene));
    // Checked before any step: the bake carries agents and destinations over to the new mesh by
    // itself.
    EXPECT_EQ(t.World().AgentCount(), 2u);
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_TRUE(b->HasDestination());
    bool entered = false;
    t.StepUntil([&] { return a->ReachedDestination() && b->ReachedDestination(); }, 400,
                [&] {
                    entered = entered || InsideBox(a->GetNode()->Position(), {0, 0, 0}, wallSize) ||
                              InsideBox(b->GetNode()->Position(), {0, 0, 0}, wallSize);
                });
    EXPECT_TRUE(a->ReachedDestination());
    EXPECT_TRUE(b->ReachedDestination());
    EXPECT_FALSE(entered);
}

TEST(NavAgentTest, AgentsBeyondTheCrowdCapacityWaitWithAWarning) {
    // Built by hand because the limit is passed in with the settings when the world is created,
    // before any agent asks for a place.
    Scene scene;
    NavBakeSettings s;
    s.maxAgents = 1;
    auto& world = scene.AddSystem(std::make_unique<NavMeshWorld>(s));
    scene.CreateNode("Floor")->AddComponent<NavSurface>();
    ASSERT_TRUE(world.Bake(scene));
    Log::Ring().Clear();
    auto* first = scene.CreateNode("First")->AddComponent<NavAgent>();
    auto* second = scene.CreateNode("Second")->AddComponent<NavAgent>();
    EXPECT_TRUE(first->IsOnNavMesh());
    EXPECT_FALSE(second->IsOnNavMesh());
    EXPECT_TRUE(Log::Ring().Contains("the crowd is full"));
    // Disabling the first agent gives up its place, and the bake that follows lets the waiting one
    // in.
    first->SetEnabled(false);
    ASSERT_TRUE(world.Bake(scene));  // a slot is free again
    EXPECT_TRUE(second->IsOnNavMesh());
}

}  // namespace
}  // namespace engine
