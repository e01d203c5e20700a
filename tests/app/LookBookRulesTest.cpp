// The look-book's layout rules on small hand-made dumps: each rule sees the fault it is for
// and lets the look it allows pass.
#include <gtest/gtest.h>

#include "support/LayoutRules.h"

namespace {

using namespace testing_support;
namespace rules = testing_support::layout_rules;
using nlohmann::json;

// The braces fill GroundShape by position, so the empty list, centre and radius must stay in the
// order of its members.
GroundShape Circle(glm::vec2 c, float r) {
    return {{}, c, r};
}
// Here half is half a side, so Square({0, 0}, 1) runs from -1 to 1 both ways. The turn is about c,
// and since x and z are perpendicular unit vectors it leaves the size alone.
GroundShape Square(glm::vec2 c, float half, float degrees = 0.0f) {
    GroundShape s;
    const float a = glm::radians(degrees);
    const glm::vec2 x(std::cos(a), std::sin(a)), z(-std::sin(a), std::cos(a));
    // The signs go round the outline, so neighbours in the list share an edge; swapping two would
    // make the outline cross itself.
    for (glm::vec2 sign : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        s.corners.push_back(c + (x * sign.x + z * sign.y) * half);
    return s;
}

// Gaps run from edge to edge: circles of radius 1 with centres 3 apart leave 3 - 1 - 1 = 1.
// Overlap counts as 0, never as a negative depth. The turned box reaches sqrt(2) from its centre,
// so its corner lies at x = 1.5, 0.5 from the other box's side at x = 1.
TEST(LookBookRulesTest, GroundGapsBetweenCirclesAndBoxes) {
    struct Case {
        const char* what;
        GroundShape a, b;
        float gap;
    } cases[] = {
        {"circles apart", Circle({0, 0}, 1), Circle({3, 0}, 1), 1.0f},
        {"circles overlapping", Circle({0, 0}, 1), Circle({1, 0}, 1), 0.0f},
        {"circle beside a box", Circle({3, 0}, 1), Square({0, 0}, 1), 1.0f},
        {"circle inside a box", Circle({0.2f, 0}, 0.1f), Square({0, 0}, 1), 0.0f},
        {"boxes side by side", Square({0, 0}, 1), Square({2.5f, 0}, 1), 0.5f},
        {"a turned box's corner towards a box", Square({0, 0}, 1),
         Square({1 + 0.5f + std::sqrt(2.0f), 0}, 1, 45), 0.5f},
        {"boxes crossing", Square({0, 0}, 1), Square({0.5f, 0.5f}, 1, 30), 0.0f},
    };
    // Each pair is measured both ways round, since a circle against a box may take another path
    // than a box against a circle. The tolerance absorbs rounding from the sines and square roots.
    for (const Case& c : cases) {
        EXPECT_NEAR(GroundGap(c.a, c.b), c.gap, 1e-4f) << c.what;
        EXPECT_NEAR(GroundGap(c.b, c.a), c.gap, 1e-4f) << c.what << " (the other way)";
    }
}

/// A 540x960 run whose dumps the cases fill in.
struct Frame {
    SceneRun run;
    LookBook book;
    Frame() {
        run.width = 540;
        run.height = 960;
        run.ui = json::array();
        // The player goes in first and the helpers only append, so it stays at scene[0], where the
        // hidden-player test looks for it.
        run.scene = json::array(
            {{{"path", "PlayerF/Char"},
              {"tag", "Player"},
              {"layer", 11},
              {"active", true},
              {"position", {0, 0, 0}},
              {"collider", {{"trigger", false}, {"on", true}, {"center", {0, 0}}, {"radius", 0.35}}},
              {"screen", {270, 480}},
              {"coveredBy", json::array()}}});
        // These names tie the helpers to the rules: Pad uses "PayPad" unless told otherwise,
        // "BuyPad" marks a purchase pad, and a behaviour in neither list, such as "Sensor", makes
        // no pad.
        book.padBehaviours = {"PayPad"};
        book.purchasePads = {"BuyPad"};
        book.windows = {"UIRoot/modal"};
    }
    // The rect is [x, y, width, height] in screen pixels, so {500, 10, 100, 20} ends at x = 600.
    void WorldLabel(const std::string& path, json rect, float px = 20) {
        run.scene.push_back({{"path", path},
                             {"active", true},
                             {"text", "Sign"},
                             {"label", {{"rect", rect}, {"px", px}, {"shown", true}}}});
    }
    // The ink equals the rect, so the writing fills its element and both give the same overlaps.
    void HudText(const std::string& path, json ink, float px = 20) {
        run.ui.push_back({{"path", path},
                          {"active", true},
                          {"rect", ink},
                          {"ink", ink},
                          {"text", "Gold"},
                          {"fontPx", px}});
    }
    // Interface entries are listed in drawing order, so a button added after a text can lie over
    // it.
    void Button(const std::string& path, json rect) {
        run.ui.push_back({{"path", path}, {"active", true}, {"rect", rect}, {"button", true}});
    }
    // The ground point's second number is the world's z, so at.y goes into the third place of the
    // position. Passing on = false switches off both the object and its collider.
    void Pad(const std::string& path, glm::vec2 at, float half, const std::string& behaviour = "PayPad",
             bool on = true) {
        json corners = json::array();
        for (const glm::vec2 c : Square(at, half).corners) corners.push_back({c.x, c.y});
        run.scene.push_back({{"path", path},
                             {"active", on},
                             {"position", {at.x, 0, at.y}},
                             {"collider", {{"trigger", true}, {"on", on}, {"corners", corners}}},
                             {"behaviours", {behaviour}}});
    }
};

// On a screen 540 wide, "Gone" starts at 600 and is wholly outside, while "Cut" runs from 500 to
// 600 across the right edge. The HUD text starting at -5 crosses the left one.
TEST(LookBookRulesTest, WritingCutByTheScreenEdgeIsAFaultButWritingWhollyOffScreenIsNot) {
    Frame f;
    f.WorldLabel("Inside", {10, 10, 100, 20});
    f.WorldLabel("Gone", {600, 10, 100, 20});
    EXPECT_TRUE(rules::TextInsideScreen(f.run).empty());
    f.WorldLabel("Cut", {500, 10, 100, 20});
    f.HudText("UIRoot/hud/Cut", {-5, 10, 40, 20});
    EXPECT_EQ(rules::TextInsideScreen(f.run).size(), 2u);
}

// "Under" spans x 50 to 150 and y 120 to 140, over the Map button's 10 to 90 and 100 to 180.
// "InTheWindow" lies over Close just as plainly, but that button's path is under a listed window.
TEST(LookBookRulesTest, AWorldLabelUnderAHudButtonIsAFaultUnlessAWindowCoversIt) {
    Frame f;
    f.Button("UIRoot/hud/Map", {10, 100, 80, 80});
    f.Button("UIRoot/modal/Close", {300, 100, 80, 80});
    f.WorldLabel("Clear", {200, 300, 50, 20});
    f.WorldLabel("InTheWindow", {310, 110, 50, 20});
    EXPECT_TRUE(rules::ClearOfHudControls(f.run, f.book).empty());
    f.WorldLabel("Under", {50, 120, 100, 20});
    const auto faults = rules::ClearOfHudControls(f.run, f.book);
    // This must be an ASSERT: with an empty list the next line would read past its end.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("UIRoot/hud/Map"), std::string::npos) << faults[0];
}

TEST(LookBookRulesTest, HudTextIsFaultedOnlyUnderAControlDrawnOverItInItsOwnCanvas) {
    Frame f;
    f.HudText("UIRoot/hud/Row/title", {10, 10, 100, 20});
    f.Button("UIRoot/hud/Row/title/Own", {10, 10, 100, 20});  // its own control
    f.HudText("UIRoot/hud/Buy/label", {200, 10, 100, 20});
    // The button is listed after its label, but its path is the label's parent, so list order
    // alone must not count it as a cover.
    f.Button("UIRoot/hud/Buy", {200, 10, 100, 20});  // drawn under its label
    f.Button("UIRoot/modal/Dim", {0, 0, 540, 960});  // another canvas
    EXPECT_TRUE(rules::ClearOfHudControls(f.run, f.book).empty());
    // Spanning x 0 to 300 and y 0 to 40, this takes in both the title (10 to 110) and the label
    // (200 to 300).
    f.Button("UIRoot/hud/Cover", {0, 0, 300, 40});  // drawn over both texts
    EXPECT_EQ(rules::ClearOfHudControls(f.run, f.book).size(), 2u);
}

// Twelve itself passes, so the limit is inclusive.
TEST(LookBookRulesTest, TextUnderTwelvePixelsAtThePhoneSizeIsAFault) {
    Frame f;
    f.HudText("UIRoot/hud/Big", {10, 10, 100, 20}, 12);
    f.WorldLabel("Fine", {10, 100, 100, 20}, 14);
    EXPECT_TRUE(rules::TextLargeEnough(f.run).empty());
    f.WorldLabel("Small", {10, 200, 100, 20}, 11);
    EXPECT_EQ(rules::TextLargeEnough(f.run).size(), 1u);
    // The same pixels on a screen twice as wide are half as big at the phone size.
    f.run.width = 1080;
    f.run.height = 1920;
    // At the phone size 12, 14 and 11 pixels become 6, 7 and 5.5, so the two that passed before
    // now fail as well.
    EXPECT_EQ(rules::TextLargeEnough(f.run).size(), 3u);
}

// The limit is the body's width, 2 * 0.35 = 0.7. A ends at x = 0.5 and Near starts at 1.1, leaving
// 0.6. Off and NotAPad would be only 0.2 from A, so they show that such entries are not counted.
TEST(LookBookRulesTest, TwoPadsOnNowThatOneBodyCanTouchAreAFault) {
    Frame f;
    f.Pad("A", {0, 0}, 0.5f);
    f.Pad("FarAway", {0, 2.0f}, 0.5f);               // 1.0 apart: more than a body across
    f.Pad("Off", {1.2f, 0}, 0.5f, "PayPad", false);  // not on now
    f.Pad("NotAPad", {1.2f, 0}, 0.5f, "Sensor");
    EXPECT_TRUE(rules::PadsKeptApart(f.run, f.book).empty());
    f.Pad("Near", {1.6f, 0}, 0.5f);  // 0.6 apart
    const auto faults = rules::PadsKeptApart(f.run, f.book);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("pads A and Near"), std::string::npos) << faults[0];
}

// The spot lies in the middle of the purchase pad beside it under Shop/shelf, which is allowed.
// The upgrade pad starts at x = 0.1, within the body's 0.35, and is faulted although it is off.
TEST(LookBookRulesTest, APlayerPosOnAnyPadButTheOneThatBuysItsPartIsAFault) {
    Frame f;
    f.run.scene.push_back({{"path", "Shop/shelf/PlayerPos"}, {"active", true}, {"position", {0, 0, 0}}});
    f.Pad("Shop/shelf/sign", {0, 0}, 0.5f, "BuyPad");
    f.Pad("Shop/other/sign", {3, 0}, 0.5f, "BuyPad", false);
    EXPECT_TRUE(rules::PlayerPosClearOfPads(f.run, f.book).empty());
    f.Pad("Shop/shelf/upgrade", {0.6f, 0}, 0.5f, "PayPad", false);  // off now, on once bought
    const auto faults = rules::PlayerPosClearOfPads(f.run, f.book);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Shop/shelf/upgrade"), std::string::npos) << faults[0];
}

TEST(LookBookRulesTest, APlayerBehindSomethingUnfadedIsHidden) {
    Frame f;
    // This reference points into the scene array, so it must not be used once the array is
    // replaced below.
    json& player = f.run.scene[0];
    player["coveredBy"] = json::array({{{"path", "Tree"}, {"alpha", 0.3}}});
    EXPECT_TRUE(rules::PlayerInSight(f.run).empty());
    player["coveredBy"].push_back({{"path", "Machine"}, {"alpha", 1.0}});
    EXPECT_EQ(rules::PlayerInSight(f.run).size(), 1u);
    // An empty dump has to give a fault, or a run that lost its player would pass unnoticed.
    f.run.scene = json::array();
    EXPECT_EQ(rules::PlayerInSight(f.run).size(), 1u) << "a dump without the player says nothing";
}

}  // namespace
