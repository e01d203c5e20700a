/*
 * Plays short scripts through a ScriptRunner one frame at a time and checks the pointer events it
 * sends, where a simulated player ends up and how the run finishes or fails. The fixture closes a
 * loop: the runner reads the player's position through a hook, answers with touches, and Frame
 * turns those touches back into the movement that the next frame reads. Walks also need a navmesh,
 * so the floor is baked before each fixture test and baked again by the tests that add walls. The
 * stick geometry, the steering and the time counter are checked on their own, without a scene.
 */
#include "devtools/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace devtools {
namespace {

using engine::PointerEvent;
using engine::PointerPhase;

// The tests that play very many frames pass the double 1.0 / 60.0 instead, because the rounding of
// this float would be multiplied by the frame count.
constexpr float FrameSeconds = 1.0f / 60.0f;
const glm::vec2 Screen{540.0f, 960.0f};

// A script that fails to parse marks the test as failed but still yields an empty Script, so the
// optional is not dereferenced when it holds nothing.
Script Parsed(const std::string& text) {
    ScriptParse parse = Script::Parse(text);
    EXPECT_TRUE(parse.script) << parse.error;
    return parse.script ? *parse.script : Script{};
}

/// A scene with its input and a 40 x 40 floor baked into a navmesh round the origin, and a
/// stand-in player that walks as the joystick says: a full deflection walks `fullSpeed` units
/// a second, screen-up towards +z.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        floor = scene.CreateNode("floor");
        // Centred on the origin, the floor spans -20 to 20 on x and z: the ring round (15, 15)
        // just fits on it, while (50, 0) lies outside.
        floor->AddComponent<engine::NavSurface>()->size = {40.0f, 0.0f, 40.0f};
        Bake();
    }
    // Has to run again after AddWall, so that the runner plans on a mesh with the new obstacles. A
    // failed assertion leaves only this helper: in SetUp it still keeps the test body from
    // running, but a test that calls Bake itself goes on.
    void Bake() { ASSERT_TRUE(scene.GetOrAddSystem<engine::NavMeshWorld>().Bake(scene)); }
    /// A wall footprint from (x0, z0) to (x1, z1), two metres high.
    void AddWall(float x0, float z0, float x1, float z1) {
        engine::Node* wall = scene.CreateNode("wall");
        // The node stands at the middle of the footprint: (-6, -0.5) to (6, 0.5) gives a centre of
        // (0, 0) and a size of 12 by 1. The first corner must be the smaller one on both axes, or
        // the size turns negative.
        wall->SetPosition({(x0 + x1) / 2, 0.0f, (z0 + z1) / 2});
        wall->AddComponent<engine::NavObstacle>()->size = {x1 - x0, 2.0f, z1 - z0};
    }
    ScriptRunner Runner(const std::string& text) {
        ScriptRunner::Hooks hooks;
        // Reads the fixture's fields at each call, so the runner sees every step Frame makes. The
        // hooks capture this fixture, so a runner must not outlive it.
        hooks.playerPosition = [this]() -> std::optional<glm::vec3> {
            if (!hasPlayer) return std::nullopt;
            return player;
        };
        hooks.setAdMode = [this](const std::string& mode) { adModes.push_back(mode); };
        return ScriptRunner(Parsed(text), hooks);
    }
    /// One frame: the runner's input, then the stand-in player's step. False when the run ends.
    bool Frame(ScriptRunner& runner, float dt = FrameSeconds) {
        // The order matters: the runner queues its touches first, they are then taken out of the
        // input, and only then does the player step, so a press already moves the player in its
        // own frame.
        const bool goOn = runner.BeforeFrame(scene, dt);
        frameEvents = scene.GetOrAddSystem<engine::InputState>().TakePointerEvents();
        for (const PointerEvent& e : frameEvents) {
            events.push_back(e);
            // The comma puts both assignments under the one condition: a new press becomes the
            // stick's centre and starts without any deflection.
            if (e.phase == PointerPhase::Down) press = e.position, deflection = glm::vec2(0.0f);
            if (e.phase == PointerPhase::Move) deflection = e.position - press;
            if (e.phase == PointerPhase::Up) deflection = glm::vec2(0.0f);
        }
        // Full deflection walks `fullSpeed` units a second; screen-up is world +z.
        const glm::vec2 d = deflection / ScriptRunner::StickRadius;
        // Screen y grows downwards, hence the minus. A press at (270, 800) dragged to (290, 760)
        // is (20, -40) pixels, or (0.5, -1) of the 40 pixel radius, which walks half speed along
        // +x and full speed along +z.
        player += glm::vec3(d.x, 0.0f, -d.y) * fullSpeed * dt;
        return goOn;
    }

    engine::Scene scene;
    engine::Node* floor = nullptr;
    glm::vec3 player{0.0f};
    // When false, the position hook returns nullopt and a walk fails with "no player".
    bool hasPlayer = true;
    // Zero makes a player that never moves, whatever the stick says.
    float fullSpeed = 5.6f;
    // Both in screen pixels. The deflection outlives the frame that set it, so a held stick keeps
    // the player walking through frames without events.
    glm::vec2 press{0.0f}, deflection{0.0f};
    // The first gathers everything since the test began or last cleared it; the second is replaced
    // in each Frame.
    std::vector<PointerEvent> events, frameEvents;
    std::vector<std::string> adModes;
};

