/*
 * Checks how colliders load their fields, when they have a body in the physics world, and whether
 * field or node changes reach the contacts. The loading tests create components through
 * ComponentRegistry and read the fields back. The others build a Scene, and those about contacts
 * change something between calls to Scene::Step and compare the enter and exit lines that a
 * ContactLog wrote, since contacts are worked out during the step.
 */
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using physics_test::kFrame;

// Stands for a height limit that was not set; negated, it is the open bottom.
constexpr float kInf = Collider::Unbounded;

struct LoadCase {
    const char* json;
    glm::vec3 size;
    glm::vec3 center;
    float minY;
    float maxY;
    bool trigger;
    bool isStatic;
};

TEST(ColliderTest, BoxParametersLoadFromPrefabJson) {
    // Two numbers in size or offset fill x and z. Three numbers in size also set the height band:
    // 4 high around a centre y of 1 gives -1 to 3. An explicit height replaces that, so 1 gives
    // -0.5 to 0.5, and minY alone leaves the top open even when size has three numbers. Values of
    // the wrong type leave the defaults.
    const std::vector<LoadCase> cases{
        {R"({})", {1, 1, 1}, {0, 0, 0}, -kInf, kInf, false, false},
        {R"({"size":[2,3]})", {2, 1, 3}, {0, 0, 0}, -kInf, kInf, false, false},
        {R"({"size":[2,4,3],"center":[0,1,0]})", {2, 4, 3}, {0, 1, 0}, -1, 3, false, false},
        {R"({"size":[2,4,3],"height":1})", {2, 4, 3}, {0, 0, 0}, -0.5f, 0.5f, false, false},
        {R"({"size":[2,4,3],"minY":0.5})", {2, 4, 3}, {0, 0, 0}, 0.5f, kInf, false, false},
        {R"({"offset":[1,2],"isTrigger":true,"static":true})", {1, 1, 1}, {1, 0, 2}, -kInf, kInf, true, true},
        {R"({"minY":2,"maxY":1})", {1, 1, 1}, {0, 0, 0}, 1, 2, false, false},  // swapped
        {R"({"size":"big","isTrigger":"yes"})", {1, 1, 1}, {0, 0, 0}, -kInf, kInf, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Node node("n");
        Behaviour* b =
            ComponentRegistry::Instance().Create("BoxCollider", node, nlohmann::json::parse(c.json));
        // The cast gives null both for a failed creation and for a component of another type, so
        // one assertion covers the two.
        auto* box = dynamic_cast<BoxCollider*>(b);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size, c.size);
        EXPECT_EQ(box->center, c.center);
        EXPECT_EQ(box->minY, c.minY);
        EXPECT_EQ(box->maxY, c.maxY);
        EXPECT_EQ(box->isTrigger, c.trigger);
        EXPECT_EQ(box->isStatic, c.isStatic);
    }
}

TEST(ColliderTest, CircleAndMoverLoadFromPrefabJson) {
    Node node("n");
    auto* circle = dynamic_cast<CircleCollider*>(ComponentRegistry::Instance().Create(
        "CircleCollider", node, nlohmann::json::parse(R"({"radius":1.5,"center":[0,1,0],"height":2})")));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius, 1.5f);
    // The band is height 2 around centre y 1, so it runs from 1 - 1 = 0 to 1 + 1 = 2.
    EXPECT_EQ(circle->minY, 0.0f);
    EXPECT_EQ(circle->maxY, 2.0f);
    EXPECT_NE(ComponentRegistry::Instance().Create("CharacterMover", node, nlohmann::json::object()),
              nullptr);
}

TEST(ColliderTest, DegenerateSizesAreClampedInsteadOfBreakingTheWorld) {
    Scene scene;
    Node* n = scene.CreateNode("flat");
    auto* box = n->AddComponent<BoxCollider>();
    box->size = glm::vec3(0.0f, 1.0f, -2.0f);
    box->Refresh();
    Node* c = scene.CreateNode("dot");
    auto* circle = c->AddComponent<CircleCollider>();
    // NaN compares false with every number, so a simple less-than test against a minimum would let
    // it through.
    circle->radius = std::nanf("");
    circle->isTrigger = true;
    circle->Refresh();
    scene.Step(kFrame);
    EXPECT_TRUE(box->IsSimulated());
    EXPECT_TRUE(circle->IsSimulated());
}

