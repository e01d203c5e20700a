/*
 * Checks that a HUD node with SafeArea shrinks to the part of the screen left free by InputState's
 * insets, and that a child anchored in its corner moves along. One scene serves the three sets of
 * insets, so new margins have to replace the old ones instead of adding up. A frame is stepped
 * between writing the insets and reading the rectangles.
 */
#include "engine/ui/SafeArea.h"

#include <gtest/gtest.h>

#include "engine/core/InputState.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

TEST(SafeAreaTest, AnElementKeepsClearOfTheScreensInsetsAndFollowsThemWhenTheyChange) {
    Scene scene;
    auto& input = scene.GetOrAddSystem<InputState>();
    input.screenSize = {390.0f, 844.0f};
    scene.GetOrAddSystem<UiSystem>();
    Node* root = scene.CreateNode("UIRoot");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Node* hud = root->CreateChild("hud");
    hud->AddComponent<RectTransform>()->Stretch();
    hud->AddComponent<SafeArea>();
    // A button in the top-left corner of the HUD.
    Node* button = hud->CreateChild("button");
    auto* rt = button->AddComponent<RectTransform>();
    // Layout y points up, so {0, 1} is the parent's top-left; the button's corner then equals the
    // HUD's.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
    rt->sizeDelta = {100.0f, 100.0f};
    const struct {
        glm::vec4 insets;  // left, top, right, bottom
        glm::vec2 corner;  // the button's top-left, pixels
    } cases[] = {{{0, 0, 0, 0}, {0, 0}}, {{0, 47, 0, 34}, {0, 47}}, {{44, 0, 44, 21}, {44, 0}}};
    for (const auto& c : cases) {
        input.safeInsets = c.insets;
        scene.Step(1.0f / 60.0f);
        const auto rect = UiSystem::ScreenRectOf(*button, input.screenSize);
        ASSERT_TRUE(rect.has_value());
        EXPECT_NEAR(rect->x, c.corner.x, 0.5f);
        EXPECT_NEAR(rect->y, c.corner.y, 0.5f);
        const auto whole = UiSystem::ScreenRectOf(*hud, input.screenSize);
        ASSERT_TRUE(whole.has_value());
        // With insets {0, 47, 0, 34} the HUD ends at x 390 and at y 844 - 34 = 810.
        EXPECT_NEAR(whole->x + whole->w, input.screenSize.x - c.insets.z, 0.5f);
        EXPECT_NEAR(whole->y + whole->h, input.screenSize.y - c.insets.w, 0.5f);
    }
}

}  // namespace
}  // namespace engine