TEST(ScriptRunnerMathTest, StickPointsAreFortyPixelsAtFullDeflectionWithScreenUpNegativeY) {
    const glm::vec2 anchor = ScriptRunner::StickAnchor(Screen);
    EXPECT_EQ(anchor, glm::vec2(270.0f, 800.0f));
    struct Case {
        glm::vec2 deflection, point;
    };
    // The radius is 40 pixels and y is flipped: (-0.5, 0.5) moves the anchor by (-20, -20), from
    // (270, 800) to (250, 780).
    const Case cases[] = {
        {{0, 0}, {270, 800}}, {{0, 1}, {270, 760}},        {{0, -1}, {270, 840}},
        {{1, 0}, {310, 800}}, {{-0.5f, 0.5f}, {250, 780}},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptRunner::StickPoint(anchor, c.deflection), c.point);
}

TEST(ScriptRunnerMathTest, SteeringAimsAtTheTargetAndShortensTheLastStep) {
    struct Case {
        glm::vec3 from, to;
        float speed, dt;
        glm::vec2 deflection;
    };
    // A step longer than the way left is scaled down: at 6 units a second a 0.25 s frame covers
    // 1.5 units, but only 0.5 are left, so the deflection is a third. Standing on the target must
    // give zero, not a division by a zero length.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 5.6f, FrameSeconds, {1, 0}},           // screen-right is +x
        {{0, 0, 0}, {0, 0, 10}, 5.6f, FrameSeconds, {0, 1}},           // screen-up is +z
        {{0, 0, 0}, {-3, 5, -4}, 5.6f, FrameSeconds, {-0.6f, -0.8f}},  // height is ignored
        {{1, 0, 1}, {1.5f, 0, 1}, 6.0f, 0.25f, {1.0f / 3.0f, 0}},      // one frame would pass it
        {{2, 0, 2}, {2, 0, 2}, 6.0f, FrameSeconds, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 d = ScriptRunner::SteerDeflection(c.from, c.to, c.speed, c.dt);
        EXPECT_NEAR(d.x, c.deflection.x, 1e-5f);
        EXPECT_NEAR(d.y, c.deflection.y, 1e-5f);
    }
}

TEST_F(ScriptRunnerTest, WaitHoldsWholeFramesWithoutGainingOne) {
    ScriptRunner runner = Runner("wait 1\ndown 10 20\n");
    int frames = 0;
    while (events.empty() && frames < 100) {
        Frame(runner);
        ++frames;
    }
    EXPECT_EQ(frames, 61);  // sixty frames of waiting, then the press before the next one
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].position, glm::vec2(10, 20));
    // Running out of commands finishes the run at once, and no Up is sent for the touch still
    // held, unlike with quit.
    EXPECT_TRUE(runner.Finished());
}