TEST(ColliderTest, ABodyExistsOnlyWhileTheColliderIsLiveInAScene) {
    Scene scene;
    Node loose("loose");
    auto* offScene = loose.AddComponent<CircleCollider>();
    EXPECT_FALSE(offScene->IsSimulated());
    Node* n = scene.CreateNode("n");
    auto* c = n->AddComponent<CircleCollider>();
    // Fetched after the collider was added, yet the collider must already be counted in it.
    PhysicsWorld& world = scene.GetOrAddSystem<PhysicsWorld>();
    EXPECT_TRUE(c->IsSimulated());
    EXPECT_EQ(world.ColliderCount(), 1u);
    n->SetActive(false);
    // Deactivating removes the body at once, with no step needed.
    EXPECT_FALSE(c->IsSimulated());
    EXPECT_EQ(world.ColliderCount(), 0u);
    n->SetActive(true);
    // A destroyed node has to be gone by the end of the next step, so the count is read after one.
    n->Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(world.ColliderCount(), 0u);
}

TEST(ColliderTest, ClosingASceneSendsNoContactEvents) {
    // Declared outside the block because the scene's ContactLog writes through a pointer to it
    // until the scene is gone.
    std::vector<std::string> log;
    {
        Scene scene;
        Node* pad = physics_test::AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(2.0f), true);
        pad->AddComponent<physics_test::ContactLog>(&log);
        physics_test::AddCircle(scene, "walker", glm::vec3(0.0f), 0.25f);
        scene.Step(kFrame);
        // The enter is dropped here while the walker is still inside, so a leave sent by the
        // closing scene would be the only entry.
        log.clear();
    }
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine

namespace engine::physics_test {
namespace {

TEST(ColliderTest, FieldsChangedOnALiveColliderTakeEffectAtTheNextStep) {
    Scene scene;
    std::vector<std::string> log;
    // A solid box that game code turns into a wide trigger after it is already live.
    Node* gate = scene.CreateNode("gate");
    auto* box = gate->AddComponent<BoxCollider>();
    box->isStatic = true;
    gate->AddComponent<ContactLog>(&log);
    // Its near edge is at 2.75, outside the unit box that ends at 0.5 and inside the box of width
    // 8 that ends at 4.
    Node* walker = AddCircle(scene, "walker", {3.0f, 0.0f, 0.0f}, 0.25f);
    scene.Step(kFrame);
    EXPECT_TRUE(log.empty()) << "the walker is outside the unit box";
    // Neither field is followed by Refresh, so the step itself has to notice them.
    box->isTrigger = true;
    box->size = {8.0f, 1.0f, 1.0f};
    scene.Step(kFrame);
    EXPECT_EQ(log, std::vector<std::string>{"gate enter walker"});
    box->size = {1.0f, 1.0f, 1.0f};  // shrinking away from the walker ends the contact
    scene.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter walker", "gate exit walker"}));
    walker->SetPosition({0.0f, 0.0f, 0.0f});
    scene.Step(kFrame);
    EXPECT_EQ(log.back(), "gate enter walker");
}

}  // namespace
}  // namespace engine::physics_test

