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
    EXPECT_LT(cam->WorldToScreen({0, 0, -18}, size).y, centre.y);
    EXPECT_LT(cam->WorldToScreen({0, 20, -40}, size).z, 0.0f);  // behind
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
    EXPECT_LT(glm::length(glm::cross(glm::normalize(toTarget), dir)), 1e-3f);
    EXPECT_GT(glm::dot(toTarget, dir), 0.0f);
}

}  // namespace
}  // namespace engine