TEST_F(ScriptRunnerTest, LongWaitsAndHoldsEndOnTheirFrameWithoutDrift) {
    struct Case {
        std::string script;
        int64_t frames;  ///< frames the command holds before the next one plays
    };
    // At sixty frames a second 3000 s are 180000 frames, and 3000.5 s are 180030.
    const Case cases[] = {
        {"wait 3000\ndown 1 1\n", 180000},
        {"stick 0 1 3000.5\ndown 1 1\n", 180030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRunner runner = Runner(c.script);
        auto& input = scene.GetOrAddSystem<engine::InputState>();
        int64_t frames = 0;
        bool pressedAgain = false;
        // One press (the stick's) may come first; the script's own "down" ends the hold.
        while (!pressedAgain && frames < c.frames + 10) {
            // Calls the runner directly rather than through Frame, as the walking player is not
            // needed here. The frame that plays the last command still returns true.
            ASSERT_TRUE(runner.BeforeFrame(scene, 1.0 / 60.0));
            for (const PointerEvent& e : input.TakePointerEvents())
                pressedAgain =
                    pressedAgain || (e.phase == PointerPhase::Down && e.position == glm::vec2(1, 1));
            ++frames;
        }
        // The loop also counts the frame that plays the final press, so one is taken off.
        EXPECT_EQ(frames - 1, c.frames);
    }
}

TEST(ScriptRunnerElapsedTest, DaysOfSixtiethsAddUpExactlyAndFrameLengthsMayChange) {
    ScriptRunner::Elapsed elapsed;
    // Adding this many sixtieths to a plain double can drift through rounding at every step; the
    // total has to stay within a microsecond.
    for (int64_t i = 0; i < 36'000'000; ++i) elapsed.Add(1.0 / 60.0);  // 600000 s
    EXPECT_NEAR(elapsed.Seconds(), 600000.0, 1e-6);
    elapsed.Add(0.5);
    elapsed.Add(0.25);
    EXPECT_NEAR(elapsed.Seconds(), 600000.75, 1e-6);
    elapsed.Restart();
    EXPECT_EQ(elapsed.Seconds(), 0.0);
}

TEST_F(ScriptRunnerTest, TouchesGoThroughTheWindowMapping) {
    ScriptRunner runner = Runner("down 10 20\ndrag 30 40\nup\n");
    // Doubles each coordinate and takes off 5, so (10, 20) becomes (15, 35). The up has no
    // coordinates of its own and repeats the last mapped point.
    runner.SetWindowToViewport([](glm::vec2 p) { return p * 2.0f - glm::vec2(5.0f); });
    Frame(runner);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].position, glm::vec2(15, 35));
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_EQ(events[1].position, glm::vec2(55, 75));
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].position, glm::vec2(55, 75));
}

TEST_F(ScriptRunnerTest, StickPressesDragsHoldsAndReleases) {
    ScriptRunner runner = Runner("stick 0.5 1 0.5\n");
    Frame(runner);
    ASSERT_EQ(frameEvents.size(), 2u);
    EXPECT_EQ(frameEvents[0].phase, PointerPhase::Down);
    EXPECT_EQ(frameEvents[0].position, glm::vec2(270, 800));
    EXPECT_EQ(frameEvents[1].phase, PointerPhase::Move);
    EXPECT_EQ(frameEvents[1].position, glm::vec2(290, 760));
    // Starts at one because the frame with the press was already walked. Frames 2 to 30 send
    // nothing and the 31st brings the Up, which zeroes the deflection before the step, so exactly
    // thirty frames move the player.
    int held = 1;
    while (Frame(runner) && frameEvents.empty() && held < 100) ++held;
    EXPECT_EQ(held, 30);
    ASSERT_EQ(frameEvents.size(), 1u);
    EXPECT_EQ(frameEvents[0].phase, PointerPhase::Up);
    // Half a second at full up-deflection and half right: 2.8 up (+z) and 1.4 right (+x).
    EXPECT_NEAR(player.z, 2.8f, 1e-3f);
    EXPECT_NEAR(player.x, 1.4f, 1e-3f);
}

