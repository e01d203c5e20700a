/*
 * Drives PhysicsWorld through whole scenes and checks which trigger enters and leaves reach the
 * behaviours, how often and in what order. A test places colliders, moves or removes nodes, and
 * steps the scene; ContactLog then gives the order of events across nodes, while Census counts
 * them and flags an enter or leave that does not pair up. Leaves caused by disabling, pooling or
 * destroying are held back until the scene hands out events, so several tests look at the state
 * between the change and the delivery. The later tests cover layers, height bands, fast movers,
 * several colliders on one node, and repeatable order.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using namespace physics_test;
using Log = std::vector<std::string>;

// A static trigger volume "pad" (2 x 2 at the origin) and a small solid mover "walker" to its west.
struct PadWorld {
    Scene scene;
    // Both nodes write here, so the order of lines is the order of delivery across the two.
    Log log;
    Node* pad = nullptr;
    Node* walker = nullptr;
    Census* census = nullptr;        ///< on the pad
    Census* walkerCensus = nullptr;  ///< on the walker

    PadWorld() {
        // Made before the walker on purpose: the node whose collider is older hears a contact
        // first, which is why the expected logs name the pad's line ahead of the walker's.
        pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(2.0f), true);
        pad->AddComponent<ContactLog>(&log);
        census = pad->AddComponent<Census>();
        // With radius 0.25 against a pad edge at 1, the two touch while the walker's x is between
        // -1.25 and 1.25. The start at -3 is well outside.
        walker = AddCircle(scene, "walker", glm::vec3(-3.0f, 0.0f, 0.0f), 0.25f);
        walker->AddComponent<ContactLog>(&log);
        walkerCensus = walker->AddComponent<Census>();
    }
    // Sets the position and runs one frame, so any enter or leave caused by the move has been
    // delivered when this returns.
    void WalkTo(float x) {
        walker->SetPosition(glm::vec3(x, 0.0f, 0.0f));
        scene.Step(kFrame);
    }
    // Clears the log but not the Census counters: the enter made here still counts, so a test that
    // re-enters afterwards expects two enters in total.
    void PutInside() {
        WalkTo(0.0f);
        log.clear();
    }
};

// Gives each TEST_F its own pad and walker. Table tests build a PadWorld per row instead, so that
// rows cannot affect each other.
struct PadFixture : ::testing::Test, PadWorld {};

TEST_F(PadFixture, WalkingThroughAVolumeEntersOnceAndLeavesOnceOnBothNodes) {
    // Steps of 0.1 put many frames inside the pad, so an enter repeated per frame would show up in
    // the log.
    for (float x = -3.0f; x <= 3.0f; x += 0.1f) WalkTo(x);
    const Log want{"pad enter walker", "walker enter pad", "pad exit walker", "walker exit pad"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(census->faults, 0);
}

TEST_F(PadFixture, StandingStillInsideSendsNothingMore) {
    PutInside();
    for (int i = 0; i < 10; ++i) scene.Step(kFrame);
    EXPECT_TRUE(log.empty());
    // Silence must not mean that the contact was dropped, so the world is asked directly as well.
    EXPECT_TRUE(World(scene).AreTouching(*pad, *walker));
}

TEST(PhysicsWorldTest, EveryWayOfRemovingAColliderInsideGivesExactlyOneLeave) {
    struct Case {
        const char* name;
        std::function<void(PadWorld&)> end;
        // False for the row that destroys the pad. Its Census is freed along with it, so the
        // walker's has to be read instead.
        bool padSurvives = true;
    };
    const std::vector<Case> cases{
        {"deactivate node", [](PadWorld& w) { w.walker->SetActive(false); }},
        {"disable collider", [](PadWorld& w) { w.walker->GetComponent<Collider>()->SetEnabled(false); }},
        {"destroy node", [](PadWorld& w) { w.walker->Destroy(); }},
        {"destroy collider", [](PadWorld& w) { w.walker->GetComponent<Collider>()->Destroy(); }},
        {"deactivate parent",
         [](PadWorld& w) {
             // The walker itself stays active in this row; it is the inactive ancestor that has to
             // end the contact.
             Node* holder = w.scene.CreateNode("holder");
             w.walker->SetParent(holder);
             holder->SetActive(false);
         }},
        {"detach and free", [](PadWorld& w) { w.walker->Detach().reset(); }},
        {"destroy the volume", [](PadWorld& w) { w.pad->Destroy(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PadWorld w;
        w.PutInside();
        c.end(w);
        // More frames than the delivery needs, so that a leave sent a second time would be caught.
        for (int i = 0; i < 3; ++i) w.scene.Step(kFrame);
        const Census* survivor = c.padSurvives ? w.census : w.walkerCensus;
        EXPECT_EQ(survivor->exits, 1);
        EXPECT_EQ(survivor->faults, 0);
        EXPECT_TRUE(survivor->inside.empty());
        // The log lives outside the nodes, so it also proves that the removed node heard its own
        // leave, even when it was destroyed or freed.
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "pad exit walker"), 1);
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "walker exit pad"), 1);
    }
}

TEST_F(PadFixture, NoEventIsDeliveredInsideASetActiveCall) {
    PutInside();
    walker->SetActive(false);
    // SetActive just records the end. Calling handlers from inside it would run other code in the
    // middle of the caller's change.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(World(scene).AreTouching(*pad, *walker));  // nothing told yet
    // Delivers what is waiting without advancing a frame.
    scene.HandOutEvents();
    EXPECT_EQ(log, (Log{"pad exit walker", "walker exit pad"}));
    // AreTouching follows what the behaviours have been told: it stays true while the leave is
    // waiting and turns false once it is delivered.
    EXPECT_FALSE(World(scene).AreTouching(*pad, *walker));
}

TEST_F(PadFixture, EndsAHandlerCausesWaitUntilItsCallReturns) {
    // Shares the origin with the walker's later position. Both are solid, so they report nothing
    // to each other and the log holds pad contacts alone.
    Node* other = AddCircle(scene, "other", glm::vec3(0.0f), 0.25f);
    other->AddComponent<ContactLog>(&log);
    PutInside();
    // The walker's exit handler pools the other node; its ends come after the call, and after
    // the walker's exit has reached the pad's behaviours too.
    walker->GetComponent<ContactLog>()->onExit = [&](Node&) {
        // The two marker lines bracket the SetActive call, so an exit delivered from within it
        // would appear between them.
        log.push_back("pooling other");
        other->SetActive(false);
        log.push_back("pooled other");
    };
    walker->SetActive(false);
    scene.Step(kFrame);
    EXPECT_EQ(log, (Log{"pad exit walker", "walker exit pad", "pooling other", "pooled other",
                        "pad exit other", "other exit pad"}));
}

// When each kind of change is handed out, as a table: the log marks each frame's end with "|".
// The walker stands inside the pad; the changes run in an Update of frame 0, 1, ...
TEST(PhysicsWorldTest, EventOrderAroundDisableDestroyPoolAndReenable) {
    using Action = std::function<void(PadWorld&)>;
    // One action per frame, run from a behaviour's Update. The wanted log therefore holds one "|"
    // for each entry in frames, and events listed before a mark belong to that frame.
    struct Case {
        const char* name;
        std::vector<Action> frames;
        Log want;
        // Set for rows in which the enter itself must happen during the logged frames; the walker
        // then starts at x = -3 rather than inside.
        bool startOutside = false;
    };
    // Looked up at the time of the call, because each row has a new world and walker.
    const auto collider = [](PadWorld& w) { return w.walker->GetComponent<Collider>(); };
    // An idle frame at the end of a row, which shows that nothing arrives late or twice.
    const Action none = [](PadWorld&) {};
    const Log exits{"pad exit walker", "walker exit pad"};
    const std::vector<Case> cases{
        {"disable the collider",
         {[&](PadWorld& w) { collider(w)->SetEnabled(false); }, none},
         {"pad exit walker", "walker exit pad", "|", "|"}},
        {"deactivate the node",
         {[](PadWorld& w) { w.walker->SetActive(false); }, none},
         {"pad exit walker", "walker exit pad", "|", "|"}},
        // The destroyed node's own behaviours hear the end too, before they are freed.
        {"destroy the node",
         {[](PadWorld& w) { w.walker->Destroy(); }, none},
         {"pad exit walker", "walker exit pad", "|", "|"}},
        {"pool out and back in one Update",
         {[](PadWorld& w) {
              // The two calls must not cancel out. Though the walker never moves and ends up
              // active, the behaviours hear a leave and then a new enter, both within this frame.
              w.walker->SetActive(false);
              w.walker->SetActive(true);
          },
          none},
         {"pad exit walker", "walker exit pad", "pad enter walker", "walker enter pad", "|", "|"}},
        {"re-enable inside on the next frame",
         {[&](PadWorld& w) { collider(w)->SetEnabled(false); },
          [&](PadWorld& w) { collider(w)->SetEnabled(true); }, none},
         {"pad exit walker", "walker exit pad", "|", "pad enter walker", "walker enter pad", "|", "|"}},
        {"a handler destroys the entering node",
         {[](PadWorld& w) {
              // The pad hears the enter first and destroys the walker there, yet the walker is
              // still told of its own enter before the two leaves go out, all in the same frame.
              w.pad->GetComponent<ContactLog>()->onEnter = [](Node& other) { other.Destroy(); };
              w.walker->SetPosition(glm::vec3(0.0f));
          },
          none},
         {"pad enter walker", "walker enter pad", "pad exit walker", "walker exit pad", "|", "|"},
         true},
        {"a handler deactivates the entering node",
         {[](PadWorld& w) {
              // Switching the node off in a handler gives the same sequence as destroying it: the
              // enter under way reaches both sides before the leaves.
              w.pad->GetComponent<ContactLog>()->onEnter = [](Node& other) { other.SetActive(false); };
              w.walker->SetPosition(glm::vec3(0.0f));
          },
          none},
         {"pad enter walker", "walker enter pad", "pad exit walker", "walker exit pad", "|", "|"},
         true},
    };
    // Makes the changes from inside a running frame, as game code would, rather than between
    // steps. Once the actions run out it does nothing.
    struct Driver : Behaviour {
        PadWorld* world = nullptr;
        const std::vector<Action>* frames = nullptr;
        size_t frame = 0;
        void Update() override {
            if (frame < frames->size()) (*frames)[frame++](*world);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PadWorld w;
        // The enter made here is cleared from the log but stays in the Census, which the balance
        // check at the end of the row relies on.
        if (!c.startOutside) w.PutInside();
        // Runs one settled frame before logging starts, so that rows starting outside also have a
        // known earlier position.
        w.scene.Step(kFrame);
        w.log.clear();
        auto* driver = w.scene.CreateNode("driver")->AddComponent<Driver>();
        // Both pointers must be set before the next Step, since Update reads through them without
        // a check.
        driver->world = &w;
        driver->frames = &c.frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            w.scene.Step(kFrame);
            w.log.push_back("|");
        }
        EXPECT_EQ(w.log, c.want);
        EXPECT_EQ(w.census->faults, 0);
        // Holds for rows that end inside and outside alike. Pooling out and back gives 2 enters, 1
        // leave and 1 node inside; destroying on entry gives 1, 1 and 0.
        EXPECT_EQ(w.census->enters - w.census->exits, static_cast<int>(w.census->inside.size()));
    }
}

// Every begin a behaviour heard is matched, whatever its place beside the collider: the ends of
// a destroyed node come after the OnDestroy of all of its behaviours, before they are freed.
TEST(PhysicsWorldTest, EveryBehaviourOfADestroyedNodeHearsItsEnds) {
    Scene scene;
    Log log;
    // The pad carries no listener, so each logged line comes from one of the walker's two.
    AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(2.0f), true);
    Node* walker = scene.CreateNode("walker");
    walker->AddComponent<ContactLog>(&log);  // listed before the collider ...
    walker->AddComponent<CircleCollider>()->radius = 0.25f;
    walker->AddComponent<ContactLog>(&log);  // ... and after it
    scene.Step(kFrame);
    // Two equal lines, one per listener: the place before or after the collider in the component
    // list makes no difference.
    ASSERT_EQ(log, (Log{"walker enter pad", "walker enter pad"}));
    log.clear();
    walker->Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(log, (Log{"walker exit pad", "walker exit pad"}));
}

TEST(PhysicsWorldTest, SteppingFromOneVolumeIntoTheNextEndsBeforeItBegins) {
    Scene scene;
    Log log;
    // Two pads 0.01 apart (west -1..0, east 0.01..1.01). The east one is made first, so its
    // pair has the lower serials: that is not what puts it second.
    AddBox(scene, "east", glm::vec3(0.51f, 0.0f, 0.0f), glm::vec2(1.0f), true)
        ->AddComponent<ContactLog>(&log);
    AddBox(scene, "west", glm::vec3(-0.5f, 0.0f, 0.0f), glm::vec2(1.0f), true)
        ->AddComponent<ContactLog>(&log);
    // Spans x -0.22 to -0.02, inside the west pad, which ends at 0, and clear of the east one.
    Node* walker = AddCircle(scene, "walker", glm::vec3(-0.12f, 0.0f, 0.0f), 0.1f);
    scene.Step(kFrame);
    ASSERT_EQ(log, (Log{"west enter walker"}));
    log.clear();
    // Now spans 0.02 to 0.22, so the west contact ends and the east one begins in the same pass.
    walker->SetPosition(glm::vec3(0.12f, 0.0f, 0.0f));  // within one sub-step
    scene.Step(kFrame);
    // With more sub-steps the order would simply follow the motion; a single one proves that ends
    // are sent ahead of begins.
    EXPECT_EQ(World(scene).LastSubstepCount(), 1);
    EXPECT_EQ(log, (Log{"west exit walker", "east enter walker"}));
}

TEST_F(PadFixture, ReactivatingInsideEntersAgainOnTheNextStep) {
    PutInside();
    walker->SetActive(false);
    // Delivers the leave now, so that clearing the log leaves nothing of the first visit behind.
    scene.HandOutEvents();
    log.clear();
    walker->SetActive(true);
    // Becoming active sends nothing by itself; the overlap is found by the next step.
    EXPECT_TRUE(log.empty());
    scene.Step(kFrame);
    EXPECT_EQ(log, (Log{"pad enter walker", "walker enter pad"}));
    scene.Step(kFrame);
    // Still the same two lines, so the renewed contact is not reported again while it lasts.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(census->faults, 0);
}

TEST_F(PadFixture, PoolingOutAndBackInOneFrameLeavesThenEntersAgain) {
    PutInside();
    walker->SetActive(false);  // returned to a pool ...
    walker->SetActive(true);   // ... and spawned again at the same spot
    scene.Step(kFrame);
    EXPECT_EQ(log, (Log{"pad exit walker", "walker exit pad", "pad enter walker", "walker enter pad"}));
    // One enter comes from PutInside and one from the return; the single leave lies between them.
    EXPECT_EQ(census->enters, 2);
    EXPECT_EQ(census->exits, 1);
}

TEST_F(PadFixture, AHandlerDeactivatingTheEnteringNodeGetsOneEnterAndOneLeave) {
    // Runs in the middle of delivering the enter, so the contact ends while it is still being
    // announced.
    pad->GetComponent<ContactLog>()->onEnter = [](Node& other) { other.SetActive(false); };
    WalkTo(0.0f);
    // Further frames show that the inactive walker neither enters again nor leaves twice.
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);
    EXPECT_EQ(census->enters, 1);
    EXPECT_EQ(census->exits, 1);
    EXPECT_EQ(census->faults, 0);
    EXPECT_TRUE(census->inside.empty());
}

TEST_F(PadFixture, AHandlerDestroyingTheEnteringNodeGetsOneLeaveAtTheEndOfTheFrame) {
    pad->GetComponent<ContactLog>()->onEnter = [](Node& other) { other.Destroy(); };
    WalkTo(0.0f);
    // Both counts are read after one frame: the enter and the leave it provokes fit into the same
    // Step.
    EXPECT_EQ(census->enters, 1);
    EXPECT_EQ(census->exits, 1);  // destroyed at the end of that frame
    scene.Step(kFrame);
    EXPECT_EQ(census->faults, 0);
    EXPECT_TRUE(census->inside.empty());
}

TEST_F(PadFixture, AHandlerSpawningATriggerInsideMakesItEnterOnTheNextStep) {
    Node* spawned = nullptr;
    pad->GetComponent<ContactLog>()->onEnter = [&](Node& other) {
        // The spark makes the pad's handler run again when it enters, and without this guard that
        // call would spawn another one.
        if (spawned) return;
        spawned = AddCircle(scene, "spark", other.Position(), 0.1f, true);
        spawned->AddComponent<ContactLog>(&log);
    };
    // The walker enters in this step and the spark is made during the delivery, so the spark's own
    // contacts are not found until the step after.
    WalkTo(0.0f);
    scene.Step(kFrame);
    ASSERT_NE(spawned, nullptr);
    // The spark sits on a dynamic body, so it meets the static pad and the walker.
    EXPECT_EQ(std::count(log.begin(), log.end(), "spark enter pad"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "spark enter walker"), 1);
    EXPECT_EQ(census->faults, 0);
}

TEST(PhysicsWorldTest, AHandlerRemovingAnotherEntrantOfTheSameStepLosesAndDoublesNothing) {
    Scene scene;
    Node* pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(2.0f), true);
    auto* census = pad->AddComponent<Census>();
    Node* first = AddCircle(scene, "first", glm::vec3(-5.0f, 0.0f, 0.0f), 0.25f);
    Node* second = AddCircle(scene, "second", glm::vec3(-5.0f, 0.0f, 2.0f), 0.25f);
    Node* third = AddCircle(scene, "third", glm::vec3(-5.0f, 0.0f, -2.0f), 0.25f);
    // The first to enter pools the second and destroys the third before their enters are told.
    struct Bouncer : Behaviour {
        // Filled in after AddComponent and before the walkers reach the pad, which is when the
        // handler uses them.
        Node* second;
        Node* third;
        void OnTriggerEnter(Node& other) override {
            if (other.Name() != "pad") return;
            second->SetActive(false);
            third->Destroy();
        }
    };
    auto* b = first->AddComponent<Bouncer>();
    b->second = second;
    b->third = third;
    // Registers all three outside the pad, so that the move below makes them enter in one and the
    // same step.
    scene.Step(kFrame);
    // Scaling z by 0.25 turns 0, 2 and -2 into 0, 0.5 and -0.5, all within the pad's -1 to 1.
    for (Node* n : {first, second, third}) n->SetPosition(glm::vec3(0.0f, 0.0f, n->Position().z * 0.25f));
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(census->faults, 0);
    // The test leaves open whether the second and third are announced and then withdrawn or not
    // announced at all. What counts is that the pad ends up holding the first and nothing else.
    ASSERT_EQ(census->inside.size(), 1u);
    EXPECT_EQ(census->inside[0].Get(), first);
    EXPECT_EQ(census->enters - census->exits, 1);
}

TEST(PhysicsWorldTest, LayerMatrixDecidesWhichPairsMeet) {
    struct Case {
        int moverLayer;
        int padLayer;
        bool cut;  // SetLayerCollision(moverLayer, padLayer, false)
        bool meets;
    };
    const std::vector<Case> cases{
        {11, 7, false, true},  {11, 7, true, false}, {7, 11, true, false},  // symmetric
        {3, 3, true, false},                                                // a layer against itself
        {11, 11, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moverLayer << " vs " << c.padLayer << (c.cut ? " cut" : ""));
        Scene scene;
        // Set in one direction only; the row with 7 as the mover and 11 as the pad checks that a
        // cut works from either side.
        if (c.cut) World(scene).SetLayerCollision(c.moverLayer, c.padLayer, false);
        Node* pad = scene.CreateNode("pad");
        // Here the layer is set before the collider is added, and for the mover afterwards. Both
        // have to count by the first step.
        pad->layer = c.padLayer;
        auto* box = pad->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->isStatic = true;
        box->Refresh();
        auto* census = pad->AddComponent<Census>();
        Node* mover = AddCircle(scene, "mover", glm::vec3(0.0f), 0.25f);
        mover->layer = c.moverLayer;
        scene.Step(kFrame);
        // Both nodes sit at the origin and overlap, so the layers alone decide the result.
        EXPECT_EQ(census->enters, c.meets ? 1 : 0);
    }
}

TEST(PhysicsWorldTest, ChangingTheMatrixOrALayerWhileOverlappingEntersAndLeaves) {
    Scene scene;
    Node* pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(2.0f), true);
    pad->layer = 7;
    auto* census = pad->AddComponent<Census>();
    Node* mover = AddCircle(scene, "mover", glm::vec3(0.0f), 0.25f);
    mover->layer = 11;
    scene.Step(kFrame);
    ASSERT_EQ(census->enters, 1);
    // Nothing moves in this test: cutting the pair must end a contact that exists, and joining it
    // again must start a new one.
    World(scene).SetLayerCollision(11, 7, false);
    scene.Step(kFrame);
    EXPECT_EQ(census->exits, 1);
    World(scene).SetLayerCollision(11, 7, true);
    scene.Step(kFrame);
    EXPECT_EQ(census->enters, 2);
    // A layer read once at creation would still be 11 here, which meets layer 7 again, and the
    // second leave would not come.
    mover->layer = 4;
    World(scene).SetLayerCollision(4, 7, false);
    scene.Step(kFrame);
    EXPECT_EQ(census->exits, 2);
    EXPECT_EQ(census->faults, 0);
}

TEST(PhysicsWorldTest, HeightBandsMustOverlapForAContact) {
    struct Case {
        const char* name;
        float moverY;
        bool meets;
    };
    // Pad band 0..2 above its origin at y 0; the mover's band is 0..1 above its own origin.
    const std::vector<Case> cases{
        {"standing on the floor", 0.0f, true},
        {"inside the band", 1.5f, true},
        {"head just touching the bottom", -1.0f, true},
        {"feet just touching the top", 2.0f, true},
        {"above", 2.5f, false},
        {"below", -1.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Node* pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(2.0f), true);
        auto* box = pad->GetComponent<BoxCollider>();
        box->minY = 0.0f;
        box->maxY = 2.0f;
        // AddBox has already refreshed the collider with its old band, so it is refreshed again
        // after the fields change.
        box->Refresh();
        auto* census = pad->AddComponent<Census>();
        Node* mover = AddCircle(scene, "mover", glm::vec3(0.0f, c.moverY, 0.0f), 0.25f);
        auto* circle = mover->GetComponent<CircleCollider>();
        circle->minY = 0.0f;
        circle->maxY = 1.0f;
        circle->Refresh();
        scene.Step(kFrame);
        EXPECT_EQ(census->enters, c.meets ? 1 : 0);
    }
}

TEST(PhysicsWorldTest, RisingOutOfAHeightBandLeavesWhileTheOutlinesStillOverlap) {
    Scene scene;
    Node* pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(2.0f), true);
    auto* box = pad->GetComponent<BoxCollider>();
    box->SetHeight(1.0f);  // -0.5 .. 0.5
    box->Refresh();
    auto* census = pad->AddComponent<Census>();
    Node* mover = AddCircle(scene, "mover", glm::vec3(0.0f), 0.25f);
    auto* circle = mover->GetComponent<CircleCollider>();
    circle->SetHeight(0.2f);
    circle->Refresh();
    scene.Step(kFrame);
    ASSERT_EQ(census->enters, 1);
    // The outlines still coincide in x and z. The mover's band, 0.1 to either side of its node, is
    // now 2.9 to 3.1, far above the pad's top at 0.5.
    mover->SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    scene.Step(kFrame);
    EXPECT_EQ(census->exits, 1);
    // Back to a band of 0.1 to 0.3, which lies inside the pad's again.
    mover->SetPosition(glm::vec3(0.0f, 0.2f, 0.0f));
    scene.Step(kFrame);
    EXPECT_EQ(census->enters, 2);
    EXPECT_EQ(census->faults, 0);
}

TEST(PhysicsWorldTest, AFastMoverGetsEnterAndLeaveOfAThinVolumeInOrder) {
    struct Case {
        const char* name;
        float radius;  // 0: a box mover of 0.2 x 0.2
        float perFrame;
    };
    // The tiny circle is the hardest case: its centre overlaps the 0.3 wide gate along just 0.302
    // of its way.
    const std::vector<Case> cases{
        {"tiny circle at 5 per frame", 0.001f, 5.0f},
        {"small circle at 5 per frame", 0.1f, 5.0f},
        {"box at 5 per frame", 0.0f, 5.0f},
        {"tiny circle at 12 per frame", 0.001f, 12.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Log log;
        // 0.3 wide along x, long along z, at x = 0.
        Node* gate = AddBox(scene, "gate", glm::vec3(0.0f), glm::vec2(0.3f, 4.0f), true);
        gate->AddComponent<ContactLog>(&log);
        Node* mover = c.radius > 0.0f
                          ? AddCircle(scene, "mover", glm::vec3(-20.0f, 0, 0.3f), c.radius)
                          : AddBox(scene, "mover", glm::vec3(-20.0f, 0, 0.3f), glm::vec2(0.2f), false, false);
        // Gives the world a starting position, from which the first move is then measured.
        scene.Step(kFrame);
        // Frames land on either side of the gate, never inside it.
        for (float x = -20.0f + c.perFrame; x <= 20.0f; x += c.perFrame) {
            // At 12 per frame the mover stands at -7.99, 4.01 and 16.01, so the gate is crossed
            // wholly between two frames and the contact has to be found along the way.
            mover->SetPosition(glm::vec3(x + 0.01f, 0.0f, 0.3f));
            scene.Step(kFrame);
        }
        EXPECT_EQ(log, (Log{"gate enter mover", "gate exit mover"}));
        // The final move lies beyond the gate and is still divided, so it is the length of a move
        // that calls for sub-steps, not a nearby volume.
        EXPECT_GT(World(scene).LastSubstepCount(), 1);
    }
}

TEST(PhysicsWorldTest, AJumpLongerThanTheTeleportDistanceIsAPlacementNotASweep) {
    Scene scene;
    Node* pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(1.0f), true);
    auto* census = pad->AddComponent<Census>();
    Node* mover = AddCircle(scene, "mover", glm::vec3(-15.0f, 0.0f, 0.0f), 0.25f);
    scene.Step(kFrame);
    // A jump of 30 straight across the pad; moving along the path would have entered it. The 12
    // per frame in the test above is still followed, so the limit lies between the two.
    mover->SetPosition(glm::vec3(15.0f, 0.0f, 0.0f));
    scene.Step(kFrame);
    EXPECT_EQ(census->enters, 0);
    EXPECT_EQ(World(scene).LastSubstepCount(), 1);
}

TEST(PhysicsWorldTest, ContactsCountPerNodePair) {
    Scene scene;
    Node* pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(2.0f), true);
    auto* census = pad->AddComponent<Census>();
    // A cart with two wheels 1.5 apart along x.
    Node* cart = scene.CreateNode("cart");
    cart->SetPosition(glm::vec3(-5.0f, 0.0f, 0.0f));
    for (float x : {-0.75f, 0.75f}) {
        auto* wheel = cart->AddComponent<CircleCollider>();
        wheel->radius = 0.2f;
        wheel->center = glm::vec3(x, 0.0f, 0.0f);
        wheel->Refresh();
    }
    // The counts are running totals after the cart has reached x, not the events of that one
    // frame.
    struct Expect {
        float x;
        int enters;
        int exits;
    };
    // A wheel of radius 0.2 touches the pad while its centre is within 1.2 of the origin. At x =
    // 1.5 the wheels are at 0.75 and 2.25, so one still holds the contact and no leave may be
    // sent; at 2.5 they are at 1.75 and 3.25.
    const std::vector<Expect> path{
        {-2.5f, 0, 0},  // front wheel at -1.75: outside
        {-1.5f, 1, 0},  // front wheel in
        {0.0f, 1, 0},   // both in
        {1.5f, 1, 0},   // front wheel out, back wheel still in
        {2.5f, 1, 1},   // both out
    };
    for (const auto& step : path) {
        SCOPED_TRACE(step.x);
        cart->SetPosition(glm::vec3(step.x, 0.0f, 0.0f));
        scene.Step(kFrame);
        EXPECT_EQ(census->enters, step.enters);
        EXPECT_EQ(census->exits, step.exits);
    }
}

TEST(PhysicsWorldTest, OnlyPairsWithATriggerReportAndStaticScenerySkipsStaticScenery) {
    Scene scene;
    Log log;
    Node* wall = AddBox(scene, "wall", glm::vec3(0.0f), glm::vec2(2.0f), false);
    wall->AddComponent<ContactLog>(&log);
    Node* rock = AddCircle(scene, "rock", glm::vec3(0.0f), 0.5f);  // solid, moving
    rock->AddComponent<ContactLog>(&log);
    Node* decal = AddBox(scene, "decal", glm::vec3(0.0f), glm::vec2(1.0f), true);  // static trigger
    decal->AddComponent<ContactLog>(&log);
    // The second step would reveal an enter sent again for an unchanged overlap.
    for (int i = 0; i < 2; ++i) scene.Step(kFrame);
    // solid-solid: nothing; static trigger vs static wall: nothing; static trigger vs rock: yes.
    EXPECT_EQ(log, (Log{"rock enter decal", "decal enter rock"}));
}

TEST(PhysicsWorldTest, ColliderFollowsTheNodesYawScaleAndOffset) {
    struct Case {
        const char* name;
        std::function<void(Node&)> pose;
        // The probe's near edge is at z = 1.9. The bar reaches 0.25 along z at first, 3 after the
        // quarter turn, 2.5 when scaled by 10, and covers the probe when moved onto it.
        bool reachesProbe;  // probe at (0, 0, 2)
    };
    const std::vector<Case> cases{
        {"long along x only", [](Node&) {}, false},
        {"turned a quarter about y", [](Node& n) { n.SetEulerAngles(glm::vec3(0, 90, 0)); }, true},
        {"scaled along z", [](Node& n) { n.SetLocalScale(glm::vec3(1, 1, 10)); }, true},
        {"moved north", [](Node& n) { n.SetPosition(glm::vec3(0, 0, 2)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Node* bar = AddBox(scene, "bar", glm::vec3(0.0f), glm::vec2(6.0f, 0.5f), true, false);
        auto* census = bar->AddComponent<Census>();
        AddCircle(scene, "probe", glm::vec3(0.0f, 0.0f, 2.0f), 0.1f, false);
        scene.Step(kFrame);
        // Posed after a first step and without a Refresh, so the collider has to pick up the
        // node's transform by itself.
        c.pose(*bar);
        scene.Step(kFrame);
        EXPECT_EQ(census->enters, c.reachesProbe ? 1 : 0);
    }
}

TEST(PhysicsWorldTest, ChildOffsetsFollowTheParent) {
    Scene scene;
    Node* pad = AddBox(scene, "pad", glm::vec3(10.0f, 0.0f, 0.0f), glm::vec2(1.0f), true);
    auto* census = pad->AddComponent<Census>();
    Node* body = scene.CreateNode("body");
    Node* reach = AddCircle(scene, "reach", glm::vec3(0.0f), 0.2f, true, body);
    reach->SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.0f));  // one unit ahead of the body
    // Moves the parent alone. The child lands at (10, 0, 0), on the pad; without its offset it
    // would stay at z = -1, outside the pad's edge at -0.5.
    body->SetPosition(glm::vec3(10.0f, 0.0f, -1.0f));
    scene.Step(kFrame);
    EXPECT_EQ(census->enters, 1);
}

// Two scenes built and driven the same way give the same events in the same order, and
// events of one step come in collider creation order whatever the node addresses are.
std::vector<std::string> RunCrowd(int extraAllocations) {
    // Blocks of uneven size, kept alive for the whole run so that the nodes made later land at
    // other addresses.
    std::vector<std::unique_ptr<int[]>> noise;
    for (int i = 0; i < extraAllocations; ++i) noise.emplace_back(new int[17 + i]);
    Scene scene;
    Log log;
    for (int i = 0; i < 6; ++i) {
        Node* pad =
            AddBox(scene, "pad" + std::to_string(i), glm::vec3(i * 3.0f, 0, 0), glm::vec2(1.5f), true);
        pad->AddComponent<ContactLog>(&log);
    }
    std::vector<Node*> walkers;
    for (int i = 0; i < 12; ++i) {
        // With no extra allocations these blocks all have the same size; with 7 they vary with i
        // and shift each walker differently.
        noise.emplace_back(new int[3 + (i * extraAllocations) % 29]);
        walkers.push_back(AddCircle(scene, "w" + std::to_string(i), glm::vec3(-2.0f, 0, 0), 0.2f));
    }
    for (int frame = 0; frame < 240; ++frame) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            const float t = frame * kFrame * (1.0f + 0.1f * static_cast<float>(i));
            // Swings x between -1.5 and 16.5, across the row of pads at 0 to 15, with z kept
            // inside their half width of 0.75. All walkers start at the same point and drift apart
            // at their own speeds, which gives many events that share a step.
            walkers[i]->SetPosition(glm::vec3(7.5f + 9.0f * std::sin(t), 0.0f, 0.5f * std::cos(3.0f * t)));
        }
        scene.Step(kFrame);
    }
    return log;
}

TEST(PhysicsWorldTest, RunsAreDeterministicAndIndependentOfMemoryLayout) {
    const Log a = RunCrowd(0);
    const Log b = RunCrowd(0);
    const Log c = RunCrowd(7);
    // Empty logs would be equal as well and prove nothing.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // The same crowd with a different heap layout: an order taken from pointer values could differ
    // here.
    EXPECT_EQ(a, c);
}

TEST(PhysicsWorldTest, EnteringTogetherFollowsColliderCreationOrder) {
    Scene scene;
    Log log;
    Node* pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(4.0f), true);
    pad->AddComponent<ContactLog>(&log);
    // The names are out of alphabetical order, so sorting by name would give a different log from
    // creation order.
    std::vector<Node*> ns;
    for (const char* name : {"c", "a", "d", "b"})
        ns.push_back(AddCircle(scene, name, glm::vec3(-9.0f), 0.2f));
    scene.Step(kFrame);
    // All four reach the same spot before a single step, so neither distance nor time can decide
    // who comes first.
    for (Node* n : ns) n->SetPosition(glm::vec3(0.0f));
    scene.Step(kFrame);
    EXPECT_EQ(log, (Log{"pad enter c", "pad enter a", "pad enter d", "pad enter b"}));
}

}  // namespace
}  // namespace engine
