/*
 * Checks the arithmetic that turns anchors, pivot, position and size into screen rectangles, and
 * the canvas scale applied on top. Layout values have y pointing up, while the resulting
 * rectangles are in pixels with y pointing down from the top-left corner, so raising an element
 * lowers its y. UiFixture supplies a scene with one canvas; the cases place nodes in it and
 * compare the rectangles computed from their current fields.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using uitest::UiFixture;

// Allows a hundredth of a pixel for float rounding.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.w, w, 0.01f);
    EXPECT_NEAR(r.h, h, 0.01f);
}

// The size is the anchor span times the parent's size, plus sizeDelta; the pivot then sits at
// `position` from the anchor. In the case moved right and up, the pivot lands at (640, 910) on
// screen, and taking off half of 200x100 gives the corner (540, 860). Stretched with a margin, the
// width is 1080 - 40 = 1040.
struct AnchorCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect want;  // screen px on the 1080x1920 reference
};

TEST(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectFromTheTopLeft) {
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"centred, moved right and up",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {200, 100},
         {540, 860, 200, 100}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 30, 100, 50}},
        {"bottom-right corner, pivot bottom-right",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {100, 50},
         {970, 1860, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"top bar, stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 0, 1080, 150}},
        {"pivot off-centre on a centred anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {540, 860, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The default screen equals the reference size, so the scale is 1 and layout units are
        // pixels.
        UiFixture ui;
        Node* n = ui.root->CreateChild("e");
        auto* rt = n->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        rt->SetAnchoredPosition(c.position);
        ExpectRect(rt->ScreenRect(), c.want.x, c.want.y, c.want.w, c.want.h);
    }
}

TEST(RectTransformTest, ChildrenLayOutInsideTheirParentAndScaleAboutItsPivot) {
    UiFixture ui;
    Node* panel = ui.Centred("panel", nullptr, {0, 0}, {400, 400});  // 340..740 x 760..1160
    // With y up, (0, 1) is the top-left, so this element shares the panel's corner at (340, 760).
    Node* corner = ui.Element("corner", panel, {0, 1}, {0, 0}, {100, 100});
    ExpectRect(ui.RectOf(*corner), 340, 760, 100, 100);
    // Half scale about the panel's centre (540, 960): the corner's top-left moves halfway in.
    panel->SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRect(ui.RectOf(*panel), 440, 860, 200, 200);
    // The child's 100 units shrink to 50 because the parent's scale applies to its size as well as
    // its place.
    ExpectRect(ui.RectOf(*corner), 440, 860, 50, 50);
    // A node without a RectTransform fills its parent.
    Node* plain = panel->CreateChild("plain");
    ExpectRect(ui.RectOf(*plain), 440, 860, 200, 200);
}

TEST(RectTransformTest, LocalPositionIsTheAnchoredPositionSoSlidingMovesTheRect) {
    UiFixture ui;
    Node* win = ui.root->CreateChild("win");
    win->AddComponent<RectTransform>()->Stretch();
    win->SetLocalPosition({0, -800, 0});  // y up: 800 units below its open place
    ExpectRect(ui.RectOf(*win), 0, 800, 1080, 1920);
    // The position was set on the node and is read back through the RectTransform, so the two must
    // agree on x and y.
    EXPECT_EQ(win->GetComponent<RectTransform>()->AnchoredPosition(), glm::vec2(0, -800));
}

struct ScreenCase {
    glm::vec2 screen;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float wantScale;
    glm::vec2 wantCanvas;  // layout units
};

// Each mode works from the ratios of screen to reference. For 800x600 these are 0.741 across and
// 0.3125 down: Expand takes the smaller, giving a canvas of 2560x1920 units, and Shrink the
// larger, giving 1080x810. A match of 0 follows the width and 1 the height. Halfway between ratios
// of 2 and 0.5, the logarithms cancel and the scale is 1.
TEST(RectTransformTest, CanvasScalerKeepsThePortraitLayoutAtEveryWindowSize) {
    using M = CanvasScaler::ScreenMatchMode;
    const ScreenCase cases[] = {
        {{540, 960}, M::Expand, 0, 0.5f, {1080, 1920}},
        {{1080, 1920}, M::Expand, 0, 1.0f, {1080, 1920}},
        {{800, 600}, M::Expand, 0, 0.3125f, {2560, 1920}},      // landscape: full height fits, wider canvas
        {{360, 800}, M::Expand, 0, 1.0f / 3.0f, {1080, 2400}},  // tall phone: full width, taller canvas
        {{800, 600}, M::MatchWidthOrHeight, 0, 800.0f / 1080.0f, {1080, 810}},
        {{360, 800}, M::MatchWidthOrHeight, 1, 800.0f / 1920.0f, {864, 1920}},
        {{2160, 960}, M::MatchWidthOrHeight, 0.5f, 1.0f, {2160, 960}},  // log blend of 2 and 0.5
        {{800, 600}, M::Shrink, 0, 800.0f / 1080.0f, {1080, 810}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.screen.x) + "x" + ::testing::PrintToString(c.screen.y));
        UiFixture ui(c.screen);
        ui.scaler->screenMatchMode = c.mode;
        ui.scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(ui.canvas->ScaleFactor(c.screen), c.wantScale, 1e-4f);
        // The canvas fills the viewport exactly.
        Node* full = ui.root->CreateChild("full");
        const UiRect r = ui.RectOf(*full);
        ExpectRect(r, 0, 0, c.screen.x, c.screen.y);
        // Dividing pixels by the scale gives layout units. The tolerance is wider here because a
        // scale below 1 enlarges any pixel error.
        EXPECT_NEAR(r.w / c.wantScale, c.wantCanvas.x, 0.05f);
        EXPECT_NEAR(r.h / c.wantScale, c.wantCanvas.y, 0.05f);
    }
}

TEST(RectTransformTest, BottomButtonStaysOnScreenAndCentredInExpandMode) {
    for (glm::vec2 screen :
         {glm::vec2(540, 960), glm::vec2(1080, 1920), glm::vec2(800, 600), glm::vec2(360, 800)}) {
        SCOPED_TRACE(::testing::PrintToString(screen.x) + "x" + ::testing::PrintToString(screen.y));
        UiFixture ui(screen);
        Node* button = ui.Element("button", nullptr, {0.5f, 0}, {0, 40}, {300, 120});
        const UiRect r = ui.RectOf(*button);
        const float s = ui.canvas->ScaleFactor(screen);
        EXPECT_NEAR(r.Center().x, screen.x / 2, 0.01f);
        // Screen y runs down, so the gap under the button is the screen height less its bottom
        // edge. At a scale of 0.3125 the 40 units become 12.5 pixels.
        EXPECT_NEAR(screen.y - (r.y + r.h), 40 * s, 0.01f);
        EXPECT_NEAR(r.w, 300 * s, 0.01f);
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x + r.w, screen.x);
    }
}

TEST(RectTransformTest, NodeOutsideAnyCanvasHasNoScreenRect) {
    Scene scene;
    Node* n = scene.CreateNode("loose");
    n->AddComponent<RectTransform>();
    // Asks ScreenRectOf directly, because the fixture's RectOf would turn the missing result into
    // an empty rectangle.
    EXPECT_FALSE(UiSystem::ScreenRectOf(*n, {540, 960}).has_value());
}

}  // namespace
}  // namespace engine
