/*
 * Checks name lookup, the order of lifecycle callbacks, transforms, transform versions and
 * repeating calls of a Node. Tests of callbacks attach a Recorder, whose shared log shows the
 * order across SetActive, Destroy and Step. Transform tests set local values or world positions,
 * sometimes under turned or scaled parents, and mostly compare within a tolerance because the
 * conversions round. Changes of activity act at once, while starts, updates and the destruction of
 * nodes wait for Scene::Step.
 */
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

// Appends its id and the callback's name to a log it doesn't own. The tests declare that log
// before the scene, so it still exists when the scene's teardown fires the last callbacks.
struct Recorder : Behaviour {
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void Awake() override { log->push_back(id + ":Awake"); }
    void OnEnable() override { log->push_back(id + ":OnEnable"); }
    void Start() override { log->push_back(id + ":Start"); }
    void Update() override { log->push_back(id + ":Update"); }
    void OnDisable() override { log->push_back(id + ":OnDisable"); }
    void OnDestroy() override { log->push_back(id + ":OnDestroy"); }
};

// A path is followed from child to direct child: the two-part path resolves, while the
// grandchild's bare name does not, so Find is no deep search.
TEST(NodeTest, FindResolvesExactChildNamesOnlyAlongThePath) {
    Scene scene;
    Node* player = scene.CreateNode("Player");
    player->CreateChild("BoxSum")->CreateChild("ChocolateSum 1");
    EXPECT_NE(player->Find("BoxSum/ChocolateSum 1"), nullptr);
    EXPECT_EQ(player->Find("ChocolateSum 1"), nullptr);
    EXPECT_EQ(player->Find("BoxSum/Missing"), nullptr);
    EXPECT_EQ(player->Find(""), nullptr);
}

TEST(NodeTest, LifecycleRunsAwakeEnableStartUpdateThenDisableDestroy) {
    std::vector<std::string> log;
    Scene scene;
    Node* n = scene.CreateNode("a");
    n->AddComponent<Recorder>(&log, "a");
    scene.Step(0.016f);
    n->Destroy();
    EXPECT_EQ(log.size(), 4u);  // destroy is deferred to the end of the frame
    // The dying node still gets one more Update in this Step before OnDisable and OnDestroy, which
    // makes the seven entries below.
    scene.Step(0.016f);
    const std::vector<std::string> want{"a:Awake",  "a:OnEnable",  "a:Start",    "a:Update",
                                        "a:Update", "a:OnDisable", "a:OnDestroy"};
    EXPECT_EQ(log, want);
}

TEST(NodeTest, InactiveNodeWakesOnlyWhenActivated) {
    std::vector<std::string> log;
    Scene scene;
    Node* n = scene.CreateNode("a");
    n->SetActive(false);
    n->AddComponent<Recorder>(&log, "a");
    scene.Step(0.016f);
    EXPECT_TRUE(log.empty());
    n->SetActive(true);
    // Both ran inside SetActive, without a Step; Start is absent because it waits for the next
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
}

TEST(NodeTest, DeactivatingParentDisablesChildrenAndHandlesExpireAfterDestroy) {
    std::vector<std::string> log;
    Scene scene;
    Node* parent = scene.CreateNode("p");
    Node* child = parent->CreateChild("c");
    child->AddComponent<Recorder>(&log, "c");
    parent->SetActive(false);
    // The child's own active flag was not touched; it is off through its parent.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(log.back(), "c:OnDisable");
    // Taken while the child is alive. Destroying the parent takes the child with it, and the
    // handle then tests false where the raw pointer would dangle.
    Handle<Node> h(child);
    parent->Destroy();
    scene.Step(0.016f);
    EXPECT_FALSE(h);
}

TEST(NodeTest, SetParentKeepsWorldPlacementWhenAsked) {
    Scene scene;
    Node* a = scene.CreateNode("a");
    a->SetLocalPosition({10, 0, 0});
    a->SetLocalEulerAngles({0, 90, 0});
    Node* b = scene.CreateNode("b");
    b->SetLocalPosition({1, 2, 3});
    // True recomputes the local transform so that the world placement stays; false, as for c
    // below, keeps the local values and lets the node jump.
    b->SetParent(a, true);
    EXPECT_NEAR(b->Position().x, 1.0f, 1e-4);
    EXPECT_NEAR(b->Position().y, 2.0f, 1e-4);
    EXPECT_NEAR(b->Position().z, 3.0f, 1e-4);
    Node* c = scene.CreateNode("c");
    c->SetLocalPosition({5, 5, 5});
    c->SetParent(a, false);
    EXPECT_NEAR(glm::length(c->LocalPosition() - glm::vec3(5, 5, 5)), 0.0f, 1e-4);
    // Yaw 90 turns local z onto world x, so the local z of 5 adds to the parent's 10 and gives 15.
    EXPECT_NEAR(c->Position().x, 15.0f, 1e-4);
}

