/*
 * Creates UI components by type name through ComponentRegistry, from JSON like that of a prefab,
 * and compares the resulting fields with the text. One test feeds recognised values, the other
 * feeds enum names that match nothing. Fields missing from the JSON are checked in a few places
 * too, which pins down the defaults.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"

namespace engine {
namespace {

// Gives null when the registry yields nothing or yields a component that is not a T. The JSON has
// to be well formed, because parse throws otherwise.
template <typename T>
T* Make(Node& node, const char* type, const char* json) {
    return dynamic_cast<T*>(ComponentRegistry::Instance().Create(type, node, nlohmann::json::parse(json)));
}

TEST(UiComponentLoadTest, EveryToolkitComponentLoadsItsPrefabParameters) {
    Scene scene;
    Node& n = *scene.CreateNode("n");
    auto* rt =
        Make<RectTransform>(n, "RectTransform",
                            R"({"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,150],
                                       "anchoredPosition":[5,-6]})");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchorMin, glm::vec2(0, 1));
    EXPECT_EQ(rt->sizeDelta, glm::vec2(0, 150));
    // The anchored position lands in the node's own local position, with z at 0; n has no parent
    // that could shift it.
    EXPECT_EQ(n.LocalPosition(), glm::vec3(5, -6, 0));
    // The stretch flag alone moves the anchors, with no anchorMax in the JSON.
    EXPECT_EQ(Make<RectTransform>(*n.CreateChild("s"), "RectTransform", R"({"stretch":true})")->anchorMax,
              glm::vec2(1, 1));

    auto* canvas =
        Make<Canvas>(n, "Canvas", R"({"renderMode":"world","sortOrder":3,"worldUnitsPerPixel":0.02})");
    EXPECT_EQ(canvas->renderMode, CanvasRenderMode::WorldSpace);
    EXPECT_EQ(canvas->sortOrder, 3);
    auto* scaler = Make<CanvasScaler>(n, "CanvasScaler", R"({"screenMatchMode":"match","match":1})");
    EXPECT_EQ(scaler->screenMatchMode, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    auto* image = Make<Image>(
        n, "Image", R"({"color":"#00000080","fillMethod":"radial","fillAmount":0.3,"raycastTarget":false})");
    EXPECT_EQ(image->fillMethod, FillMethod::Radial);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.3f);
    EXPECT_FALSE(image->raycastTarget);
    // The last colour byte is alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(image->color.w, 128.0f / 255.0f, 1e-3f);
    auto* text = Make<Text>(n, "Text", R"({"text":"Gold","fontSize":60,"alignment":"right","wrap":true})");
    EXPECT_EQ(text->text, "Gold");
    EXPECT_EQ(text->alignment, TextAlign::Right);
    EXPECT_TRUE(text->wrap);
    // The JSON leaves this out, so it is Text's default; a label does not catch presses unless
    // told to.
    EXPECT_FALSE(text->raycastTarget);
    auto* button = Make<Button>(n, "Button", R"({"transition":"scale","interactable":false})");
    EXPECT_EQ(button->transition, Button::Transition::Scale);
    EXPECT_FALSE(button->interactable);
    EXPECT_NE(Make<TouchArea>(n, "TouchArea", "{}"), nullptr);
    auto* group = Make<CanvasGroup>(n, "CanvasGroup", R"({"alpha":0.5,"blocksRaycasts":false})");
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);
    // Also absent from the JSON: turning blocksRaycasts off must leave interactable at true.
    EXPECT_TRUE(group->interactable);
}

TEST(UiComponentLoadTest, UnknownEnumNamesKeepTheDefault) {
    Scene scene;
    Node& n = *scene.CreateNode("n");
    // An unmatched name neither fails the load nor yields null; the component is created and the
    // field keeps its initial value.
    EXPECT_EQ(Make<Image>(n, "Image", R"({"fillMethod":"spiral"})")->fillMethod, FillMethod::None);
    EXPECT_EQ(Make<Text>(n, "Text", R"({"alignment":"justify"})")->alignment, TextAlign::Center);
    EXPECT_EQ(Make<Canvas>(n, "Canvas", R"({"renderMode":"vr"})")->renderMode, CanvasRenderMode::ScreenSpace);
}

}  // namespace
}  // namespace engine
