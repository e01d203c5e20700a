/*
 * Builds routines as chains of waits, calls and repeats, starts them, and steps a scene to see in
 * which frame or at what time the calls come. Start runs the leading steps at once, up to the
 * first wait; Scene::Step then carries on with what is due. The results are compared exactly,
 * mostly with frames of a quarter second, which add up without rounding. A routine can be ended
 * early through its handle, its name or the end of its owner.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

/// Frame number (1 = first Step) of every call, recorded against the scene clock.
struct FrameLog {
    explicit FrameLog(Scene& s) : scene(s) {}
    Scene& scene;
    std::vector<int64_t> frames;
    // The returned closure keeps a pointer to this log, so the log must not move or go away while
    // a routine can still call it.
    std::function<void()> Mark() {
        return [this] { frames.push_back(scene.Time().frameCount); };
    }
};

// Frames of 0.3 s reach 0.9 after three and 1.2 after four, so a wait of 1 s ends in frame 4.
// Where the frames add up to the wait itself, as three of 0.1 or sixty of 1/60 do, float rounding
// must not push the call one frame later.
TEST(RoutineTest, WaitActsOnTheFirstFrameAtOrPastItsTime) {
    const struct {
        float frame, wait;
        int64_t wantFrame;
    } cases[] = {
        {0.25f, 1.0f, 4}, {0.3f, 1.0f, 4},  {1.0f / 60.0f, 1.0f, 60},
        {0.1f, 0.3f, 3},  {0.25f, 0.0f, 1},  // a zero wait still lasts until the next frame
    };
    for (const auto& c : cases) {
        Scene scene;
        FrameLog log(scene);
        Routine().Wait(c.wait).Do(log.Mark()).Start();
        // Runs far past the wait, so a call that came twice would show up as a second entry.
        for (int i = 0; i < 100; ++i) scene.Step(c.frame);
        EXPECT_EQ(log.frames, (std::vector<int64_t>{c.wantFrame})) << c.frame << " " << c.wait;
    }
}

struct StartsARoutineInUpdate : Behaviour {
    FrameLog* log;
    float wait;
    bool started = false;
    StartsARoutineInUpdate(FrameLog* l, float w) : log(l), wait(w) {}
    void Update() override {
        // Update comes every frame; the flag keeps it to one routine.
        if (started) return;
        started = true;
        Routine().Wait(wait).Do(log->Mark()).Start();
    }
};

// Started in frame 1, at time 0.25, a wait of 0.5 is due at 0.75, which is frame 3. A wait of 0
// lands in frame 2, because the frame that started it must not also finish it.
TEST(RoutineTest, AWaitStartedDuringAFrameStillLastsUntilALaterFrame) {
    const struct {
        float wait;
        int64_t wantFrame;  // started in frame 1, frames of 0.25 s
    } cases[] = {{0.0f, 2}, {0.25f, 2}, {0.5f, 3}};
    for (const auto& c : cases) {
        Scene scene;
        FrameLog log(scene);
        scene.CreateNode("n")->AddComponent<StartsARoutineInUpdate>(&log, c.wait);
        for (int i = 0; i < 10; ++i) scene.Step(0.25f);
        EXPECT_EQ(log.frames, (std::vector<int64_t>{c.wantFrame})) << c.wait;
    }
}

// A handle tests true while its routine has steps left and false once it has finished. Four frames
// of 0.25 s end the wait, and the two steps after it then run together in one frame.
TEST(RoutineTest, StepsBeforeTheFirstWaitRunInsideStart) {
    Scene scene;
    std::vector<std::string> log;
    RoutineHandle h = Routine()
                          .Do([&] { log.push_back("cover"); })
                          .Wait(1.0f)
                          .Do([&] { log.push_back("clear"); })
                          .Do([&] { log.push_back("init"); })
                          .Start();
    EXPECT_EQ(log, (std::vector<std::string>{"cover"}));
    EXPECT_TRUE(h);
    for (int i = 0; i < 4; ++i) scene.Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"cover", "clear", "init"}));
    EXPECT_FALSE(h);
    EXPECT_FALSE(Routine().Do([] {}).Start());  // finished inside Start
}

// The first call comes inside Start with index 0, and the interval follows each call, the last one
// too. So the calls fall at 0, 1 and 2, and the closing step at 3, not 2.
TEST(RoutineTest, CountdownRepeatsEverySecondThenFinishes) {
    Scene scene;
    std::vector<std::string> log;
    Routine()
        .Repeat(
            3, 1.0f,
            [&](int i) { log.push_back(std::to_string(2 - i) + "@" + std::to_string(scene.Time().time)); })
        .Do([&] { log.push_back("end@" + std::to_string(scene.Time().time)); })
        .Start();
    for (int i = 0; i < 20; ++i) scene.Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"2@0.000000", "1@1.000000", "0@2.000000", "end@3.000000"}));
}

TEST(RoutineTest, RepeatWhileAndWaitUntilFollowTheirConditions) {
    Scene scene;
    int counter = 3;
    bool gate = false;
    std::vector<int> seen;
    Routine()
        .RepeatWhile(0.5f,
                     [&] {
                         seen.push_back(counter);
                         return --counter > 0;
                     })
        .WaitUntil([&] { return gate; })
        .Do([&] { seen.push_back(100); })
        .Start();
    EXPECT_EQ(seen, (std::vector<int>{3}));
    for (int i = 0; i < 8; ++i) scene.Step(0.25f);
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    gate = true;
    // The condition is looked at again in this Step, not at the moment gate changes.
    scene.Step(0.25f);
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 100}));
}

TEST(RoutineTest, StoppingByHandleNameOrFromInsideEndsWithoutFurtherSteps) {
    Scene scene;
    RoutineRunner& runner = RoutineRunner::Of(scene);
    int byHandle = 0, byName = 0, other = 0, inside = 0;
    RoutineHandle h = Routine().Repeat(Routine::Forever, 0.25f, [&](int) { ++byHandle; }).Start();
    Routine().Repeat(Routine::Forever, 0.25f, [&](int) { ++byName; }).SetName("hint").Start();
    Routine().Repeat(Routine::Forever, 0.25f, [&](int) { ++byName; }).SetName("hint").Start();
    Routine().Repeat(Routine::Forever, 0.25f, [&](int) { ++other; }).SetName("other").Start();
    // Declared ahead of the assignment so the lambda can capture it by reference. The call with i
    // == 0 runs inside Start, when self is still empty, so i == 1 is the earliest call that can
    // stop the routine.
    RoutineHandle self;
    self = Routine()
               .Repeat(Routine::Forever, 0.25f,
                       [&](int i) {
                           ++inside;
                           if (i == 1) self.Stop();
                       })
               .Do([&] { inside += 100; })
               .Start();
    scene.Step(0.25f);
    EXPECT_TRUE(runner.IsRunning("hint"));
    h.Stop();
    runner.Stop("hint");
    EXPECT_FALSE(h);
    EXPECT_FALSE(runner.IsRunning("hint"));
    for (int i = 0; i < 4; ++i) scene.Step(0.25f);
    // One call inside Start plus one in the single Step before the stop. The two routines named
    // hint double that to 4, and other gets 1 plus 5 Steps.
    EXPECT_EQ(byHandle, 2);
    EXPECT_EQ(byName, 4);
    EXPECT_EQ(other, 6);
    // Calls 0 and 1; had the routine gone on after stopping itself, its next step would have added
    // 100.
    EXPECT_EQ(inside, 2);
    EXPECT_FALSE(self);
    EXPECT_EQ(runner.RunningCount(), 1u);
}

TEST(RoutineTest, StoppingANameForOneOwnerLeavesTheSameNameOfOthersAndOfNoOwner) {
    Scene scene;
    RoutineRunner& runner = RoutineRunner::Of(scene);
    Node* node = scene.CreateNode("n");
    auto* mine = node->AddComponent<Behaviour>();
    auto* theirs = node->AddComponent<Behaviour>();
    int a = 0, b = 0, c = 0;
    Routine().SetName("hint").SetOwner(mine).Wait(0.1f).Do([&] { ++a; }).Start();
    Routine().SetName("hint").SetOwner(theirs).Wait(0.1f).Do([&] { ++b; }).Start();
    Routine().SetName("hint").Wait(0.1f).Do([&] { ++c; }).Start();
    // Matches on name and owner together, so neither the other owner's routine nor the one without
    // an owner ends.
    runner.Stop("hint", *mine);
    for (int i = 0; i < 3; ++i) scene.Step(0.1f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
}

TEST(RoutineTest, OwnedRoutinesEndWithTheirOwnerOthersOutliveIt) {
    Scene scene;
    Node* pad = scene.CreateNode("Pad");
    Behaviour* owner = pad->AddComponent<Behaviour>();
    Node* window = scene.CreateNode("Window");
    Behaviour* selfDestroying = window->AddComponent<Behaviour>();
    int owned = 0, free = 0;
    bool afterOwnDestroy = false;
    RoutineHandle h =
        Routine().SetOwner(owner).Repeat(Routine::Forever, 0.25f, [&](int) { ++owned; }).Start();
    Routine().Repeat(Routine::Forever, 0.25f, [&](int) { ++free; }).Start();
    // The window is destroyed in the Step that ends the first wait, so the owner is gone before
    // the second wait is due.
    Routine()
        .SetOwner(selfDestroying)
        .Wait(0.25f)
        .Do([&] { window->Destroy(); })
        .Wait(0.25f)
        .Do([&] { afterOwnDestroy = true; })
        .Start();
    scene.Step(0.25f);
    pad->Destroy();
    scene.Step(0.25f);  // the owner lives to the end of this frame
    EXPECT_FALSE(h);
    for (int i = 0; i < 4; ++i) scene.Step(0.25f);
    // Once inside Start and once in each of the two Steps up to the owner's end. The unowned
    // routine runs in all six Steps and comes to 7.
    EXPECT_EQ(owned, 3);
    EXPECT_EQ(free, 7);
    EXPECT_FALSE(afterOwnDestroy);
}

TEST(RoutineTest, UnscaledRoutinesRunWhileGameTimeIsFrozen) {
    Scene scene;
    // Game time stands still at scale 0, so the default wait gets no nearer its end;
    // SetUpdate(true) makes the other routine count unscaled time.
    scene.Time().timeScale = 0.0f;
    bool scaled = false, unscaled = false;
    Routine().Wait(1.0f).Do([&] { scaled = true; }).Start();
    Routine().SetUpdate(true).Wait(1.0f).Do([&] { unscaled = true; }).Start();
    for (int i = 0; i < 8; ++i) scene.Step(0.25f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
}

TEST(RoutineTest, RoutinesStartedFromAStepRunTheirFirstStepsAtOnce) {
    Scene scene;
    std::vector<std::string> log;
    Routine()
        .Wait(0.25f)
        .Do([&] {
            log.push_back("outer");
            // Starts a routine while the scene is stepping another: the leading step runs nested
            // in this call, ahead of outer-after, and the wait ends in the next frame.
            Routine()
                .Do([&] { log.push_back("inner-now"); })
                .Wait(0.25f)
                .Do([&] { log.push_back("inner-later"); })
                .Start();
            log.push_back("outer-after");
        })
        .Start();
    scene.Step(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner-now", "outer-after"}));
    scene.Step(0.25f);
    EXPECT_EQ(log.back(), "inner-later");
}

}  // namespace
}  // namespace engine