TEST(NodeTest, EulerAnglesRoundTripAndForwardFollowsYaw) {
    // No scene is needed here: transforms work on a free-standing node.
    Node n("n");
    n.SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(n.LocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_NEAR(n.Forward().x, 1.0f, 1e-4);
    n.SetLocalEulerAngles({30, 45, 10});
    const glm::vec3 e = n.LocalEulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3);
    EXPECT_NEAR(e.y, 45.0f, 1e-3);
    EXPECT_NEAR(e.z, 10.0f, 1e-3);
}

// Near a pitch of 90 or -90 degrees, yaw and roll turn about almost the same axis, so different
// angle triples can describe one rotation and the angles read back may differ from those set. The
// test therefore compares rotations, not angles.
TEST(NodeTest, EulerAnglesNearStraightUpOrDownGiveBackTheSameRotation) {
    const glm::vec3 cases[] = {{89.5f, 0, 30},       {-89.5f, 20, 40},    {89.99f, 10, 70}, {89.999f, 10, 70},
                               {-89.9995f, 50, 120}, {89.9999f, 200, 30}, {90, 30, 0},      {-90, 0, 45}};
    for (const glm::vec3& e : cases) {
        Node a("a"), b("b");
        a.SetLocalEulerAngles(e);
        b.SetLocalEulerAngles(a.LocalEulerAngles());
        // Angle between the two rotations, degrees.
        const float dot = std::abs(glm::dot(a.LocalRotation(), b.LocalRotation()));
        // The dot product of two unit quaternions is the cosine of half the angle between them,
        // hence the factor 2. Its absolute value is used because q and -q are the same rotation,
        // and the min keeps rounding just above 1 from making acos return NaN.
        const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, dot)));
        EXPECT_LT(angle, 0.05f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(NodeTest, SetParentKeepsWorldPlacementUnderARotatedScaledParent) {
    Scene scene;
    Node* grand = scene.CreateNode("g");
    grand->SetLocalEulerAngles({0, 30, 0});
    // Uniform, so the parents add no shear, which a child's position, rotation and scale could not
    // reproduce.
    grand->SetLocalScale(glm::vec3(2.0f));
    Node* parent = grand->CreateChild("p");
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({20, 45, 10});
    // Uniform and mirrored (a negative scale on one axis) placements alike.
    for (const glm::vec3 scale : {glm::vec3(3.0f), glm::vec3(-2.0f, 2.0f, 2.0f)}) {
        Node* n = scene.CreateNode("n");
        n->SetLocalPosition({4, 5, 6});
        n->SetLocalEulerAngles({10, 200, 5});
        n->SetLocalScale(scale);
        // The whole matrix is kept for comparison, as a lost mirror sign would show in the axes
        // and not in the position.
        const glm::mat4 before = n->WorldMatrix();
        n->SetParent(parent, true);
        const glm::mat4 after = n->WorldMatrix();
        // GLM indexes columns first; row 3 is left out because it stays 0, 0, 0, 1 for such
        // transforms.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(after[c][r], before[c][r], 1e-3) << c << "," << r << " scale " << scale.x;
    }
}

TEST(NodeTest, SetPositionLandsOnTheWorldPointUnderMovedTurnedAndScaledParents) {
    const struct {
        const char* name;
        glm::vec3 move, turn, scale;
    } parents[] = {
        {"at the origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"moved only", {3, -2, 5}, {0, 0, 0}, {1, 1, 1}},
        {"moved and turned", {3, -2, 5}, {0, 90, 0}, {1, 1, 1}},
        {"moved and scaled", {3, -2, 5}, {0, 0, 0}, {2, 2, 2}},
    };
    for (const auto& c : parents) {
        Scene scene;
        Node* parent = scene.CreateNode("p");
        parent->SetLocalPosition(c.move);
        parent->SetLocalEulerAngles(c.turn);
        parent->SetLocalScale(c.scale);
        Node* n = parent->CreateChild("n");
        // Under the scaled parent the local position has to become (7-3)/2, (8+2)/2, (9-5)/2, that
        // is 2, 5, 2.
        n->SetPosition({7, 8, 9});
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(n->Position()[i], glm::vec3(7, 8, 9)[i], 1e-4) << c.name;
    }
}

// Caches of world poses (colliders, draw bounds, the guide arrow) key on the transform version:
// setting a node where it already is must leave it, and every real move must bump it, also
// for children when a parent moves.
TEST(NodeTest, SettingTheSamePlaceKeepsTheTransformVersionAndEveryMoveBumpsIt) {
    Scene scene;
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalEulerAngles({0, 30, 0});
    Node* child = parent->CreateChild("child");
    child->SetPosition({4, 0, 6});
    (void)child->WorldMatrix();
    // Holds the rounded result of the conversion from world to local space. The exact comparison
    // below fails if the repeated SetPosition puts a slightly different value in its place.
    const glm::vec3 where = child->LocalPosition();
    const uint64_t before = child->TransformVersion();
    child->SetLocalPosition(where);
    child->SetPosition({4, 0, 6});  // the same world point under the same parent
    child->SetLocalRotation(child->LocalRotation());
    child->SetLocalScale(child->LocalScale());
    EXPECT_EQ(child->TransformVersion(), before) << "nothing moved";
    EXPECT_EQ(child->LocalPosition(), where);
    // The moves run in this order on the same two nodes, each from the state the one before left.
    // A new entry must differ from that state, or nothing moves and the version rightly stays.
    const std::vector<std::pair<const char*, std::function<void()>>> moves{
        {"SetPosition", [&] { child->SetPosition(child->Position() + glm::vec3(0.5f, 0, 0)); }},
        {"SetLocalPosition", [&] { child->SetLocalPosition(child->LocalPosition() + glm::vec3(0, 1, 0)); }},
        {"SetLocalEulerAngles",
         [&] {
             child->SetLocalEulerAngles({0, 10, 0});
         }},
        {"SetLocalScale", [&] { child->SetLocalScale(glm::vec3(2.0f)); }},
        {"the parent moves",
         [&] {
             parent->SetPosition({0, 0, 0});
         }},
        {"the parent turns",
         [&] {
             parent->SetLocalEulerAngles({0, 90, 0});
         }},
    };
    for (const auto& [name, move] : moves) {
        (void)child->WorldMatrix();  // clean, as a cache leaves it after reading
        const uint64_t version = child->TransformVersion();
        move();
        // Greater, not exactly one more: a single move may bump the version several times.
        EXPECT_GT(child->TransformVersion(), version) << name;
    }
}

// A zero scale has no inverse, so a plain conversion to local space would divide by zero, and the
// infinity or NaN would stay in the node after the parent grows again.
TEST(NodeTest, PlacingANodeUnderAParentScaledToZeroKeepsItsTransformFinite) {
    // A window opening from scale 0 is such a parent for one frame.
    const struct {
        const char* name;
        void (*place)(Node& node, Node& parent);
    } cases[] = {
        {"SetParent keeping world placement", [](Node& n, Node& p) { n.SetParent(&p, true); }},
        {"SetPosition of a child",
         [](Node& n, Node& p) {
             // Attached without keeping the world placement, so that SetPosition is the call that
             // has to cope with the zero scale.
             n.SetParent(&p, false);
             n.SetPosition({7, 8, 9});
         }},
    };
    for (const auto& c : cases) {
        Scene scene;
        Node* parent = scene.CreateNode("window");
        parent->SetLocalPosition({1, 2, 3});
        parent->SetLocalScale(glm::vec3(0.0f));
        Node* n = scene.CreateNode("n");
        n->SetLocalPosition({4, 5, 6});
        c.place(*n, *parent);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(n->LocalPosition()[i])) << c.name;
            EXPECT_TRUE(std::isfinite(n->LocalScale()[i])) << c.name;
        }
        // With the parent at full size again, the world position shows whether a bad value was
        // left in the local transform.
        parent->SetLocalScale(glm::vec3(1.0f));
        EXPECT_TRUE(std::isfinite(n->Position().x)) << c.name;
    }
}

struct Counter : Behaviour {
    int calls = 0;
    // Binds the name that the test schedules and cancels by. The lambda captures this, so it may
    // run only while the behaviour exists.
    void Awake() override {
        BindMethod("Tick", [this] { ++calls; });
    }
};

TEST(NodeTest, ScheduledCallsRunOnGameTimeAndEndWithTheirBehaviour) {
    Scene scene;
    Node* n = scene.CreateNode("n");
    auto* c = n->AddComponent<Counter>();
    c->InvokeRepeating("Tick", 0.5f, 0.25f);
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);  // 1 s: calls at 0.5, 0.75, 1.0
    // A range, because sixty float steps of 1/60 may add up to just under 1, and the third call
    // then falls outside the loop.
    EXPECT_GE(c->calls, 2);
    EXPECT_LE(c->calls, 3);
    c->CancelInvoke("Tick");
    const int before = c->calls;
    for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_EQ(c->calls, before);
}

}  // namespace
}  // namespace engine
