/*
 * Covers small helpers for nodes and numbers: finding a component by a path of child names, adding
 * one only if it is absent, changing a single local axis, and interpolating integers. The node
 * tests build a tiny tree in a scene of their own, while the interpolation tests need no scene.
 */
#include "framework/Util.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "framework/ToolMgr.h"

namespace {

// Gives the template helpers a component type to find that nothing else adds.
struct Marker : engine::Behaviour {};

TEST(UtilTest, GetChildControlFollowsTheWholePathOnly) {
    engine::Scene scene;
    engine::Node* player = scene.CreateNode("Player");
    engine::Node* sum = player->CreateChild("BoxSum")->CreateChild("ChocolateSum");
    Marker* marker = sum->AddComponent<Marker>();
    // A sibling whose name starts with the wanted one and which has no Marker. It catches prefix
    // matching and gives a path that exists without the component.
    player->Find("BoxSum")->CreateChild("ChocolateSum 1");

    EXPECT_EQ(Util::GetChildControl<engine::Node>(player, "BoxSum/ChocolateSum"), sum);
    EXPECT_EQ(Util::GetChildControl<Marker>(player, "BoxSum/ChocolateSum"), marker);
    // The node exists, but one level further down; a bare name is not searched for below the
    // direct children.
    EXPECT_EQ(Util::GetChildControl<engine::Node>(player, "ChocolateSum"), nullptr);
    EXPECT_NE(Util::GetChildControl<engine::Node>(player, "BoxSum/ChocolateSum 1"), nullptr);
    EXPECT_EQ(Util::GetChildControl<Marker>(player, "BoxSum/ChocolateSum 1"), nullptr);  // node, no behaviour
    EXPECT_EQ(Util::GetChildControl<engine::Node>(nullptr, "BoxSum"), nullptr);
}

TEST(UtilTest, AddMissingComponentReusesTheAttachedOne) {
    engine::Scene scene;
    engine::Node* n = scene.CreateNode("n");
    Marker* first = Util::AddMissingComponent<Marker>(n);
    EXPECT_EQ(Util::AddMissingComponent<Marker>(n), first);
    EXPECT_EQ(n->Behaviours().size(), 1u);
}

TEST(UtilTest, SetPosXAndSetPosYChangeOneLocalAxis) {
    engine::Scene scene;
    engine::Node* parent = scene.CreateNode("parent");
    // An offset parent tells local from world coordinates. Writing 5 as a world x would leave the
    // child at a local x of -5.
    parent->SetLocalPosition({10, 10, 10});
    engine::Node* child = parent->CreateChild("child");
    child->SetLocalPosition({1, 2, 3});
    Util::SetPosX(child, 5);
    EXPECT_EQ(child->LocalPosition(), glm::vec3(5, 2, 3));
    Util::SetPosY(child, -4);
    EXPECT_EQ(child->LocalPosition(), glm::vec3(5, -4, 3));
}

TEST(ToolMgrTest, LerpClampsAndTruncatesTowardZero) {
    EXPECT_EQ(ToolMgr::Lerp(10, 20, -1.0f), 10);
    EXPECT_EQ(ToolMgr::Lerp(10, 20, 1.5f), 20);
    EXPECT_EQ(ToolMgr::Lerp(0, 10, 0.55f), 5);
    // -5.5 becomes -5; rounding down would give -6.
    EXPECT_EQ(ToolMgr::Lerp(0, -10, 0.55f), -5);
}

// In the row from -10 to 5 the step is 7.5 and the sum -2.5, which becomes -2. Cutting the step to
// 7 first would give -3.
TEST(ToolMgrTest, LerpTruncatesTheWholeSumNotOnlyTheStep) {
    // a + (b - a) * t as one single-precision value, then truncated toward zero.
    struct Case {
        int64_t a, b;
        float t;
        int64_t expected;
    } cases[] = {
        {120, 95, 0.5f, 107},  // 107.5: truncating only the step would show 108
        {95, 120, 0.5f, 107},  // 107.5 upwards
        {-10, 5, 0.5f, -2},    // -2.5 toward zero
        {0, 3, 0.999f, 2},     // 2.997
        {7, 7, 0.3f, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolMgr::Lerp(c.a, c.b, c.t), c.expected) << c.a << " to " << c.b << " at " << c.t;
}

}  // namespace
