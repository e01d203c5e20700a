/*
 * Checks the arc formula: a straight line from start to end plus 4 * height * t * (1 - t).
 */
#include "framework/EMath.h"

#include <gtest/gtest.h>

namespace {

TEST(EMathTest, ParabolaClampsTheGroundPathButNotTheArc) {
    struct Case {
        float t;
        glm::vec3 expected;
    };
    const glm::vec3 start(0, 0, 0), end(2, 0, 0);
    // At t = 1.2 the ground position stays at x = 2, while the arc gives 4 * 1.2 * -0.2 = -0.96.
    const Case cases[] = {
        {0.0f, {0, 0, 0}},      {0.5f, {1, 1, 0}},      {1.0f, {2, 0, 0}},
        {1.2f, {2, -0.96f, 0}}, {-0.5f, {0, -3.0f, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec3 p = EMath::Parabola(start, end, 1.0f, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.t;
    }
}

TEST(EMathTest, ParabolaRisesAboveTheLineBetweenDifferentHeights) {
    const glm::vec3 p = EMath::Parabola({0, 1, 0}, {0, 3, 4}, 2.0f, 0.25f);
    // The line is at 1 + 0.25 * 2 = 1.5 and the arc adds another 1.5.
    EXPECT_NEAR(p.y, 1.5f + 4 * 2 * 0.25f * 0.75f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
}

}  // namespace
