/*
 * Checks that a Spline is measured and sampled by distance along the curve, in world space. Points
 * go in through SetPoints or through prefab parameters, and Length, Evaluate, Tangent and
 * RotationAt are compared with values worked out by hand. Most cases use straight lines, where the
 * point at a distance is known exactly; the bend is checked by comparing the spacing of its
 * samples.
 */
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

TEST(SplineTest, StraightLineLengthEqualsItsLengthWhateverThePointSpacing) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        float length;
    };
    const std::vector<Case> cases = {
        {"two points", {{0, 0, 0}, {10, 0, 0}}, 10.0f},
        {"uneven spacing", {{0, 0, 0}, {1, 0, 0}, {7, 0, 0}, {10, 0, 0}}, 10.0f},
        {"diagonal", {{0, 0, 0}, {3, 4, 0}}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node n("belt");
        auto* s = n.AddComponent<Spline>();
        s->SetPoints(c.points);
        EXPECT_NEAR(s->Length(), c.length, 1e-3f);
        const glm::vec3 dir = glm::normalize(c.points.back() - c.points.front());
        // With uneven spacing, 0.3 and 0.8 of the length fall at 3 and 8, inside the spans from 1
        // to 7 and from 7 to 10. Sampling that gave each span an equal share of the distance would
        // miss both.
        for (float d : {0.0f, 0.3f * c.length, 0.8f * c.length, c.length})
            EXPECT_NEAR(glm::length(s->Evaluate(d) - (c.points.front() + dir * d)), 0.0f, 2e-3f) << d;
    }
}

TEST(SplineTest, EqualDistanceStepsAreEqualStepsAlongABend) {
    Node n("corner");
    auto* s = n.AddComponent<Spline>();
    s->SetPoints({{0, 0, 0}, {4, 0, 0}, {6, 0, 2}, {6, 0, 6}});
    EXPECT_EQ(s->Evaluate(0.0f), glm::vec3(0, 0, 0));
    EXPECT_NEAR(glm::length(s->Evaluate(s->Length()) - glm::vec3(6, 0, 6)), 0.0f, 1e-4f);
    const int steps = 100;
    const float step = s->Length() / steps;
    for (int i = 0; i < steps; ++i) {
        // A chord is slightly shorter than the arc it cuts where the curve bends, so the two
        // percent tolerance covers that difference as well as sampling error.
        const float chord = glm::length(s->Evaluate(step * (i + 1)) - s->Evaluate(step * i));
        EXPECT_NEAR(chord, step, step * 0.02f) << i;
    }
}

TEST(SplineTest, FollowsItsNodeTransformAndClampsDistances) {
    Scene scene;
    Node* conveyor = scene.CreateNode("conveyor");
    auto* s = conveyor->CreateChild("0")->AddComponent<Spline>();
    s->SetPoints({{0, 0, 0}, {0, 0, 4}});
    // Sampled once before the node moves, so that a world position kept from this call would show
    // up as stale below.
    EXPECT_NEAR(s->Evaluate(2.0f).z, 2.0f, 1e-4f);
    conveyor->SetLocalPosition({10.48f, 0.3544f, -17.17f});
    conveyor->SetLocalEulerAngles({0, 90, 0});  // local +z turns to world +x
    // Distance 2 along local +z becomes 2 along world +x: 10.48 + 2 = 12.48. The next two
    // distances, -5 and 99, clamp to 0 and 4, giving 10.48 and 14.48.
    EXPECT_NEAR(glm::length(s->Evaluate(2.0f) - glm::vec3(12.48f, 0.3544f, -17.17f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(s->Evaluate(-5.0f) - glm::vec3(10.48f, 0.3544f, -17.17f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(s->Evaluate(99.0f) - glm::vec3(14.48f, 0.3544f, -17.17f)), 0.0f, 1e-3f);
    EXPECT_NEAR(s->Tangent(1.0f).x, 1.0f, 1e-3f);
    EXPECT_NEAR(glm::length(s->RotationAt(1.0f) * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
}

TEST(SplineTest, TooFewPointsGiveAZeroLengthCurve) {
    Node n("empty");
    n.SetLocalPosition({1, 2, 3});
    auto* s = n.AddComponent<Spline>();
    EXPECT_EQ(s->Length(), 0.0f);
    // Without points the curve collapses to the node's own position; with one point it is that
    // point in world space, (1, 0, 0) + (1, 2, 3) = (2, 2, 3).
    EXPECT_EQ(s->Evaluate(1.0f), glm::vec3(1, 2, 3));
    s->SetPoints({{1, 0, 0}});
    EXPECT_EQ(s->Length(), 0.0f);
    EXPECT_EQ(s->Evaluate(1.0f), glm::vec3(2, 2, 3));
}

TEST(SplineTest, LoadsControlPointsFromPrefabParametersSkippingBadOnes) {
    Node n("belt");
    auto* s = dynamic_cast<Spline*>(
        ComponentRegistry::Instance().Create("Spline", n, {{"points", {{0, 0, 0}, {1, 2}, "x", {0, 0, 6}}}}));
    ASSERT_NE(s, nullptr);
    // The entry with two numbers and the string are dropped, and the remaining two points lie 6
    // apart.
    EXPECT_EQ(s->Points().size(), 2u);
    EXPECT_NEAR(s->Length(), 6.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
