/*
 * Checks the camera's projection from world to screen and back, with a camera south of its target
 * and above it, looking toward +z. WorldToScreen gives pixels with y growing downward, and a z
 * whose sign tells front from behind. VerticalFieldOfView depends on the aspect, width divided by
 * height.
 */
#include "engine/gfx/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"

namespace engine {
namespace {

TEST(CameraTest, GameCameraShowsEastOnTheRightAndNorthUpTheScreen) {
    Scene scene;
    Node* n = scene.CreateNode("Camera");
    n->SetPosition({0, 11, -30});
    n->LookAt({0, 0, -21});
    const Camera* cam = n->AddComponent<Camera>();
    const glm::vec2 size(540, 960);
    const glm::vec3 centre = cam->WorldToScreen({0, 0, -21}, size);
    EXPECT_NEAR(centre.x, 270.0f, 0.5f);
    EXPECT_NEAR(centre.y, 480.0f, 0.5f);
    EXPECT_GT(centre.z, 0.0f);  // in front
    EXPECT_GT(cam->WorldToScreen({2, 0, -21}, size).x, centre.x);
    // The point lies farther north, so it shows higher up, which is a smaller y.
    EXPECT_LT(cam->WorldToScreen({0, 0, -18}, size).y, centre.y);
    EXPECT_LT(cam->WorldToScreen({0, 20, -40}, size).z, 0.0f);  // behind
}

TEST(CameraTest, ATallerScreenThanNineBySixteenSeesAsWideAndMoreAboveAndBelow) {
    Scene scene;
    Node* n = scene.CreateNode("Camera");
    n->SetPosition({0, 11, -30});
    n->LookAt({0, 0, -21});
    Camera* cam = n->AddComponent<Camera>();
    cam->fieldOfView = 62.0f;
    const glm::vec3 east(5, 0, -21);  // on the player's row
    // The share of the width can be compared between screens, where pixels can't.
    const float share = cam->WorldToScreen(east, {540, 960}).x / 540.0f;
    EXPECT_NEAR(cam->WorldToScreen(east, {390, 844}).x / 390.0f, share, 1e-3f) << "as wide";
    // Keeping the width at 390x844 takes about 72 degrees: tan(31) * 0.5625 / 0.462 = 0.73, the
    // tangent of half the new angle.
    EXPECT_GT(cam->VerticalFieldOfView(390.0f / 844.0f), 62.0f) << "taller";
    EXPECT_EQ(cam->VerticalFieldOfView(540.0f / 960.0f), 62.0f);
    EXPECT_EQ(cam->VerticalFieldOfView(720.0f / 405.0f), 62.0f) << "a wider screen keeps its height";
    // Zero turns the widening off, so even a narrow screen keeps the set angle.
    cam->keepWidthBelowAspect = 0.0f;
    EXPECT_EQ(cam->VerticalFieldOfView(390.0f / 844.0f), 62.0f);
}

TEST(CameraTest, ScreenRayThroughAProjectedPointPassesThroughIt) {
    Scene scene;
    Node* n = scene.CreateNode("Camera");
    n->SetPosition({0, 11, -30});
    n->LookAt({0, 0, -21});
    const Camera* cam = n->AddComponent<Camera>();
    const glm::vec2 size(540, 960);
    const glm::vec3 target(3, 0, -19);
    const glm::vec3 px = cam->WorldToScreen(target, size);
    glm::vec3 origin, dir;
    cam->ScreenRay({px.x, px.y}, size, origin, dir);
    const glm::vec3 toTarget = target - origin;
    // For unit vectors the length of the cross product is the sine of the angle between them. It
    // is also 0 for opposite directions, so the dot product below must show that the ray points
    // toward the target.
    EXPECT_LT(glm::length(glm::cross(glm::normalize(toTarget), dir)), 1e-3f);
    EXPECT_GT(glm::dot(toTarget, dir), 0.0f);
}

}  // namespace
}  // namespace engine
