// The way for a new player: the opening glance at the first goal, the head arrow along the
// walk, and the pointer at the screen border towards what is off screen.
#include "player/EdgePointer.h"

#include <gtest/gtest.h>

#include "engine/gfx/Camera.h"
#include "engine/nav/NavMeshWorld.h"
#include "player/ArrowMgr.h"
#include "player/CameraMgr.h"
#include "player/PlayerMgr.h"
#include "support/WholeGame.h"

namespace {

// One target for EdgePointer::Place. Positions are in pixels with y growing downwards, so a target
// below the player expects dir (0, 1). A negative depth means behind the camera.
struct PlaceCase {
    const char* what;
    glm::vec2 target;
    float depth;
    bool shown;
    glm::vec2 dir;  ///< expected pointing, when shown
};

TEST(EdgePointerPlaceTest, OnlyATargetOffScreenGetsAPointerInsideTheBandPointingAtIt) {
    const glm::vec2 screen(540.0f, 960.0f);
    const glm::vec2 player(270.0f, 480.0f);
    // Behind the camera the projection is mirrored. The last target appears below the player, at y
    // 900 against 480, yet the pointer must point up, and it must show although the point falls
    // within the screen.
    const PlaceCase cases[] = {
        {"on screen", {300, 700}, 10.0f, false, {}},
        {"far left", {-400, 480}, 10.0f, true, {-1, 0}},
        {"far right", {2000, 480}, 10.0f, true, {1, 0}},
        {"below", {270, 3000}, 10.0f, true, {0, 1}},
        {"above, towards the HUD", {270, -900}, 10.0f, true, {0, -1}},
        {"behind the camera", {270, 900}, -5.0f, true, {0, -1}},
    };
    for (const PlaceCase& c : cases) {
        glm::vec2 at, dir;
        ASSERT_EQ(EdgePointer::Place(player, c.target, c.depth, screen, at, dir), c.shown) << c.what;
        // Without a pointer, the position and direction carry no expected values.
        if (!c.shown) continue;
        EXPECT_NEAR(dir.x, c.dir.x, 1e-3f) << c.what;
        EXPECT_NEAR(dir.y, c.dir.y, 1e-3f) << c.what;
        // Inside the band: clear of the screen's edges and below the HUD's top controls.
        EXPECT_GE(at.x, EdgePointer::SideInset * screen.x - 0.5f) << c.what;
        EXPECT_LE(at.x, (1.0f - EdgePointer::SideInset) * screen.x + 0.5f) << c.what;
        EXPECT_GE(at.y, EdgePointer::TopInset * screen.y - 0.5f) << c.what;
        EXPECT_LE(at.y, (1.0f - EdgePointer::BottomInset) * screen.y + 0.5f) << c.what;
    }
}

// Boots the whole game, so the marker, camera and walkable ground are the real ones and a change
// to the world's layout can affect these tests.
class FreshStartTest : public WholeGame {
protected:
    void SetUp() override {
        WholeGame::SetUp();
        Boot();
    }
    engine::Node& FirstMarker() { return *ArrowMgr::Instance().ArrowSum.at(0).Get(); }
    glm::vec3 OnScreen(const glm::vec3& world) {
        const engine::Camera* camera =
            CameraMgr::Instance().Camera.Get()->GetComponentInChildren<engine::Camera>();
        return camera->WorldToScreen(world, Screen);
    }
    // Depth must be positive as well, since a point behind the camera can still project to
    // coordinates within the screen.
    static bool Inside(const glm::vec3& p) {
        return p.z > 0 && p.x > 0 && p.y > 0 && p.x < Screen.x && p.y < Screen.y;
    }
    engine::Node* Pointer() { return ArrowMgr::Instance().Pointer.Get()->Find("Pointer"); }
};

TEST_F(FreshStartTest, TheCameraOpensOnTheFirstGoalThenComesBackToThePlayerWithThePointerShowingTheWay) {
    ASSERT_FALSE(Inside(OnScreen(FirstMarker().Position()))) << "the first goal lies off the opening screen";
    // Long enough for the opening glance to bring the marker into view, and short enough that the
    // camera has not gone back yet.
    StepFrames(60);
    EXPECT_TRUE(Inside(OnScreen(FirstMarker().Position())));
    EXPECT_FALSE(Pointer()->ActiveSelf()) << "no pointer to a goal in view";
    StepFrames(60 * 4);
    EXPECT_FALSE(CameraMgr::Instance().isOther);
    EXPECT_TRUE(Inside(OnScreen(PlayerMgr::Instance().Player->Position())));
    EXPECT_TRUE(Pointer()->ActiveSelf()) << "the goal is off screen again: the pointer shows it";
}

TEST_F(FreshStartTest, TheHeadArrowPointsAlongTheWalkToTheFirstTreeNotThroughTheGardenFence) {
    StepFrames(3);
    engine::Node& arrow = *PlayerMgr::Instance().ArrowRoot.Get();
    ASSERT_TRUE(arrow.ActiveSelf());
    const auto& nav = *scene->GetSystem<engine::NavMeshWorld>();
    const glm::vec3 from = PlayerMgr::Instance().Player->Position();
    const glm::vec3 aim = ArrowMgr::Instance().AimPoint();
    // Height is dropped so that the samples below follow the arrow's heading along the ground.
    const glm::vec3 forward = glm::normalize(glm::vec3(arrow.Forward().x, 0, arrow.Forward().z));
    // Every step along the arrow up to the corner it points at can be walked.
    const float reach = glm::length(glm::vec2(aim.x - from.x, aim.z - from.z));
    // Keeps the loop from passing without checking anything: a reach above 1 m gives at least four
    // samples, at 0.25, 0.5, 0.75 and 1 m.
    ASSERT_GT(reach, 1.0f);
    for (float s = 0.25f; s < reach; s += 0.25f) {
        glm::vec3 on;
        const glm::vec3 step = from + forward * s;
        // The 0.05 search radius turns the nearest-point query into a test of whether the sample
        // itself lies on the walkable mesh.
        ASSERT_TRUE(nav.NearestPoint(step, 0.05f, on))
            << "off the walk at (" << step.x << ", " << step.z << ")";
    }
    // The straight line to the marker would cross the fence.
    const glm::vec3 marker = FirstMarker().Position();
    const glm::vec3 straight = glm::normalize(glm::vec3(marker.x - from.x, 0, marker.z - from.z));
    bool blocked = false;
    // Stops at the first sample off the mesh; one is enough to show that the direct way is closed.
    for (float s = 0.25f; s < glm::distance(from, marker) && !blocked; s += 0.25f) {
        glm::vec3 on;
        blocked = !nav.NearestPoint(from + straight * s, 0.05f, on);
    }
    // If the layout ever opened the direct way, an arrow aimed straight at the marker would pass
    // the checks above as well. This makes the test fail then, so it cannot lose its meaning
    // unnoticed.
    EXPECT_TRUE(blocked) << "the case this guards: a fence between the player and the first tree";
}

}  // namespace
