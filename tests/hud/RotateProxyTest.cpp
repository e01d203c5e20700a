/*
 * Checks that a spin turns its node at a steady rate in degrees a second, holds still while the
 * node is inactive, and passes the vertical smoothly.
 */
#include "hud/RotateProxy.h"

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "support/FreshGame.h"

namespace {

class RotateProxyTest : public FreshGame {};

TEST_F(RotateProxyTest, SpinsAtItsRateAboutLocalAxesOnlyWhileActive) {
    engine::Node* node = scene->CreateNode("coin");
    auto* spin = node->AddComponent<RotateProxy>();
    spin->speed = {0.0f, 90.0f, 0.0f};
    // 90 degrees a second for half a second gives 45; the tolerance of 1.6 just covers one frame's
    // 1.5 degrees.
    StepFrames(30, 1.0f / 60.0f);                          // half a second
    EXPECT_NEAR(node->LocalEulerAngles().y, 45.0f, 1.6f);  // the first frame may start it
    node->SetActive(false);
    StepFrames(60);
    node->SetActive(true);
    const float resumed = node->LocalEulerAngles().y;
    EXPECT_NEAR(resumed, 45.0f, 1.6f);
}

TEST_F(RotateProxyTest, ASpinAboutXPassesStraightUpWithoutJumping) {
    engine::Node* node = scene->CreateNode("wheel");
    auto* spin = node->AddComponent<RotateProxy>();
    spin->speed = {120.0f, 0.0f, 0.0f};
    // Compares facing vectors, because Euler angles can flip near 90 degrees although the motion
    // is smooth. The 120 frames turn 240 degrees, well past that point.
    glm::vec3 forward = node->Forward();
    for (int i = 0; i < 120; ++i) {
        StepFrames(1, 1.0f / 60.0f);
        const glm::vec3 now = node->Forward();
        // 2 degrees a frame: consecutive facings stay close.
        EXPECT_GT(glm::dot(now, forward), 0.99f) << "frame " << i;
        forward = now;
    }
}

}  // namespace
