/*
 * Exercises UiSystem on small scenes: hit testing, routing of pointer events to buttons and touch
 * areas, the draw list and the JSON dump. Routing tests queue events in InputState through the
 * fixture and then step a frame, since the handlers run during that step; hit tests, draw lists
 * and dumps are asked for directly and need no frame. Layout units have y up while pointers and
 * rectangles have y down, so an element raised by 600 units has its centre at screen y 960 - 600 =
 * 360.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/gfx/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

using uitest::UiFixture;

// On the 1080x1920 reference, a centred element of size s at position p covers
// x in [540 + p.x - s.x/2, ...) and screen y in [960 - p.y - s.y/2, ...).
constexpr glm::vec2 kCentre{540, 960};

// The Image is what a press lands on and the Button is what handles it. The listener keeps the raw
// clicks pointer, so the counter has to live as long as clicks can arrive.
Button* AddButton(Node* n, int* clicks) {
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

TEST(UiSystemHitTest, LaterSiblingsAreOnTopAndTheNearestHandlerAboveTheTargetTakesThePress) {
    UiFixture ui;
    int a = 0, b = 0;
    Node* first = ui.Centred("first", nullptr, {0, 0}, {400, 400});
    Node* second = ui.Centred("second", nullptr, {100, 0}, {400, 400});
    AddButton(first, &a);
    AddButton(second, &b);
    Node* icon = ui.Centred("icon", first, {0, 0}, {50, 50});  // child image inside the first button
    icon->AddComponent<Image>();

    EXPECT_EQ(ui.Ui().HitTest(ui.scene, kCentre, ui.Screen()), second);  // overlap: later sibling
    // The first button covers x 340 to 740 and the second 440 to 840, so x 360 lies in the first
    // alone.
    EXPECT_EQ(ui.Ui().HitTest(ui.scene, kCentre + glm::vec2(-180, 0), ui.Screen()), first);  // only first
    // Index 0 puts the second button below the first, which also brings the first one's icon to
    // the top at the centre.
    second->SetSiblingIndex(0);
    Node* blocker = nullptr;
    EXPECT_EQ(ui.Ui().HitTest(ui.scene, kCentre, ui.Screen(), &blocker), first);  // the icon bubbles up
    // The blocker is the node actually hit, while the return value is the ancestor that handles
    // the press; here they differ.
    EXPECT_EQ(blocker, icon);
    EXPECT_EQ(ui.Ui().HitTest(ui.scene, {5, 5}, ui.Screen()), nullptr);  // empty screen
}

TEST(UiSystemHitTest, GroupsInactiveNodesAndNonTargetsLetPressesThrough) {
    // When coverWins is true the cover takes the hit. Neither it nor the root above it has a
    // handler, so the result is null and the button beneath gets nothing.
    struct Case {
        const char* what;
        void (*setup)(Node* cover);
        bool coverWins;
    };
    const Case cases[] = {
        {"an opaque image on top swallows the press", [](Node*) {}, true},
        {"a group that does not block raycasts",
         [](Node* c) { c->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
        {"a group that blocks but is not interactable",
         [](Node* c) { c->AddComponent<CanvasGroup>()->interactable = false; }, true},
        {"an inactive cover", [](Node* c) { c->SetActive(false); }, false},
        {"an image that is not a raycast target",
         [](Node* c) { c->GetComponent<Image>()->raycastTarget = false; }, false},
        {"a disabled image", [](Node* c) { c->GetComponent<Image>()->SetEnabled(false); }, false},
        {"a cover scaled to nothing", [](Node* c) { c->SetLocalScale(glm::vec3(0.0f)); }, false},
        {"a transparent image still catches", [](Node* c) { c->GetComponent<Image>()->color.w = 0.0f; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        int clicks = 0;
        Node* button = ui.Centred("button", nullptr, {0, 0}, {200, 200});
        AddButton(button, &clicks);
        // Created after the button, so it is the later sibling and lies on top.
        Node* cover = ui.root->CreateChild("cover");  // fills the canvas, above the button
        cover->AddComponent<Image>();
        c.setup(cover);
        Node* blocker = nullptr;
        Node* handler = ui.Ui().HitTest(ui.scene, kCentre, ui.Screen(), &blocker);
        EXPECT_EQ(handler, c.coverWins ? nullptr : button);
        EXPECT_EQ(blocker == cover, c.coverWins);
        // The same case again through event routing, so that clicks agree with what the hit test
        // reported.
        ui.Press(kCentre);
        ui.Release(kCentre);
        ui.Frame();
        EXPECT_EQ(clicks, c.coverWins ? 0 : 1);
    }
}

TEST(UiSystemHitTest, TextIsNotARaycastTargetUnlessAsked) {
    UiFixture ui;
    Node* area = ui.root->CreateChild("joystick");
    // A touch area catches presses without an image on its node.
    area->AddComponent<TouchArea>();
    Node* label = ui.Centred("label", nullptr, {0, 0}, {300, 100});
    label->AddComponent<Text>()->text = "123";
    EXPECT_EQ(ui.Ui().HitTest(ui.scene, kCentre, ui.Screen()), area);
    // The label now takes the hit. The search for a handler goes up through its parents, not
    // sideways to the joystick under it, so the result is null.
    label->GetComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(ui.Ui().HitTest(ui.scene, kCentre, ui.Screen()), nullptr);
}

TEST(UiSystemHitTest, HigherSortOrderCanvasIsOnTopWhateverItsCreationOrder) {
    UiFixture ui;
    int low = 0, high = 0;
    ui.canvas->sortOrder = 5;
    // Both buttons fill their canvas and so overlap at the centre; the sort order alone decides.
    // This canvas was created first, yet wins with 5 against 1.
    AddButton(ui.root->CreateChild("hudButton"), &high);
    Node* other = ui.scene.CreateNode("Other");
    other->AddComponent<Canvas>()->sortOrder = 1;
    AddButton(other->CreateChild("lowButton"), &low);
    EXPECT_EQ(ui.Ui().HitTest(ui.scene, kCentre, ui.Screen())->Name(), "hudButton");
    // Now 0 against 1: the new order counts at the next hit test, without a frame in between.
    ui.canvas->sortOrder = 0;
    EXPECT_EQ(ui.Ui().HitTest(ui.scene, kCentre, ui.Screen())->Name(), "lowButton");
}

TEST(UiSystemRouting, ClickNeedsPressAndReleaseOnTheSameButton) {
    struct Case {
        const char* what;
        glm::vec2 press, release;
        int wantA, wantB;
    };
    // These are screen points (240, 960) and (840, 960), the centres of the two buttons, which
    // cover x 140 to 340 and 740 to 940.
    const glm::vec2 onA = kCentre + glm::vec2(-300, 0), onB = kCentre + glm::vec2(300, 0);
    const Case cases[] = {
        {"press and release inside", onA, onA, 1, 0},
        {"released outside every button", onA, {5, 5}, 0, 0},
        {"released on another button", onA, onB, 0, 0},
        {"pressed outside, released on a button", {5, 5}, onB, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui;
        int a = 0, b = 0;
        AddButton(ui.Centred("a", nullptr, {-300, 0}, {200, 200}), &a);
        AddButton(ui.Centred("b", nullptr, {300, 0}, {200, 200}), &b);
        ui.Press(c.press);
        // For the drag from one button to the other the midpoint is (540, 960), in the gap between
        // them. All three events wait in the queue and are routed in order by a single frame.
        ui.Drag((c.press + c.release) * 0.5f);
        ui.Release(c.release);
        ui.Frame();
        EXPECT_EQ(a, c.wantA);
        EXPECT_EQ(b, c.wantB);
    }
}

TEST(UiSystemRouting, DraggingOutAndBackInStillClicksAndThePressedLookFollowsThePointer) {
    UiFixture ui;
    int clicks = 0;
    Button* button = AddButton(ui.Centred("b", nullptr, {0, 0}, {200, 200}), &clicks);
    ui.Press(kCentre);
    ui.Frame();
    EXPECT_TRUE(button->IsPressed());
    // Leaving the button drops the pressed look but not the press itself, which is why coming back
    // can still end in a click.
    ui.Drag({5, 5});
    ui.Frame();
    EXPECT_FALSE(button->IsPressed());
    // Return and release are queued together, so the drag has to be handled before the release for
    // the click to count.
    ui.Drag(kCentre);
    ui.Release(kCentre);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
}

TEST(UiSystemRouting, NonInteractableButtonNeitherPressesNorClicks) {
    UiFixture ui;
    int clicks = 0;
    Button* button = AddButton(ui.Centred("b", nullptr, {0, 0}, {200, 200}), &clicks);
    button->interactable = false;
    ui.Press(kCentre);
    ui.Release(kCentre);
    ui.Frame();
    EXPECT_EQ(clicks, 0);
    // Made non-interactable while held: the release does not click either.
    button->interactable = true;
    ui.Press(kCentre);
    ui.Frame();
    // The press was accepted while the button was interactable, so the flag has to be looked at
    // again on release.
    button->interactable = false;
    ui.Release(kCentre);
    ui.Frame();
    EXPECT_EQ(clicks, 0);
}

// Records the touch events of one area in order of arrival. The listeners capture this, so a log
// must not be moved or copied from its place once attached, and must outlive the last event.
struct TouchLog {
    std::vector<PointerEventData> events;
    void Attach(TouchArea* area) {
        for (auto kind : {PointerEventKind::PointerDown, PointerEventKind::Drag, PointerEventKind::PointerUp})
            area->AddListener(kind, [this](const PointerEventData& e) { events.push_back(e); });
    }
};

TEST(UiSystemRouting, DragsAndReleaseGoToThePressedTouchAreaEvenOutsideIt) {
    UiFixture ui;
    Node* pad = ui.Centred("pad", nullptr, {0, 0}, {200, 200});
    TouchLog log;
    log.Attach(pad->AddComponent<TouchArea>());
    // Raised by 600 units, this area covers screen x 440 to 640 and y 260 to 460, so the drag to
    // (540, 360) passes right over its centre.
    Node* other = ui.Centred("other", nullptr, {0, 600}, {200, 200});
    TouchLog otherLog;
    otherLog.Attach(other->AddComponent<TouchArea>());

    ui.Press(kCentre);
    ui.Drag(kCentre + glm::vec2(30, 40));
    ui.Drag({540, 360});  // over the other area
    ui.Release({1000, 1800});
    ui.Frame();
    // One down, two drags and one up. The press fixes the receiver, and what lies under the
    // pointer later does not change it.
    ASSERT_EQ(log.events.size(), 4u);
    EXPECT_TRUE(otherLog.events.empty());
    EXPECT_EQ(log.events[0].kind, PointerEventKind::PointerDown);
    EXPECT_EQ(log.events[1].kind, PointerEventKind::Drag);
    EXPECT_EQ(log.events[1].position, kCentre + glm::vec2(30, 40));
    // The delta is the movement since the previous pointer event, here since the press at the
    // centre.
    EXPECT_EQ(log.events[1].delta, glm::vec2(30, 40));
    EXPECT_EQ(log.events[2].position, glm::vec2(540, 360));
    EXPECT_EQ(log.events[3].kind, PointerEventKind::PointerUp);
    // The release still carries the point where the press began, next to its own position.
    EXPECT_EQ(log.events[3].pressPosition, kCentre);
    EXPECT_EQ(log.events[3].position, glm::vec2(1000, 1800));
}

TEST(UiSystemRouting, SecondPressWhilePressedIsIgnored) {
    UiFixture ui;
    TouchLog log;
    log.Attach(ui.Centred("pad", nullptr, {0, 0}, {200, 200})->AddComponent<TouchArea>());
    int clicks = 0;
    AddButton(ui.Centred("b", nullptr, {0, 600}, {200, 200}), &clicks);
    ui.Press(kCentre);
    ui.Press({540, 360});  // on the button: ignored, the pad keeps the press
    ui.Release({540, 360});
    ui.Release({540, 360});  // a stray second release is ignored too
    ui.Frame();
    EXPECT_EQ(clicks, 0);
    // Just the first down and the first up: the second press neither moves the press to the button
    // nor sends a second down to the pad.
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].kind, PointerEventKind::PointerUp);
    EXPECT_EQ(log.events[0].pressPosition, kCentre);
}

TEST(UiSystemRouting, ReleaseReachesATouchAreaHiddenMidPressAndADestroyedOneIsForgotten) {
    UiFixture ui;
    Node* pad = ui.Centred("pad", nullptr, {0, 0}, {200, 200});
    TouchLog log;
    log.Attach(pad->AddComponent<TouchArea>());
    ui.Press(kCentre);
    ui.Frame();
    // Hidden while held. The area still has to get its up event, or a listener such as a joystick
    // would stay stuck in the pressed state.
    pad->SetActive(false);
    ui.Release(kCentre);
    ui.Frame();
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].kind, PointerEventKind::PointerUp);

    pad->SetActive(true);
    ui.Press(kCentre);
    ui.Frame();
    // Destroyed while held, with a frame before the release so that the release arrives after the
    // area is gone.
    pad->Destroy();
    ui.Frame();
    ui.Release(kCentre);
    ui.Frame();  // must not touch the destroyed area
    // Down and up from the first round plus the second down; the destroyed area gets no second up.
    EXPECT_EQ(log.events.size(), 3u);
    EXPECT_EQ(ui.Ui().PressedNode(), nullptr);
}

TEST(UiSystemRouting, HandlerMayDestroyItsOwnButtonDuringTheClick) {
    UiFixture ui;
    Node* n = ui.Centred("b", nullptr, {0, 0}, {200, 200});
    n->AddComponent<Image>();
    auto* b = n->AddComponent<Button>();
    int calls = 0;
    // The first listener destroys the node while its click event is still being delivered.
    b->onClick.AddListener([n, &calls] {
        ++calls;
        n->Destroy();
    });
    b->onClick.AddListener([&calls] { ++calls; });
    ui.Press(kCentre);
    ui.Release(kCentre);
    ui.Frame();
    ui.Frame();
    // The second listener ran as well, so the button and its listener list have to stay usable
    // until delivery ends, even after Destroy.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ui.root->Find("b"), nullptr);
}

TEST(TouchAreaTest, ListenersShareTheFirstEntryOfTheirKindAndRemovalClearsEveryEntry) {
    UiFixture ui;
    auto* area = ui.root->CreateChild("pad")->AddComponent<TouchArea>();
    const int a = area->AddListener(PointerEventKind::Drag, [](const PointerEventData&) {});
    area->AddListener(PointerEventKind::Drag, [](const PointerEventData&) {});
    // Two listeners of one kind share a single trigger entry instead of adding one each.
    ASSERT_EQ(area->triggers.size(), 1u);
    EXPECT_EQ(area->triggers[0].callback.ListenerCount(), 2u);
    area->triggers.push_back({PointerEventKind::Drag, {}});  // a second entry of the same kind
    area->triggers.back().callback.AddListener([](const PointerEventData&) {});
    // With two Drag entries present the new listener joins the first. The id it returns is above
    // 0.
    EXPECT_GT(area->AddListener(PointerEventKind::Drag, [](const PointerEventData&) {}), 0);
    EXPECT_EQ(area->triggers[0].callback.ListenerCount(), 3u);  // still the first entry
    // Takes the first entry from three listeners back to two, and the id is no longer known there.
    area->RemoveListener(PointerEventKind::Drag, a);
    EXPECT_EQ(area->triggers[0].callback.ListenerCount(), 2u);
    EXPECT_FALSE(area->triggers[0].callback.HasListener(a));
}

// ---- draw list ----

TEST(UiDrawListTest, DrawsInSortOrderThenDepthFirstWithFillsAndGroupAlpha) {
    UiFixture ui;
    ui.canvas->sortOrder = 2;
    Node* bar = ui.Centred("bar", nullptr, {0, 0}, {400, 40});
    auto* img = bar->AddComponent<Image>();
    img->color = {1, 0, 0, 1};
    img->fillMethod = FillMethod::Horizontal;
    // The bar is meant to go past full: 1.5 has to come out as 1.0 in the quad.
    img->fillAmount = 1.5f;  // clamped
    Node* label = ui.Centred("label", bar, {0, 0}, {400, 40});
    label->AddComponent<Text>()->text = "7";
    label->GetComponent<Text>()->fontSize = 40;
    Node* ring = ui.Centred("ring", nullptr, {0, 200}, {100, 100});
    auto* radial = ring->AddComponent<Image>();
    radial->fillMethod = FillMethod::Radial;
    radial->fillAmount = 0.25f;
    radial->cornerRadius = 10;
    ring->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ui.root->CreateChild("hidden")->AddComponent<Image>()->color.w = 0.0f;  // fully transparent: not drawn

    Node* back = ui.scene.CreateNode("Back");  // lower sort order: drawn first
    back->AddComponent<Canvas>()->sortOrder = 1;
    back->AddComponent<Image>()->color = {0, 0, 1, 1};

    ui.SetScreen({540, 960});
    UiDrawList list;
    ui.Ui().BuildDrawList(list, {540, 960});
    // The blue back quad, then the bar, its label and the ring. The label precedes the ring
    // because children are drawn before the next sibling, and the transparent image adds no item.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].quad.color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(list[0].quad.size, glm::vec2(540, 960));  // no scaler: one unit per pixel, full screen
    EXPECT_EQ(list[1].quad.fill, FillMethod::Horizontal);
    EXPECT_EQ(list[1].quad.fillAmount, 1.0f);
    // At half the reference size, 400 x 40 becomes 200 x 20. Centred on (270, 480), its top-left
    // is (270 - 100, 480 - 10) = (170, 470).
    EXPECT_EQ(list[1].quad.position, glm::vec2(170, 470));
    EXPECT_EQ(list[1].quad.size, glm::vec2(200, 20));
    ASSERT_EQ(list[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(list[2].text.text, "7");
    EXPECT_FLOAT_EQ(list[2].text.fontSize, 20.0f);  // reference pixels at half scale
    EXPECT_EQ(list[3].quad.fill, FillMethod::Radial);
    EXPECT_FLOAT_EQ(list[3].quad.fillAmount, 0.25f);
    // A group also fades the image on its own node: alpha 1 times 0.5.
    EXPECT_FLOAT_EQ(list[3].quad.color.w, 0.5f);
    // The corner radius scales with the canvas like a size does, from 10 to 5.
    EXPECT_FLOAT_EQ(list[3].quad.cornerRadius, 5.0f);
}

TEST(UiDrawListTest, HeldButtonIsDrawnDarkenedOrShrunk) {
    UiFixture ui;
    int clicks = 0;
    Button* b = AddButton(ui.Centred("b", nullptr, {0, 0}, {200, 200}), &clicks);
    b->GetNode()->GetComponent<Image>()->color = {1, 1, 1, 1};
    ui.Press(kCentre);
    ui.Frame();
    UiDrawList list;
    ui.Ui().BuildDrawList(list, ui.Screen());
    ASSERT_EQ(list.size(), 1u);
    // The held look takes the colour from 1 to 0.8 and leaves alpha alone, so the button darkens
    // without turning see-through.
    EXPECT_FLOAT_EQ(list[0].quad.color.x, 0.8f);
    EXPECT_FLOAT_EQ(list[0].quad.color.w, 1.0f);
    b->transition = Button::Transition::Scale;
    b->pressedScale = 0.5f;
    // The transition is read while the list is built, so no frame is needed after changing it.
    ui.Ui().BuildDrawList(list, ui.Screen());
    // 200 x 0.5 = 100, shrunk around the centre, so the top-left is (540 - 50, 960 - 50) = (490,
    // 910). The hit test below uses an offset of 90, outside this drawn quad but inside the full
    // half size of 100.
    EXPECT_EQ(list[0].quad.size, glm::vec2(100, 100));
    EXPECT_EQ(list[0].quad.position, glm::vec2(490, 910));
    // The pressed look is only drawn: hit tests still use the full rect.
    EXPECT_EQ(ui.Ui().HitTest(ui.scene, kCentre + glm::vec2(90, 90), ui.Screen()), b->GetNode());
    ui.Release(kCentre);
    ui.Frame();
    ui.Ui().BuildDrawList(list, ui.Screen());
    EXPECT_EQ(list[0].quad.size, glm::vec2(200, 200));
    EXPECT_EQ(clicks, 1);
}

TEST(UiDrawListTest, WorldCanvasIsProjectedThroughTheCameraAndDrawnBeforeScreenCanvases) {
    UiFixture ui({540, 960});
    ui.root->AddComponent<Image>();  // the screen canvas draws a full-screen quad
    Node* cam = ui.scene.CreateNode("Camera");
    auto* camera = cam->AddComponent<Camera>();
    // Half the angle is 45 degrees, so the visible height is 2 x 10 x tan(45) = 20 at the sign's
    // depth.
    camera->fieldOfView = 90.0f;  // at depth 10 the view is 20 world units tall
    Node* sign = ui.scene.CreateNode("Sign");
    sign->SetPosition({0, 0, 10});
    sign->SetEulerAngles({0, 180, 0});  // facing the camera
    auto* canvas = sign->AddComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::WorldSpace;
    canvas->worldUnitsPerPixel = 0.01f;
    sign->AddComponent<RectTransform>()->sizeDelta = {200, 100};  // 2 x 1 world units
    sign->AddComponent<Image>()->color = {0, 1, 0, 1};

    UiDrawList list;
    ui.Ui().BuildDrawList(list, {540, 960});
    // The green sign comes first, so the screen canvas is drawn over it.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].quad.color, glm::vec4(0, 1, 0, 1));
    // 960 px for 20 units: 48 px per unit.
    EXPECT_NEAR(list[0].quad.size.x, 96.0f, 0.01f);
    EXPECT_NEAR(list[0].quad.size.y, 48.0f, 0.01f);
    // A quad's position is its top-left corner; adding half of 96 x 48 gives the middle of the
    // screen, straight ahead of the camera.
    EXPECT_NEAR(list[0].quad.position.x + 48.0f, 270.0f, 0.01f);
    EXPECT_NEAR(list[0].quad.position.y + 24.0f, 480.0f, 0.01f);

    sign->SetPosition({0, 0, -10});  // behind the camera: not drawn
    ui.Ui().BuildDrawList(list, {540, 960});
    // What remains is the full-screen quad. The list is refilled on each build, not appended to,
    // so the old sign is gone as well.
    EXPECT_EQ(list.size(), 1u);
}

TEST(UiDumpTest, ListsEveryNodeWithPathActivityRectAndText) {
    UiFixture ui({540, 960});
    Node* win = ui.Centred("Win_Test", nullptr, {0, 0}, {200, 100});
    win->SetActive(false);
    ui.Centred("num", win, {0, 0}, {200, 100})->AddComponent<Text>()->text = "12";
    const nlohmann::json dump = ui.Ui().DumpJson(ui.scene, {540, 960});
    // The root, the window and the number, with parents before their children.
    ASSERT_EQ(dump.size(), 3u);
    EXPECT_EQ(dump[0]["path"], "UIRoot");
    EXPECT_EQ(dump[0]["active"], true);
    EXPECT_EQ(dump[2]["path"], "UIRoot/Win_Test/num");
    // The number was not switched off itself; it is reported inactive because its parent is.
    EXPECT_EQ(dump[2]["active"], false);
    EXPECT_EQ(dump[2]["text"], "12");
    EXPECT_FALSE(dump[1].contains("text"));
    // Inactive nodes still get a rectangle. 200 x 100 halves to 100 x 50, and its top-left is (270
    // - 50, 480 - 25) = (220, 455).
    EXPECT_EQ(dump[2]["rect"], nlohmann::json::array({220.0, 455.0, 100.0, 50.0}));
}

}  // namespace
}  // namespace engine
