/*
 * Checks a number label that counts towards its target over half a second instead of jumping.
 * Steps of up to 3, the first change and the first change after being hidden skip the counting. A
 * running count is held as a truncated integer in curValue, and lastValue keeps where it began.
 */
#include "hud/AnimText.h"

#include <gtest/gtest.h>

#include "support/FreshGame.h"

namespace {

class AnimTextTest : public FreshGame {
protected:
    AnimText& Label() {
        engine::Node* node = scene->CreateNode("label");
        return *node->AddComponent<AnimText>();
    }
};

TEST_F(AnimTextTest, AnUntouchedLabelShowsZeroAfterItsFirstHalfSecond) {
    AnimText& label = Label();
    label.text = "asset text";
    StepFrames(40);
    EXPECT_EQ(label.text, "0");
}

TEST_F(AnimTextTest, SmallStepsShowAtOnceAndBigOnesCountWithinHalfASecond) {
    AnimText& label = Label();
    label.SetHeadStr("x");
    label.SetTarget(10);  // the first change is applied at once
    EXPECT_EQ(label.text, "x10");
    label.SetTarget(12);  // within 3
    EXPECT_EQ(label.text, "x12");
    // 88 away from 12, so counting starts and the old text stays until a frame has run.
    label.SetTarget(100);
    EXPECT_EQ(label.text, "x12");
    StepFrames(15);  // a quarter second: on the way, never past the target
    EXPECT_GT(label.curValue, 12);
    EXPECT_LT(label.curValue, 100);
    StepFrames(16);
    EXPECT_EQ(label.text, "x100");
    EXPECT_EQ(label.lastValue, 12);
}

TEST_F(AnimTextTest, CountingDownGoesThroughTruncatedSteps) {
    AnimText& label = Label();
    label.SetTarget(120);
    label.SetTarget(95);
    StepFrames(15, 1.0f / 60.0f);  // 0.25 s of 0.5: 120 + (95 - 120) * 0.5 = 107.5
    EXPECT_EQ(label.curValue, 107);
}

TEST_F(AnimTextTest, AfterBeingHiddenTheNextChangeIsShownAtOnce) {
    AnimText& label = Label();
    label.SetTarget(10);
    label.GetNode()->SetActive(false);
    label.GetNode()->SetActive(true);
    // A step of 490 would normally count; having been hidden makes it count as a first change.
    label.SetTarget(500);
    EXPECT_EQ(label.text, "500");
}

}  // namespace
