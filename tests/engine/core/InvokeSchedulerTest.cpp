/*
 * Checks that an Invoke delay counts from the moment of the call, not from the start of the game.
 */
#include "engine/core/InvokeScheduler.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Ticker : Behaviour {
    int calls = 0;
    Ticker() {
        // Binding in the constructor makes the name known before Invoke can ask for it.
        BindMethod("Tick", [this] { ++calls; });
    }
};

TEST(InvokeSchedulerTest, AFirstCallScheduledLateInTheGameStillWaitsItsDelay) {
    Scene scene;
    for (int i = 0; i < 600; ++i) scene.Step(1.0f / 60.0f);  // 10 s before anything is scheduled
    auto* t = scene.CreateNode("n")->AddComponent<Ticker>();
    t->Invoke("Tick", 2.0f);
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(t->calls, 0) << "fired after 1 s of a 2 s delay";
    // With the 60 steps above this makes 121, one more than 2 s needs, so rounding in the summed
    // 1/60 s steps cannot delay the call past the check.
    for (int i = 0; i < 61; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(t->calls, 1);
}

}  // namespace
}  // namespace engine
