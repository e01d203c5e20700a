/*
 * Drives a SplineFollower along short straight splines by stepping a Scene with fixed frame times,
 * then checks where its node ends up. Distance grows by speed times frame time, so the expected
 * positions follow from the frame count. The fixture's counter, raised by the end callback, shows
 * how often an arrival was reported. The last test builds its own scene and creates the follower
 * through the ComponentRegistry instead.
 */
#include "engine/spline/SplineFollower.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Members initialise in declaration order: MakeSpline needs conveyor, which needs scene, so their
// order must stay. The second spline starts at (10, 0, 0), where the first ends.
struct FollowerFixture : ::testing::Test {
    Scene scene;
    Node* conveyor = scene.CreateNode("conveyor");
    Spline* first = MakeSpline("0", {{0, 0, 0}, {10, 0, 0}});
    Spline* second = MakeSpline("1", {{10, 0, 0}, {10, 0, 20}});
    Node* item = scene.CreateNode("FollowObj");
    SplineFollower* follower = item->AddComponent<SplineFollower>();
    int arrivals = 0;

    Spline* MakeSpline(const char* name, std::vector<glm::vec3> points) {
        auto* s = conveyor->CreateChild(name)->AddComponent<Spline>();
        s->SetPoints(std::move(points));
        return s;
    }
    void SetUp() override {
        follower->onReachedEnd = [this](SplineFollower&) { ++arrivals; };
    }
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) scene.Step(dt);
    }
};

TEST_F(FollowerFixture, MovesAtItsSpeedAndReportsTheEndOncePerArrival) {
    follower->SetSpline(first);
    follower->followSpeed = 4.0f;
    Run(10);
    EXPECT_NEAR(follower->Distance(), 4.0f, 1e-4f);
    EXPECT_NEAR(item->Position().x, 4.0f, 1e-3f);
    EXPECT_FALSE(follower->ReachedEnd());
    // Twenty more frames would bring the distance to 12 on a spline of length 10, so the node must
    // stop at the end and the surplus frames must not report again.
    Run(20);
    EXPECT_TRUE(follower->ReachedEnd());
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(item->Position().x, 10.0f, 1e-3f);

    follower->SetDistance(9.0f);  // leaving the end allows the next arrival
    EXPECT_FALSE(follower->ReachedEnd());
    // From 9, five frames of 0.4 would reach 11, past the end once more.
    Run(5);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(FollowerFixture, SwitchingSplinesStartsTheNewOneAndKeepsTheSpeed) {
    follower->SetSpline(first);
    follower->followSpeed = 2.6f;
    Run(50);
    ASSERT_EQ(arrivals, 1);
    follower->SetSpline(second);
    EXPECT_FLOAT_EQ(follower->followSpeed, 2.6f);
    EXPECT_FALSE(follower->ReachedEnd());
    // No frame has run since the switch, so SetSpline itself must place the node at the new start.
    EXPECT_NEAR(glm::length(item->Position() - glm::vec3(10, 0, 0)), 0.0f, 1e-3f);
    Run(10);
    EXPECT_NEAR(item->Position().z, 2.6f, 1e-3f);
    // 110 frames of 0.26 make 28.6, beyond the second spline's length of 20.
    Run(100);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(FollowerFixture, FollowRotationTurnsTheNodeAlongTheCurve) {
    follower->followRotation = true;
    follower->SetSpline(second);
    EXPECT_NEAR(glm::length(item->Forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-3f);
    follower->SetSpline(first);
    EXPECT_NEAR(glm::length(item->Forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
}

TEST_F(FollowerFixture, DestroyedSplineLeavesTheFollowerWhereItIs) {
    follower->SetSpline(first);
    follower->followSpeed = 1.0f;
    Run(10);
    first->GetNode()->Destroy();  // at the end of the next frame, which still moves it
    // Ten frames gave 1.0, the first of these adds 0.1, and the other nine find no spline and
    // leave the node at 1.1.
    Run(10);
    EXPECT_EQ(follower->GetSpline(), nullptr);
    EXPECT_NEAR(item->Position().x, 1.1f, 1e-3f);
}

TEST(SplineFollowerPrefabTest, FindsItsSplineBySiblingPathAtStart) {
    Scene scene;
    Node* root = scene.CreateNode("Factory");
    root->CreateChild("belt")->AddComponent<Spline>()->SetPoints({{0, 0, 0}, {0, 0, 3}});
    Node* item = root->CreateChild("FollowObj");
    auto* f = dynamic_cast<SplineFollower*>(ComponentRegistry::Instance().Create(
        "SplineFollower", *item, {{"spline", "belt"}, {"followSpeed", 1.5}}));
    ASSERT_NE(f, nullptr);
    // One frame must both resolve the sibling name and move the node: 1.5 times a third of a
    // second is 0.5.
    scene.Step(1.0f / 3.0f);
    ASSERT_NE(f->GetSpline(), nullptr);
    EXPECT_NEAR(item->Position().z, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