namespace engine::physics_test {
namespace {

// The world polls every live collider's fields and its node's transform version each step and
// rebuilds only what changed: each kind of change below must still reach the contacts. The
// walker (a circle of radius 0.25 on a cart) starts just outside a unit trigger pad at the
// origin, or inside its outline but kept apart by `setup`; one change brings it in.
struct Scene4Change {
    // These point into the Scene of the current case and are filled before setup runs; they must
    // not be used after it is gone.
    Node* pad;
    BoxCollider* box;
    Node* cart;
    Node* walker;
    CircleCollider* circle;
};

TEST(ColliderTest, EveryKindOfChangeOnAQuietColliderIsSeenAtTheNextStep) {
    using Step = std::function<void(Scene4Change&)>;
    struct Case {
        const char* name;
        Step setup;
        Step change;
    };
    const Step none = [](Scene4Change&) {};
    const std::vector<Case> cases{
        {"the walker's node moves", none,
         [](Scene4Change& s) {
             s.walker->SetPosition({0.5f, 0, 0});
         }},
        {"the walker's parent moves", none,
         [](Scene4Change& s) {
             // The walker keeps its local 2.9 from the cart, so it lands at 0.4 though its own
             // node was not written to.
             s.cart->SetLocalPosition({-2.5f, 0, 0});
         }},
        {"the pad's node turns", none,
         [](Scene4Change& s) {
             // A corner turned onto the x axis reaches about 0.71, beyond the walker's near edge
             // at 0.9 - 0.25 = 0.65.
             s.pad->SetLocalEulerAngles({0, 45, 0});
         }},
        {"the walker's node grows", none, [](Scene4Change& s) { s.walker->SetLocalScale(glm::vec3(4.0f)); }},
        {"the box's size grows", none,
         [](Scene4Change& s) {
             s.box->size = {4, 1, 1};
         }},
        {"the circle's radius grows", none, [](Scene4Change& s) { s.circle->radius = 1.5f; }},
        {"the box's centre shifts", none,
         [](Scene4Change& s) {
             s.box->center = {1, 0, 0};
         }},
        {"the walker's band comes down",
         [](Scene4Change& s) {
             s.walker->SetPosition({0.5f, 0, 0});
             // The pad's band of -0.5 to 0.5 and the walker's of 2 to 3 are apart; lowering minY
             // to -1 joins them.
             s.box->SetHeight(1.0f);
             s.circle->minY = 2.0f;
             s.circle->maxY = 3.0f;
         },
         [](Scene4Change& s) { s.circle->minY = -1.0f; }},
        {"the walker's node takes a layer that meets the pad's",
         [](Scene4Change& s) {
             s.walker->SetPosition({0.5f, 0, 0});
             s.walker->layer = 3;
         },
         [](Scene4Change& s) { s.walker->layer = 0; }},
        {"the walker's collider is enabled again", [](Scene4Change& s) { s.circle->SetEnabled(false); },
         [](Scene4Change& s) {
             // Moved while disabled, so no contact can begin until the next line brings the
             // collider back.
             s.walker->SetPosition({0.5f, 0, 0});
             s.circle->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        World(scene).SetLayerCollision(3, 0, false);
        std::vector<std::string> log;
        Scene4Change s{};
        s.pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(1.0f), true);
        s.pad->AddComponent<ContactLog>(&log);
        s.box = s.pad->GetComponent<BoxCollider>();
        s.cart = scene.CreateNode("cart");
        s.cart->SetPosition({-2.0f, 0.0f, 0.0f});
        s.walker = AddCircle(scene, "walker", glm::vec3(0.9f, 0.0f, 0.0f), 0.25f, false, s.cart);
        s.circle = s.walker->GetComponent<CircleCollider>();
        c.setup(s);
        // Quiet steps use up the rebuilds left from creation, so the enter below can come from the
        // change alone.
        for (int i = 0; i < 5; ++i) scene.Step(kFrame);
        ASSERT_TRUE(log.empty());
        c.change(s);
        scene.Step(kFrame);
        EXPECT_EQ(log, std::vector<std::string>{"pad enter walker"});
    }
}

// Writes that leave the outline as it was (a size clamped to the same smallest box, -0 for 0)
// rebuild nothing, so a contact inside is not ended and begun again; a real change after
// them is still seen.
TEST(ColliderTest, WritesThatKeepTheOutlineNeitherEndNorBeginContacts) {
    Scene scene;
    std::vector<std::string> log;
    Node* pad = AddBox(scene, "pad", glm::vec3(0.0f), glm::vec2(1.0f), true);
    pad->AddComponent<ContactLog>(&log);
    auto* box = pad->GetComponent<BoxCollider>();
    box->size = {1e-5f, 1.0f, 1e-5f};  // clamped to the smallest box
    AddCircle(scene, "walker", glm::vec3(0.0f), 0.25f);
    scene.Step(kFrame);
    ASSERT_EQ(log, std::vector<std::string>{"pad enter walker"});
    box->size = {2e-5f, 1.0f, 3e-5f};  // the same clamped box
    scene.Step(kFrame);
    // -0 equals 0 but has other bits, so a bytewise comparison would take this for a change.
    box->center = {-0.0f, 0.0f, -0.0f};
    box->size = {2e-5f, 5.0f, 3e-5f};  // y is not part of a box's outline
    scene.Step(kFrame);
    EXPECT_EQ(log, std::vector<std::string>{"pad enter walker"});
    box->center = {3.0f, 0.0f, 0.0f};
    scene.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"pad enter walker", "pad exit walker"}));
}

}  // namespace
}  // namespace engine::physics_test
