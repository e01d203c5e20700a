/*
 * Drives animators on small scenes built in memory and checks the state they report, the pose they
 * write to nodes and the clip events they call. Keys, Track and Clip nest into the JSON of one
 * clip, a controller's states hold such clips, and FromJson turns the whole into the controller
 * that an Animator runs. Parameters, layer weights and Play requests are set between steps, and a
 * later step acts on them. Tests step either the whole scene or its AnimationSystem alone; the
 * second way takes a long time step in full.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

using nlohmann::json;

// Keys [time, value] pairs into the clip key format.
json Keys(std::initializer_list<std::pair<float, json>> keys) {
    // Starts as an array, since a default json value is null and an empty key list would stay
    // null.
    json out = json::array();
    // Both inner pairs begin with a string, so the library builds an object with a time and a
    // value, not an array of arrays.
    for (const auto& [t, v] : keys) out.push_back({{"time", t}, {"value", v}});
    return out;
}

// The path runs from the animator's node down and leaves out that node's own name; an empty path
// means the animator's node itself.
json Track(const std::string& path, const std::string& property, json keys) {
    return {{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

// Length is in seconds. The defaults give a clip that only passes time, enough for tests of the
// state machine. A caller that passes {} for the tracks hands over null, not the default's empty
// array.
json Clip(float length, bool loop, json tracks = json::array(), json events = json::array()) {
    return {{"length", length}, {"loop", loop}, {"tracks", std::move(tracks)}, {"events", std::move(events)}};
}

// A character with an arm two levels down, an animator and a behaviour that records clip events.
struct AnimatorFixture : ::testing::Test {
    // Declared before the nodes, because members are initialised in this order and both node
    // pointers come from the scene.
    Scene scene;
    Node* character = scene.CreateNode("Character");
    // Tracks reach this node by the path "Body/Arm".
    Node* arm = character->CreateChild("Body")->CreateChild("Arm");
    // Names of the bound methods in the order the clip events called them; repeats are kept, so
    // the size counts the firings.
    std::vector<std::string> calls;

    // Puts the recorder on the animator's own node, where clip events find its methods by name.
    // Call it once per test: each call adds another behaviour and another animator to the same
    // character.
    Animator* Make(const json& controller) {
        auto* recorder = character->AddComponent<Behaviour>();
        recorder->BindMethod("JudgeAttrackTree", [this] { calls.push_back("JudgeAttrackTree"); });
        recorder->BindMethod("Footstep", [this] { calls.push_back("Footstep"); });
        auto* a = character->AddComponent<Animator>();
        a->SetController(AnimatorController::FromJson(controller, "test"));
        return a;
    }
};

// A graph with idle at its centre: walk and sit are entered from idle and lead back to it, while
// jump can be entered from any state. Jump has no condition for leaving, only an exit time of 1.0,
// which is one full pass of its clip and so 0.5 s.
json LocomotionController() {
    // One clip without tracks serves all three looping states, so state changes show only in the
    // state's name and not in a pose.
    const json still = Clip(1.0f, true);
    return {{"parameters",
             {{{"name", "speed"}, {"type", "float"}},
              {{"name", "Sitting"}, {"type", "bool"}},
              {{"name", "Jump"}, {"type", "trigger"}}}},
            {"layers",
             {{{"name", "Base"},
               {"defaultState", "idle"},
               {"states",
                {{{"name", "idle"}, {"clip", still}},
                 {{"name", "walk"}, {"clip", still}},
                 {{"name", "sit"}, {"clip", still}},
                 {{"name", "jump"}, {"clip", Clip(0.5f, false)}}}},
               {"transitions",
                {{{"from", "idle"},
                  {"to", "walk"},
                  {"conditions", {{{"parameter", "speed"}, {"mode", "greater"}, {"threshold", 0.1}}}}},
                 {{"from", "walk"},
                  {"to", "idle"},
                  {"conditions", {{{"parameter", "speed"}, {"mode", "less"}, {"threshold", 0.1}}}}},
                 {{"from", "idle"},
                  {"to", "sit"},
                  {"conditions", {{{"parameter", "Sitting"}, {"mode", "true"}}}}},
                 {{"from", "sit"},
                  {"to", "idle"},
                  {"conditions", {{{"parameter", "Sitting"}, {"mode", "false"}}}}},
                 {{"from", "any"}, {"to", "jump"}, {"conditions", {{{"parameter", "Jump"}}}}},
                 {{"from", "jump"}, {"to", "idle"}, {"exitTime", 1.0}}}}}}}};
}

// Each case makes two changes with one short step after each. The new state must be reported after
// that single step, so a transition may not need a second step to show.
TEST_F(AnimatorFixture, TransitionsFollowFloatBoolAndTriggerConditions) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> first;
        std::function<void(Animator&)> second;
        const char* afterFirst;
        const char* afterSecond;
    };
    // The threshold case relies on a comparison in float: 0.1f widened to double lies slightly
    // above 0.1 and would count as greater.
    const std::vector<Case> cases = {
        {"float above threshold walks, below returns", [](Animator& a) { a.SetFloat("speed", 0.5f); },
         [](Animator& a) { a.SetFloat("speed", 0.05f); }, "walk", "idle"},
        {"float at threshold is not greater", [](Animator& a) { a.SetFloat("speed", 0.1f); },
         [](Animator&) {}, "idle", "idle"},
        {"bool true sits, false stands", [](Animator& a) { a.SetBool("Sitting", true); },
         [](Animator& a) { a.SetBool("Sitting", false); }, "sit", "idle"},
        {"trigger jumps from any state", [](Animator& a) { a.SetFloat("speed", 1.0f); },
         [](Animator& a) { a.SetTrigger("Jump"); }, "walk", "jump"},
        {"reset trigger does not jump",
         [](Animator& a) {
             // Both calls come before the first step, so the transition finds the trigger already
             // cleared.
             a.SetTrigger("Jump");
             a.ResetTrigger("Jump");
         },
         [](Animator&) {}, "idle", "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene per case keeps one case's parameters and state out of the next.
        Scene local;
        Node* n = local.CreateNode("n");
        auto* a = n->AddComponent<Animator>();
        a->SetController(AnimatorController::FromJson(LocomotionController(), "loco"));
        c.first(*a);
        local.Step(0.016f);
        EXPECT_EQ(a->GetCurrentState(0).name, c.afterFirst);
        c.second(*a);
        local.Step(0.016f);
        EXPECT_EQ(a->GetCurrentState(0).name, c.afterSecond);
    }
}

// Firing must clear the trigger, or the jump would start again as soon as it had ended.
TEST_F(AnimatorFixture, TriggerIsConsumedByTheTransitionItFires) {
    Animator* a = Make(LocomotionController());
    a->SetTrigger("Jump");
    scene.Step(0.1f);
    EXPECT_EQ(a->GetCurrentState(0).name, "jump");
    for (int i = 0; i < 6; ++i) scene.Step(0.1f);  // the jump clip ends after 0.5 s
    EXPECT_EQ(a->GetCurrentState(0).name, "idle");
    // A trigger still set would send idle back to jump in this step.
    scene.Step(0.1f);
    EXPECT_EQ(a->GetCurrentState(0).name, "idle");
}

// A trigger that no transition can use is kept from step to step, not dropped at the end of the
// step in which it was set.
TEST_F(AnimatorFixture, TriggerSetDuringTheStateItLeadsToWaitsUntilItCanFire) {
    Animator* a = Make(LocomotionController());
    a->SetTrigger("Jump");
    scene.Step(0.1f);
    a->SetTrigger("Jump");  // already jumping: an any-state transition does not re-enter
    scene.Step(0.1f);
    EXPECT_EQ(a->GetCurrentState(0).name, "jump");
    // Two steps give 0.2 s of a 0.5 s clip, so 0.4: the step that enters a state also advances it.
    EXPECT_NEAR(a->GetCurrentState(0).normalizedTime, 0.4f, 1e-4f);
    // The clip reaches 0.5 s on the third of these steps and idle follows on the fourth. Had it
    // left on the third, the waiting trigger would have started a new jump on the fourth.
    for (int i = 0; i < 4; ++i) scene.Step(0.1f);
    EXPECT_EQ(a->GetCurrentState(0).name, "idle");
    scene.Step(0.1f);
    EXPECT_EQ(a->GetCurrentState(0).name, "jump");
}

// Both layers key the arm's rotation, but only the upper one keys the character's position. Single
// keys make each layer's pose the same at all times, so the result depends on the weight alone.
// The upper layer starts at weight 0 and has no effect until a test raises it.
json TwoLayerController() {
    const json base = Clip(1.0f, true, {Track("Body/Arm", "rotation", Keys({{0.0f, {10, 0, 0}}}))});
    const json wave = Clip(1.0f, true,
                           {Track("Body/Arm", "rotation", Keys({{0.0f, {90, 0, 0}}})),
                            Track("", "position", Keys({{0.0f, {0, 2, 0}}}))});
    return {{"layers",
             {{{"name", "Base"}, {"states", {{{"name", "idle"}, {"clip", base}}}}},
              {{"name", "Upper"}, {"weight", 0.0}, {"states", {{{"name", "wave"}, {"clip", wave}}}}}}}};
}

TEST_F(AnimatorFixture, HigherLayerOverridesByItsWeight) {
    struct Case {
        float weight;
        float armPitch;
        float characterHeight;  // keyed by the upper layer only: blended from the rest pose
    };
    // At weight 0.5 the arm goes halfway from the base layer's 10 to 90, giving 50, and the height
    // halfway from the rest value 0 to 2, giving 1.
    for (const Case& c : std::vector<Case>{{0.0f, 10.0f, 0.0f}, {0.5f, 50.0f, 1.0f}, {1.0f, 90.0f, 2.0f}}) {
        SCOPED_TRACE(c.weight);
        Scene local;
        Node* n = local.CreateNode("Character");
        Node* localArm = n->CreateChild("Body")->CreateChild("Arm");
        auto* a = n->AddComponent<Animator>();
        a->SetController(AnimatorController::FromJson(TwoLayerController(), "layers"));
        a->SetLayerWeight(1, c.weight);
        local.Step(0.016f);
        // The second step shows that blending starts from the rest pose and not from the last
        // result: at weight 0.5 the height would otherwise creep from 1 to 1.5.
        local.Step(0.016f);
        EXPECT_NEAR(localArm->LocalEulerAngles().x, c.armPitch, 1e-3f);
        EXPECT_NEAR(n->LocalPosition().y, c.characterHeight, 1e-5f);
    }
}

// An event belongs to the stretch of time a step covers, not to the moment it lands on, so long
// steps must neither lose nor repeat it.
TEST_F(AnimatorFixture, ClipEventFiresOncePerPassEvenWhenAFrameSkipsOverIt) {
    const json chop = Clip(1.0f, true, {}, {{{"time", 0.5}, {"function", "JudgeAttrackTree"}}});
    Make({{"layers", {{{"states", {{{"name", "chop"}, {"clip", chop}}}}}}}});
    struct StepCase {
        float dt;
        size_t callsAfter;
    };
    // 0.4: before; 0.7: skipped over 0.5; 0.9: not yet the next pass; 1.6: second pass; then a
    // frame covering two whole passes at once (clamped frames are 0.333 s, so use several).
    const std::vector<StepCase> steps = {{0.4f, 0}, {0.3f, 1}, {0.2f, 1}, {0.2f, 1}, {0.5f, 2}, {0.1f, 2}};
    // The clip's running time goes 0.4, 0.7, 0.9, 1.1, 1.6, 1.7. At 1.1 it has wrapped but not
    // reached 1.5, so the count stays at 1.
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        scene.GetSystem<AnimationSystem>()->Step(steps[i].dt);
        EXPECT_EQ(calls.size(), steps[i].callsAfter);
    }
    // Time goes from 1.7 to 3.7 in one step, so the two passes add two calls to the two already
    // made.
    scene.GetSystem<AnimationSystem>()->Step(2.0f);  // passes at 2.5 and 3.5
    EXPECT_EQ(calls.size(), 4u);
}

// The event sits exactly on the clip's end, where playback stops, so it must be neither missed nor
// called again while the state rests there.
TEST_F(AnimatorFixture, ClipEventOnANonLoopingClipFiresOnlyOnce) {
    const json once = Clip(1.0f, false, {}, {{{"time", 1.0}, {"function", "Footstep"}}});
    Make({{"layers", {{{"states", {{{"name", "s"}, {"clip", once}}}}}}}});
    // Three seconds in all, long enough for three calls if the clip looped or the end were counted
    // again.
    for (int i = 0; i < 30; ++i) scene.Step(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"Footstep"});
}

// Shows how game code can use a clip as a dial: it picks the point in the clip itself and time
// adds nothing.
TEST_F(AnimatorFixture, PlayAtNormalizedTimePosesTheNodeWithPlaybackStopped) {
    const json press =
        Clip(2.0f, false, {Track("Body/Arm", "position", Keys({{0.0f, {0, 0, 0}}, {2.0f, {10, 0, 0}}}))});
    Animator* a =
        Make({{"layers", {{{"states", {{{"name", "idle"}}, {{"name", "working"}, {"clip", press}}}}}}}});
    // With speed 0 a step poses the node but does not advance the clip, so 0.25 of 2 s stays at
    // 0.5 s and x at 2.5.
    a->speed = 0.0f;
    a->Play("working", 0, 0.25f);
    scene.Step(0.016f);
    EXPECT_NEAR(arm->LocalPosition().x, 2.5f, 1e-5f);
    AnimatorStateInfo info = a->GetCurrentState(0);
    EXPECT_TRUE(info.IsName("working"));
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-6f);
    // Playing the state that is already current must still move its time: 0.9 of 2 s is 1.8 s,
    // which puts x at 9.
    a->Play("working", 0, 0.9f);
    scene.Step(0.016f);
    EXPECT_NEAR(arm->LocalPosition().x, 9.0f, 1e-5f);
}

TEST_F(AnimatorFixture, ActiveKeysStepWithoutInterpolation) {
    const json blink =
        Clip(1.0f, false, {Track("Body/Arm", "active", Keys({{0.0f, true}, {0.5f, false}, {1.0f, true}}))});
    Make({{"layers", {{{"states", {{{"name", "blink"}, {"clip", blink}}}}}}}});
    struct Case {
        float dt;
        bool active;
    };
    // Running times are 0.25, 0.49, 0.51, 0.91 and 1.11. The value holds until the next key is
    // reached, and past the end the last key's true remains.
    for (const Case& c :
         std::vector<Case>{{0.25f, true}, {0.24f, true}, {0.02f, false}, {0.4f, false}, {0.2f, true}}) {
        scene.GetSystem<AnimationSystem>()->Step(c.dt);
        // The animator sits above the arm, so it keeps running while the arm is off and can switch
        // it on again.
        EXPECT_EQ(arm->ActiveSelf(), c.active);
    }
}

// The rate is 0.5 times 3, so a step of 0.2 s plays 0.3 s of the clip and z reaches 0.3 of 4,
// which is 1.2. With the parameter's default of 1 it would be 0.1 s.
TEST_F(AnimatorFixture, StateSpeedIsMultipliedByItsSpeedParameter) {
    const json walk = Clip(1.0f, true, {Track("", "position", Keys({{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 4}}}))});
    Animator* a =
        Make({{"parameters", {{{"name", "movespeed"}, {"type", "float"}, {"default", 1.0}}}},
              {"layers",
               {{{"states",
                  {{{"name", "walk"}, {"clip", walk}, {"speed", 0.5}, {"speedParameter", "movespeed"}}}}}}}});
    a->SetFloat("movespeed", 3.0f);
    scene.GetSystem<AnimationSystem>()->Step(0.2f);
    EXPECT_NEAR(a->GetCurrentState(0).normalizedTime, 0.3f, 1e-5f);
    EXPECT_NEAR(character->LocalPosition().z, 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(a->GetFloat("movespeed"), 3.0f);
}

// One bad name must not stop the rest: the good track beside the missing path still has to pose
// the arm.
TEST_F(AnimatorFixture, MissingPathsParametersAndStatesAreLoggedNotFatal) {
    const json clip = Clip(1.0f, true,
                           {Track("Body/Missing", "position", Keys({{0.0f, {1, 1, 1}}})),
                            Track("Body/Arm", "scale", Keys({{0.0f, 2.0}}))},
                           {{{"time", 0.1}, {"function", "NobodyListens"}}});
    // A state's clip may be given inline, as in "s", or as the name of an asset, as in "gone".
    Animator* a = Make(
        {{"layers",
          {{{"states", {{{"name", "s"}, {"clip", clip}}, {{"name", "gone"}, {"clip", "no_such_clip"}}}}}}}});
    // None of these names is declared and the controller has a single layer, so each call must
    // leave the playing state "s" as it was.
    a->SetFloat("nope", 1.0f);
    a->SetTrigger("nope");
    a->Play("nope", 0, 0.0f);
    a->Play("s", 7, 0.0f);
    a->SetLayerWeight(3, 1.0f);
    EXPECT_FALSE(a->GetBool("nope"));
    // A layer index out of range yields a state with an empty name.
    EXPECT_TRUE(a->GetCurrentState(5).name.empty());
    // This step also passes the event at 0.1, for which no method is bound. The scale key is a
    // single number, and it applies to all three axes.
    scene.Step(0.2f);
    EXPECT_EQ(arm->LocalScale(), glm::vec3(2.0f));
    a->Play("gone");  // its clip asset is missing: an empty state
    scene.Step(0.2f);
    EXPECT_EQ(a->GetCurrentState(0).name, "gone");
}

// The clip keys only the scale, so the animator may not write the node's rotation, not even back
// to its rest value.
TEST_F(AnimatorFixture, UnkeyedPropertiesAreLeftToGameCode) {
    const json grow = Clip(1.0f, false, {Track("", "scale", Keys({{0.0f, 0.1}, {1.0f, 1.0}}))});
    Make({{"layers", {{{"states", {{{"name", "create"}, {"clip", grow}}}}}}}});
    scene.Step(0.016f);
    character->SetLocalEulerAngles({-15, 0, 0});  // a shake tween on the same node
    scene.Step(0.5f);
    // Angles are read back between 0 and 360, so -15 appears as 345.
    EXPECT_NEAR(character->LocalEulerAngles().x, 345.0f, 1e-3f);
    // It is enough that the scale has left its first key, so the check does not depend on how much
    // of a long step the scene passes on.
    EXPECT_GT(character->LocalScale().x, 0.1f);
}

// A track found constant answers from its one value: it must be exactly what searching the
// keys gives at every time, and tracks that only look constant must keep searching.
TEST(AnimTrackTest, ASealedTrackSamplesExactlyAsItsKeysWould) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        AnimProperty property;
        std::vector<float> times;
        std::vector<glm::vec3> values;
        bool constant;
    };
    // A track counts as constant only if blending its equal keys returns the same bits. Adding a
    // zero difference to -0 gives +0, and infinity minus infinity is NaN, so those two fail. A
    // single key and stepped keys are never blended. The last case catches a check that compares
    // only the first keys.
    const std::vector<Case> cases{
        {"one key", AnimProperty::Rotation, {0.5f}, {{-0.0f, 90, inf}}, true},
        {"equal keys", AnimProperty::Position, {0, 1, 2}, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, true},
        {"equal stepped keys", AnimProperty::Active, {0, 1}, {glm::vec3(0.0f), glm::vec3(0.0f)}, true},
        {"equal keys with -0 (a blend gives +0)",
         AnimProperty::Rotation,
         {0, 1},
         {{-0.0f, 5, 0}, {-0.0f, 5, 0}},
         false},
        {"equal infinite keys (a blend gives NaN)",
         AnimProperty::Scale,
         {0, 1},
         {glm::vec3(inf), glm::vec3(inf)},
         false},
        {"keys that move", AnimProperty::Position, {0, 1}, {{0, 0, 0}, {0, 1, 0}}, false},
        {"keys constant at first that move later",
         AnimProperty::Rotation,
         {0, 1, 2, 3},
         {{0, 10, 0}, {0, 10, 0}, {0, 10, 0}, {0, 20, 0}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimTrack open{"", c.property, c.times, c.values};
        // Copied before sealing, so the open track goes on searching its keys and serves as the
        // reference.
        AnimTrack sealed = open;
        sealed.Seal();
        EXPECT_EQ(sealed.constant, c.constant);
        // The times fall before the first key, on keys, between them and after the last one.
        for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 2.75f, 3.0f, 9.0f}) {
            const glm::vec3 want = open.Sample(t);
            const glm::vec3 got = sealed.Sample(t);
            // Compares bytes because == treats -0 and +0 as equal and NaN as different from
            // itself.
            EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << "at " << t;
        }
    }
}

// A state whose tracks never change still holds its pose against game code every step, and a
// switch to a state that moves poses from there on.
TEST_F(AnimatorFixture, AConstantPoseIsHeldEveryStepAndAStateChangeMovesOn) {
    // Covers both ways to be constant: two equal keys on the arm and a single key on the
    // character.
    const json hold = Clip(1.0f, true,
                           {Track("Body/Arm", "rotation", Keys({{0.0f, {30, 0, 0}}, {1.0f, {30, 0, 0}}})),
                            Track("", "position", Keys({{0.0f, {0, 1, 0}}}))});
    const json swing =
        Clip(1.0f, true, {Track("Body/Arm", "rotation", Keys({{0.0f, {0, 0, 0}}, {1.0f, {60, 0, 0}}}))});
    Animator* a =
        Make({{"parameters", {{{"name", "go"}, {"type", "bool"}}}},
              {"layers",
               {{{"defaultState", "hold"},
                 {"states", {{{"name", "hold"}, {"clip", hold}}, {{"name", "swing"}, {"clip", swing}}}},
                 {"transitions",
                  {{{"from", "hold"},
                    {"to", "swing"},
                    {"conditions", {{{"parameter", "go"}, {"mode", "true"}}}}}}}}}}});
    scene.Step(0.1f);
    EXPECT_NEAR(arm->LocalEulerAngles().x, 30.0f, 1e-3f);
    // Stands for game code that moves the nodes between steps; the next step must overwrite both
    // values.
    arm->SetLocalEulerAngles({5, 0, 0});
    character->SetLocalPosition({0, 7, 0});
    scene.Step(0.1f);
    EXPECT_NEAR(arm->LocalEulerAngles().x, 30.0f, 1e-3f) << "written back though the keys never change";
    EXPECT_EQ(character->LocalPosition(), glm::vec3(0, 1, 0));
    a->SetBool("go", true);
    // The switch and the first 0.25 s of the swing happen in the same step, so the arm is at a
    // quarter of 60.
    scene.Step(0.25f);
    EXPECT_NEAR(arm->LocalEulerAngles().x, 15.0f, 1e-3f) << "a quarter second into the swing";
    // Half of 60 equals the held pose's 30, so it is the 15 before it that proves the arm is
    // moving.
    scene.Step(0.25f);
    EXPECT_NEAR(arm->LocalEulerAngles().x, 30.0f, 1e-3f);
}

// Here the component is made the way prefabs make it, from a type name and parameters, with the
// controller written inside them. Its states have no clips, and transitions must work all the
// same.
TEST(AnimatorPrefabTest, LoadsAnInlineControllerFromPrefabParameters) {
    Scene scene;
    Node* n = scene.CreateNode("Tree");
    const json params = {
        {"speed", 2.0},
        {"controller",
         {{"parameters", {{{"name", "IsCreate"}, {"type", "bool"}}}},
          {"layers",
           {{{"defaultState", "idle"},
             {"states", {{{"name", "idle"}}, {{"name", "create"}}}},
             {"transitions",
              {{{"from", "idle"}, {"to", "create"}, {"conditions", {{{"parameter", "IsCreate"}}}}}}}}}}}}};
    auto* a = dynamic_cast<Animator*>(ComponentRegistry::Instance().Create("Animator", *n, params));
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    // The condition names no mode; on a bool parameter it holds when the value is true.
    a->SetBool("IsCreate", true);
    scene.Step(0.016f);
    EXPECT_EQ(a->GetCurrentState(0).name, "create");
}

TEST(AnimatorAssetTest, ControllerAndClipLoadByNameFromTheAnimFolder) {
    namespace fs = std::filesystem;
    // The resource root is shared by the whole process, so it is kept here and put back at the
    // end.
    const std::string oldRoot = Resources::Root();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("anim_assets_" + std::to_string(::getpid()));
    fs::create_directories(root / "anim");
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before anything loads it.
    std::ofstream(root / "anim" / "tree.json")
        << R"({"layers": [{"states": [{"name": "create", "clip": "tree_grow"}]}]})";
    std::ofstream(root / "anim" / "tree_grow.json")
        << R"({"tracks": [{"path": "", "property": "scale", "keys": [{"time": 0, "value": 0.1}, {"time": 1, "value": 1}]}]})";
    Resources::SetRoot(root.string());
    // Caches are cleared after the root changes, so that names loaded earlier from another folder
    // are read anew.
    AnimationClip::ClearCache();
    AnimatorController::ClearCache();
    {
        // The inner block ends the scene and its animator before the caches are cleared and the
        // folder is removed.
        Scene scene;
        Node* tree = scene.CreateNode("cocoaTree");
        auto* a = dynamic_cast<Animator*>(ComponentRegistry::Instance().Create(
            "Animator", *tree, {{"type", "Animator"}, {"controller", "tree"}}));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(AnimatorController::Load("tree").get(), a->Controller());  // loaded once, shared
        scene.Step(0.25f);
        scene.Step(0.25f);
        // Half a second between the keys 0.1 and 1 gives 0.1 + 0.9 * 0.5 = 0.55. The clip file
        // states no length.
        EXPECT_NEAR(tree->LocalScale().x, 0.55f, 1e-4f);
        EXPECT_EQ(AnimatorController::Load("missing"), nullptr);
    }
    // Cleared once more so later tests do not get assets that came from the temporary folder.
    AnimationClip::ClearCache();
    AnimatorController::ClearCache();
    Resources::SetRoot(oldRoot);
    fs::remove_all(root);
}

TEST(AnimatorSystemTest, DisabledAnimatorsAreNotStepped) {
    Scene scene;
    Node* n = scene.CreateNode("n");
    const json c = {{"layers", {{{"states", {{{"name", "s"}, {"clip", Clip(1.0f, true)}}}}}}}};
    auto* a = n->AddComponent<Animator>();
    a->SetController(AnimatorController::FromJson(c, "c"));
    scene.Step(0.1f);
    n->SetActive(false);
    scene.Step(0.1f);
    // The component is still on the node, but an inactive node's animator leaves the count.
    EXPECT_EQ(scene.GetSystem<AnimationSystem>()->AnimatorCount(), 0u);
    n->SetActive(true);
    scene.Step(0.1f);
    // Only the two steps while active count, 0.1 + 0.1. Hiding the node pauses the state and does
    // not restart it.
    EXPECT_NEAR(a->GetCurrentState(0).normalizedTime, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace engine
