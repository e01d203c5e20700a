/*
 * Checks the squash animation both as a pure curve and as a tween running on a scene node. Shape
 * gives the scale factors for a moment of the pop, and Play applies a pop to a node over the
 * following frames. The scene's TweenManager shows whether a tween is still alive.
 */
#include "player/SquashPop.h"

#include <gtest/gtest.h>

#include "engine/core/TweenManager.h"
#include "support/FreshGame.h"

namespace {

class SquashPopTest : public FreshGame {};

TEST_F(SquashPopTest, PopsStartedWhileOneRunsSettleOnTheNodesOwnScale) {
    engine::Node* piece = scene->CreateNode("piece");
    piece->SetLocalScale(glm::vec3(2.0f, 1.5f, 2.0f));
    SquashPop::Play(piece);
    StepFrames(1);
    EXPECT_NE(piece->LocalScale(), glm::vec3(2.0f, 1.5f, 2.0f)) << "it squashes at once";
    StepFrames(4);
    // If this pop took the current, squashed scale as its base, the node would settle there and
    // not on 2, 1.5, 2.
    SquashPop::Play(piece, 0.3f, 0.5f);  // again, mid-pop, from the squashed scale
    StepFrames(static_cast<int>(SquashPop::Seconds * 60.0f) + 2);
    EXPECT_EQ(piece->LocalScale(), glm::vec3(2.0f, 1.5f, 2.0f));
}

TEST_F(SquashPopTest, ThePopFlattensFirstThenStretchesAndEndsAtOne) {
    const glm::vec3 start = SquashPop::Shape(0.0f, 0.3f);
    EXPECT_GT(start.x, 1.0f);
    EXPECT_LT(start.y, 1.0f);
    const glm::vec3 stretch = SquashPop::Shape(1.0f / 3.0f, 0.3f);
    EXPECT_LT(stretch.x, 1.0f);
    EXPECT_GT(stretch.y, 1.0f);
    EXPECT_EQ(SquashPop::Shape(1.0f, 0.3f), glm::vec3(1.0f));
}

TEST_F(SquashPopTest, ANodeDestroyedMidPopEndsItsTween) {
    engine::Node* piece = scene->CreateNode("piece");
    SquashPop::Play(piece);
    StepFrames(2);
    // Without a running tween here, the zero at the end would prove nothing.
    ASSERT_EQ(engine::TweenManager::Of(*scene).PlayingCount(), 1u);
    piece->Destroy();
    StepFrames(1);
    EXPECT_EQ(engine::TweenManager::Of(*scene).PlayingCount(), 0u);
}

}  // namespace
