/*
 * Drives tweens by hand through a real Scene and checks what they leave in captured variables and
 * node transforms. A test that animates creates its Scene first, starts tweens through the static
 * Tween functions, then advances time with Scene::Step. Tween::Float and Tween::Int take no scene
 * argument, so they need one to be alive already; without it they give an empty handle. Getters
 * and setters capture locals by reference, so those locals must outlive the steps. A TweenHandle
 * turns false once its tween has ended, and TweenManager::Of(scene) counts what still plays.
 */
#include "engine/core/Tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TweenManager.h"

namespace engine {
namespace {

constexpr float kEps = 1e-5f;

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = kEps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// OutQuad is 1 - (1 - t)^2, so 0.25 gives 1 - 0.5625 = 0.4375. InOutQuad is 2t^2 up to the middle
// and mirrored after it: 0.25 gives 0.125 and 0.75 gives 0.875. The last row pins the clamping of
// t to 0..1: unclamped, OutQuad at 2 would fall back to 0 and Linear at -1 would give -1.
TEST(TweenTest, EasingCurvesHaveTheirKnownValues) {
    const struct {
        Ease ease;
        float t, want;
    } cases[] = {
        {Ease::Linear, 0.0f, 0.0f},    {Ease::Linear, 0.25f, 0.25f},     {Ease::Linear, 1.0f, 1.0f},
        {Ease::OutQuad, 0.0f, 0.0f},   {Ease::OutQuad, 0.25f, 0.4375f},  {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 1.0f, 1.0f},   {Ease::InOutQuad, 0.0f, 0.0f},    {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InOutQuad, 1.0f, 1.0f},
        {Ease::OutQuad, 2.0f, 1.0f},   {Ease::Linear, -1.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Tween::Evaluate(c.ease, c.t), c.want) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(TweenTest, FloatTweenStepsToExactlyItsEndAndCompletesOnce) {
    Scene scene;
    float value = 0.1f;
    int updates = 0, completes = 0;
    // From 0.1 to 0.7 in 0.3 seconds, a step of 0.1 covers a third of the way, or 0.2: the values
    // are 0.3, 0.5 and 0.7. Steps four and five run after the end and must change nothing.
    TweenHandle h = Tween::Float([&] { return value; }, [&](float v) { value = v; }, 0.7f, 0.3f)
                        .SetEase(Ease::Linear)
                        .OnUpdate([&] { ++updates; })
                        .OnComplete([&] { ++completes; });
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        scene.Step(0.1f);
        seen.push_back(value);
    }
    EXPECT_NEAR(seen[0], 0.3f, kEps);
    EXPECT_NEAR(seen[1], 0.5f, kEps);
    EXPECT_EQ(seen[2], 0.7f);  // bit-exact end value, not a blend that lands close to it
    EXPECT_EQ(seen[4], 0.7f);
    // The step that reaches the end still counts as an update, and the two steps after it add
    // neither an update nor a second completion.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h);
    EXPECT_EQ(h.Get(), nullptr);
}

TEST(TweenTest, StartValueIsReadOnTheFirstStepAndDefaultEaseIsOutQuad) {
    Scene scene;
    float value = 0.0f;
    Tween::Float([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    value = 2.0f;  // set after creation, before the first step
    scene.Step(0.25f);
    // With the start read as 2, a quarter of the time gives 2 + 8 * 0.4375 = 5.5. Had the getter
    // been called at creation, the start would be 0 and the result 4.375.
    EXPECT_NEAR(value, 2.0f + 8.0f * 0.4375f, kEps);
}

TEST(TweenTest, IntTweenRoundsToTheNearestInteger) {
    Scene scene;
    int value = 0;
    Tween::Int([&] { return value; }, [&](int v) { value = v; }, 10, 1.0f).SetEase(Ease::Linear);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        scene.Step(0.25f);
        seen.push_back(value);
    }
    // The exact values are 2.5, 5, 7.5 and 10. Both halves go up, so truncation (2 and 7) and
    // rounding halves to even (2 for 2.5) would fail here.
    EXPECT_EQ(seen, (std::vector<int>{3, 5, 8, 10}));
}

TEST(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    const struct {
        const char* how;
        float wantValue;
        int wantCompletes;
    } cases[] = {{"kill", 0.25f, 0}, {"complete", 1.0f, 1}, {"kill-complete", 1.0f, 1}};
    for (const auto& c : cases) {
        Scene scene;
        float value = 0.0f;
        int completes = 0;
        TweenHandle h = Tween::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .OnComplete([&] { ++completes; });
        scene.Step(0.25f);
        const std::string how = c.how;
        if (how == "kill") h.Kill();
        if (how == "complete") h.Complete();
        if (how == "kill-complete") h.Kill(true);
        EXPECT_FALSE(h) << how;
        h.Complete();  // a second end does nothing
        // Two more seconds, twice the tween's length, so a tween that was still running would move
        // the value or complete again.
        for (int i = 0; i < 8; ++i) scene.Step(0.25f);
        EXPECT_FLOAT_EQ(value, c.wantValue) << how;
        EXPECT_EQ(completes, c.wantCompletes) << how;
    }
}

TEST(TweenTest, CallbacksMayKillTheirTweenOrStartTheNextOne) {
    Scene scene;
    float a = 0.0f, b = 0.0f;
    TweenHandle first;
    int aUpdates = 0;
    // The callback captures the handle by reference. That works because OnUpdate first runs in a
    // step, after the assignment to first is done. Kill here ends the tween while the manager is
    // still stepping it, and Kill(true) on the ended tween must not jump a to 1.
    first = Tween::Float([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).OnUpdate([&] {
        ++aUpdates;
        first.Kill();
        first.Kill(true);  // already ended: nothing
    });
    TweenHandle chained;
    // A duration of zero completes on the first step, which makes OnComplete start the next tween
    // in the middle of that step.
    Tween::Float([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f).OnComplete([&] {
        chained = Tween::Float([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    });
    scene.Step(0.25f);
    EXPECT_EQ(aUpdates, 1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(chained);
    EXPECT_EQ(b, 0.0f);  // a tween started from a callback steps from the next frame on
    // The chained tween lasts 0.5 seconds, so this step takes it to one half and the next one to
    // its end.
    scene.Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    scene.Step(0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(aUpdates, 1);
    EXPECT_EQ(TweenManager::Of(scene).PlayingCount(), 0u);
}

TEST(TweenTest, DestroyingTheTargetEndsTheTweenWithoutCallbacks) {
    Scene scene;
    Node* node = scene.CreateNode("coin");
    int calls = 0;
    float value = 0.0f;
    // Move is bound to the node it moves. The float tween knows no node by itself, and SetTarget
    // gives it one, so that it ends with the node as well.
    TweenHandle move = Tween::Move(node, {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    TweenHandle tied = Tween::Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                           .SetTarget(node)
                           .OnUpdate([&] { ++calls; });
    scene.Step(0.25f);
    node->Destroy();
    scene.Step(0.25f);  // the node lives to the end of this frame, then goes
    EXPECT_FALSE(move);
    EXPECT_FALSE(tied);
    move.Complete();  // must not touch the freed node
    // Updates counted while the node was still alive don't matter; from here on a single callback
    // is an error.
    calls = 0;
    const float before = value;
    for (int i = 0; i < 8; ++i) scene.Step(0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(value, before);
    EXPECT_EQ(TweenManager::Of(scene).PlayingCount(), 0u);
}

// Step still passes real time while timeScale is 0, and SetUpdate(true) makes a tween follow that
// time. Twenty steps of 1/60 are about 0.33 seconds, enough to finish a tween of 0.3.
TEST(TweenTest, UnscaledTweensRunWhileGameTimeIsFrozen) {
    Scene scene;
    scene.Time().timeScale = 0.0f;
    float scaled = 0.0f, unscaled = 0.0f;
    Tween::Float([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.3f);
    Tween::Float([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.3f).SetUpdate(true);
    for (int i = 0; i < 20; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST(TweenTest, NodeTweensReachTheirTargets) {
    Scene scene;
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({100, 0, 0});
    Node* n = parent->CreateChild("n");
    Node* reference = scene.CreateNode("reference");
    reference->SetEulerAngles({10, 200, 30});

    // Move aims at a world position: under a parent at x = 100, the node has to end at a local x
    // of -99. LocalMove below ignores the parent.
    Tween::Move(n, {1, 2, 3}, 0.5f);
    scene.Step(1.0f / 3.0f);
    scene.Step(1.0f / 3.0f);
    ExpectVec(n->Position(), {1, 2, 3}, 1e-4f);

    Tween::LocalMove(n, {0, -800, 0}, 0.3f);
    Tween::Scale(n, 2.0f, 0.3f);
    Tween::Rotate(n, glm::vec3(10, 200, 30), 0.3f);
    // Move, scale and rotation of one node run side by side, and the two steps add up to 0.4
    // seconds, past their 0.3.
    scene.Step(0.2f);
    scene.Step(0.2f);
    ExpectVec(n->LocalPosition(), {0, -800, 0});
    ExpectVec(n->LocalScale(), glm::vec3(2));
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(n->Rotation(), reference->Rotation())), 1.0f, 1e-5f);
}

TEST(TweenTest, PathPassesThroughItsPointsAtEvenSpeedAndEndsOnTheLast) {
    Scene scene;
    Node* n = scene.CreateNode("fly");
    n->SetPosition({0, 0, 0});
    // The path starts where the node stands, so the start is not in the list. The straight pieces
    // are 2, 2 and 4 long, with the turn at the inner point (4, 0, 0).
    const std::vector<glm::vec3> points{{2, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    Tween::Path(n, points, 1.0f).SetEase(Ease::Linear);
    float nearest = 1e9f;
    std::vector<glm::vec3> trail;
    for (int i = 0; i < 100; ++i) {
        scene.Step(0.01f);
        trail.push_back(n->Position());
        nearest = std::min(nearest, glm::length(n->Position() - points[1]));
    }
    // Samples lie about 0.08 apart, so on a curve through the point the nearest one is about 0.04
    // away at most.
    EXPECT_LT(nearest, 0.05f);  // through the inner point, not past it
    EXPECT_EQ(n->Position(), points.back());
    // Even speed: the curve is about 8 long, so a hundredth of the time covers about 0.08.
    for (size_t i = 1; i < trail.size(); ++i)
        EXPECT_NEAR(glm::length(trail[i] - trail[i - 1]), 0.08f, 0.02f) << i;
}

TEST(TweenTest, KillAllOfANodeEndsOnlyThatNodesTweens) {
    Scene scene;
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b");
    int completes = 0;
    Tween::Move(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    Tween::Scale(a, 3.0f, 1.0f);
    TweenHandle other = Tween::Move(b, {5, 0, 0}, 1.0f);
    scene.Step(0.25f);
    // The flag completes the tweens as Kill(true) does, so both land on their end values. Only the
    // move has a callback, hence one completion.
    TweenManager::Of(scene).KillAll(*a, true);
    ExpectVec(a->Position(), {1, 0, 0});
    ExpectVec(a->LocalScale(), glm::vec3(3));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(other);
    EXPECT_EQ(TweenManager::Of(scene).PlayingCount(), 1u);
}

TEST(TweenTest, TweensWithoutASceneOrNodeGiveEmptyHandles) {
    EXPECT_FALSE(Tween::Move(nullptr, {1, 1, 1}, 1.0f));
    float v = 0.0f;
    // No Scene is alive in this test. SetEase is called on the empty result and has to pass it on
    // unharmed.
    EXPECT_FALSE(Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear));
}

}  // namespace
}  // namespace engine
