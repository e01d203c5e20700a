/*
 * Shows who keeps a routine alive and who may stop it. Routines handed to CoDelegator run on its
 * own behaviour, so they outlast their starter and can be stopped by name, while routines owned by
 * others are left alone.
 */
#include "framework/CoDelegator.h"

#include <gtest/gtest.h>

#include "framework/ToolMgr.h"
#include "support/FreshGame.h"

namespace {

class CoDelegatorTest : public FreshGame {};

TEST_F(CoDelegatorTest, RoutinesOutliveTheNodeThatStartedThemAndStopByName) {
    engine::Node* starter = scene->CreateNode("starter");
    int steps = 0;
    CoDelegator::Coroutine(
        engine::Routine().SetName("fade").Wait(0.5f).Do([&] { ++steps; }).Wait(0.5f).Do([&] { ++steps; }));
    starter->Destroy();
    StepFrames(40);  // 0.66 s: the first step ran although its starter is gone
    EXPECT_EQ(steps, 1);
    CoDelegator::StopCoroutineEx("fade");
    // The second step was due at 1.0 s. The clock now passes 1.6 s, so a count still at 1 means
    // the stop worked.
    StepFrames(60);
    EXPECT_EQ(steps, 1);
}

TEST_F(CoDelegatorTest, StoppingByNameLeavesRoutinesOfThatNameStartedElsewhere) {
    // A scene behaviour's own routine that happens to share the name.
    engine::Node* other = scene->CreateNode("other");
    auto* owner = other->AddComponent<engine::Behaviour>();
    int own = 0, foreign = 0;
    CoDelegator::Coroutine(engine::Routine().SetName("Countdown").Wait(0.2f).Do([&] { ++own; }));
    engine::Routine().SetName("Countdown").SetOwner(owner).Wait(0.2f).Do([&] { ++foreign; }).Start();
    CoDelegator::StopCoroutineEx("Countdown");
    // Half a second is well past both 0.2 s waits, so the foreign routine has finished and the
    // stopped one has had its chance to run.
    StepFrames(30);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(foreign, 1);
}

TEST_F(CoDelegatorTest, DelayCallBackRunsOnceAfterItsDelay) {
    int calls = 0;
    ToolMgr::DelayCallBack([&] { ++calls; }, 0.25f);
    StepFrames(14);  // 0.233 s
    EXPECT_EQ(calls, 0);
    StepFrames(60);
    EXPECT_EQ(calls, 1);
}

}  // namespace