TEST_F(ScriptRunnerTest, WalkToArrivesWithinReachWithoutOvershootingAndReleases) {
    struct Case {
        float speed, dt;
    };
    // The fastest player with long frames would jump past the target at full deflection.
    for (const Case c :
         {Case{5.6f, FrameSeconds}, Case{10.4f, FrameSeconds}, Case{10.4f, 0.3f}, Case{2.0f, 0.3f}}) {
        SCOPED_TRACE(c.speed);
        // The cases share one fixture, so the position and the gathered events must be reset for
        // each.
        player = glm::vec3(0.0f);
        events.clear();
        // At 10.4 units a second a 0.3 s frame covers 3.12 units; two full steps would make 6.24
        // against a distance of 5.
        fullSpeed = c.speed;
        ScriptRunner runner = Runner("walkto 3 -4\n");
        float closest = 1e9f;
        int frames = 0;
        while (!runner.Finished() && frames < 2000) {
            Frame(runner, c.dt);
            ++frames;
            closest = std::min(closest, glm::length(glm::vec2(player.x - 3, player.z + 4)));
            // Never past the target: the walk stays on the near side of it.
            EXPECT_LE(player.x, 3.0f + 1e-3f);
        }
        EXPECT_TRUE(runner.Finished());
        EXPECT_LE(glm::length(glm::vec2(player.x - 3, player.z + 4)), ScriptRunner::ArriveDistance);
        // The target is 5 units away (3 and 4 along the axes), so this allows the time at full
        // speed plus one second for the shortened end.
        EXPECT_LT(frames * c.dt, 5.0f / c.speed + 1.0f);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().phase, PointerPhase::Down);
        EXPECT_EQ(events.back().phase, PointerPhase::Up);
    }
}

TEST_F(ScriptRunnerTest, WalkToABlockedPlayerGivesUpAfterThirtySecondsAndGoesOn) {
    fullSpeed = 0.0f;
    // The ads command only marks the moment the walk is given up, after about 1800 frames; the cap
    // of 4000 keeps a walk that never ends from hanging the test.
    ScriptRunner runner = Runner("walkto 10 0\nads never\n");
    int frames = 0;
    while (adModes.empty() && frames < 4000) {
        Frame(runner);
        ++frames;
    }
    EXPECT_NEAR(frames * FrameSeconds, Script::WalkToLimitSeconds, 0.1f);
    EXPECT_EQ(adModes, std::vector<std::string>{"never"});
    // Running out of time is no error: the stick is released and the script carries on.
    EXPECT_EQ(runner.ErrorLine(), 0);
    EXPECT_EQ(events.back().phase, PointerPhase::Up);
}

TEST_F(ScriptRunnerTest, WalkToANodeFollowsItDepthFirstByNameAndIndex) {
    engine::Node* a = scene.CreateNode("pad");
    // A decoy: a walk that ignored the index would head for (9, 9) instead of (2, 2).
    a->CreateChild("mark")->SetLocalPosition({9, 0, 9});
    engine::Node* group = scene.CreateNode("group");
    engine::Node* b = group->CreateChild("pad");
    b->SetLocalPosition({1, 0, 2});
    b->CreateChild("mark")->SetLocalPosition({1, 0, 0});  // world (2, 0, 2)
    EXPECT_EQ(ScriptRunner::Resolve(scene, {"pad", 0, ""}), a);
    EXPECT_EQ(ScriptRunner::Resolve(scene, {"pad", 1, "mark"}), b->Find("mark"));
    EXPECT_EQ(ScriptRunner::Resolve(scene, {"pad", 2, ""}), nullptr);
    // A child path that leads nowhere gives null, not the pad itself.
    EXPECT_EQ(ScriptRunner::Resolve(scene, {"pad", 1, "nothing"}), nullptr);

    ScriptRunner runner = Runner("walkto @pad[1]/mark\n");
    for (int i = 0; i < 600 && !runner.Finished(); ++i) Frame(runner);
    EXPECT_TRUE(runner.Finished());
    EXPECT_LE(glm::length(glm::vec2(player.x - 2, player.z - 2)), ScriptRunner::ArriveDistance);
}

TEST_F(ScriptRunnerTest, CommandsThatCannotRunEndTheRunWithTheirLine) {
    struct Case {
        std::string script;
        bool player;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"wait 0\n# next\nwalkto @nowhere[0]\n", true, 3, "no node @nowhere[0]"},
        {"walkto 1 1\n", false, 1, "no player"},
        {"wait 0.1\ntap UIRoot/none\n", true, 2, "no interface node \"UIRoot/none\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        hasPlayer = c.player;
        ScriptRunner runner = Runner(c.script);
        bool goOn = true;
        for (int i = 0; i < 100 && goOn; ++i) goOn = Frame(runner);
        EXPECT_FALSE(goOn);
        EXPECT_EQ(runner.ErrorLine(), c.line);
        EXPECT_NE(runner.Error().find(c.reason), std::string::npos) << runner.Error();
        EXPECT_FALSE(runner.QuitRequested());
    }
}

TEST_F(ScriptRunnerTest, WalkToGoesRoundAWallAlongTheNavmeshPath) {
    // A wall across the straight line from the start (0, -5) to the goal (0, 5).
    AddWall(-6.0f, -0.5f, 6.0f, 0.5f);
    Bake();
    // The default start at the origin would stand inside the wall.
    player = glm::vec3(0.0f, 0.0f, -5.0f);
    ScriptRunner runner = Runner("walkto 0 5\n");
    int frames = 0;
    // The shortest way round an end of the wall is about 7.5 + 1 + 7.5 = 16 units, under three
    // seconds or some 171 frames at 5.6 units a second; the cap is far above that.
    while (!runner.Finished() && frames < 3000) {
        Frame(runner);
        ++frames;
        const bool insideWall = std::abs(player.x) < 6.0f && std::abs(player.z) < 0.5f;
        ASSERT_FALSE(insideWall) << "at (" << player.x << ", " << player.z << ") after " << frames
                                 << " frames";
    }
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(runner.ErrorLine(), 0);
    EXPECT_LE(glm::length(glm::vec2(player.x, player.z - 5.0f)), ScriptRunner::ArriveDistance);
}

TEST_F(ScriptRunnerTest, WalkToAPointOffTheNavmeshOrCutOffFromItEndsTheRunWithItsLine) {
    // A closed ring of walls round (15, 15): its inside is an island of its own.
    AddWall(10.0f, 10.0f, 20.0f, 11.0f);
    AddWall(10.0f, 19.0f, 20.0f, 20.0f);
    AddWall(10.0f, 10.0f, 11.0f, 20.0f);
    AddWall(19.0f, 10.0f, 20.0f, 20.0f);
    Bake();
    struct Case {
        std::string script;
        std::string reason;
    };
    // The two reasons differ: (50, 0) has no floor at all, while (15, 15) has floor, but the walls
    // cut it off from the start at the origin.
    const Case cases[] = {
        {"wait 0.1\nwalkto 50 0\n", "(50.00, 0.00) is off the navmesh"},
        {"wait 0.1\nwalkto 15 15\n", "(15.00, 15.00) cannot be reached over the navmesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        player = glm::vec3(0.0f);
        ScriptRunner runner = Runner(c.script);
        bool goOn = true;
        for (int i = 0; i < 100 && goOn; ++i) goOn = Frame(runner);
        EXPECT_FALSE(goOn);
        EXPECT_EQ(runner.ErrorLine(), 2);
        EXPECT_NE(runner.Error().find(c.reason), std::string::npos) << runner.Error();
    }
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunAndReleasesAHeldTouch) {
    ScriptRunner runner = Runner("ads instant\ndown 5 5\nquit\nwait 5\n");
    // None of the first three commands takes time, so all play in this one frame, and the wait
    // after quit is not reached.
    EXPECT_FALSE(Frame(runner));
    EXPECT_TRUE(runner.QuitRequested());
    EXPECT_EQ(runner.ErrorLine(), 0);
    EXPECT_EQ(adModes, std::vector<std::string>{"instant"});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
}

}  // namespace
}  // namespace devtools
