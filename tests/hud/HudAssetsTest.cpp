/*
 * Checks the UI prefabs against what the code behind them looks up by path, so that a renamed or
 * missing node fails here and not in a running game. Build makes a detached tree from an asset,
 * and ExpectPaths walks a list of Need entries over it, asking Has about the component. The tests
 * then add what a path list cannot express: child counts, text sizes, marker slots and window
 * settings. Nodes are borrowed from the tree that Build returns, so that owner has to stay alive
 * while they are used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "framework/AutoRecycleObj.h"
#include "framework/WindowInfo.h"
#include "hud/BattleWindow.h"
#include "hud/FlyReward2Window.h"
#include "hud/FlyRewardWindow.h"
#include "hud/LogViewer.h"
#include "hud/ShadyCover.h"
#include "sdkbundle/InterstitialAdWindow.h"
#include "sdkbundle/RewardAdWindow.h"
#include "support/FreshGame.h"

namespace {

/// What a behaviour expects to find at a child path.
enum class Kind { Node, Button, Text, Image, TouchArea, Cover };

// The path is relative to the root of the prefab, with names joined by slashes.
struct Need {
    std::string path;
    Kind kind;
};

// Looks at the node itself, not at its children. Kind::Node asks for nothing beyond the node being
// there.
bool Has(const engine::Node& n, Kind kind) {
    switch (kind) {
        case Kind::Node:
            return true;
        case Kind::Button:
            return n.GetComponent<engine::Button>() != nullptr;
        case Kind::Text:
            return n.GetComponent<engine::Text>() != nullptr;
        case Kind::Image:
            return n.GetComponent<engine::Image>() != nullptr;
        case Kind::TouchArea:
            return n.GetComponent<engine::TouchArea>() != nullptr;
        case Kind::Cover:
            return n.GetComponent<ShadyCover>() != nullptr;
    }
    // Reached only by a value without a case above, so a Kind added without its case fails the
    // check and is not passed silently.
    return false;
}

/// Builds `asset` outside any scene (no behaviour wakes) and checks every needed path.
std::unique_ptr<engine::Node> Build(const std::string& asset) {
    auto prefab = engine::Resources::LoadPrefab(asset);
    // The fatal ASSERT macros need a function that returns void, so a failed load is recorded here
    // and reported to the caller as null. Callers have to check the result before using it.
    EXPECT_NE(prefab, nullptr) << asset;
    if (!prefab) return nullptr;
    return engine::Prefab::Build(*prefab);
}

void ExpectPaths(const engine::Node& root, const std::string& asset, const std::vector<Need>& needs) {
    // The checks are not fatal, so one run reports all the missing paths of an asset. The
    // component is looked at only when the node was found.
    for (const Need& need : needs) {
        const engine::Node* n = root.Find(need.path);
        EXPECT_NE(n, nullptr) << asset << " lacks \"" << need.path << "\"";
        if (n) {
            EXPECT_TRUE(Has(*n, need.kind)) << asset << ": \"" << need.path << "\" lacks its component";
        }
    }
}

// The list is built on the first call and kept for the rest of the run, so the returned reference
// stays valid.
const std::vector<Need>& HudNeeds() {
    static const std::vector<Need> needs = [] {
        std::vector<Need> v = {
            {"imgCtrl", Kind::TouchArea},
            {"MouseControl", Kind::Node},
            {"SourceRoot", Kind::Node},
            {"SourceRoot1", Kind::Node},
            {"WorkerBtn", Kind::Button},
            {"employUI", Kind::Node},
            {"employUI/close", Kind::Button},
            {"employUI/List_player", Kind::Node},
            {"Button", Kind::Button},
            {"shady", Kind::Cover},
            {"btnShady", Kind::Button},
            // panels
            {"SpeedBtn", Kind::Node},
            {"SpeedUI", Kind::Node},
            {"SpeedUI/outline/icon/people", Kind::Node},
            {"SpeedUI/outline/closeBtn", Kind::Button},
            {"SpeedUI/outline/Btn", Kind::Button},
            {"IncomeBtn", Kind::Button},
            {"DoubleUI", Kind::Node},
            {"DoubleUI/outline/closeBtn", Kind::Button},
            {"DoubleUI/outline/Btn", Kind::Button},
            {"DoubleUI/outline/Base/percentBG/time", Kind::Text},
            {"DoubleUI/outline/Base/percentBG/percentBG", Kind::Image},
            {"MapBtn", Kind::Button},
            {"WorldUI", Kind::Node},
            {"WorldUI/outline/closeBtn", Kind::Button},
            {"WorldUI/outline/BG/worldOption_2/Enable/btn_unlockEnough", Kind::Button},
            {"WorldUI/outline/BG/worldOption_1/Enable/btn_select", Kind::Button},
            {"WorldUI/outline/BG/worldOption_2/Enable/btn_select", Kind::Button},
            {"WorldUI/outline/BG/worldOption_1/Enable/btn_selected", Kind::Node},
            {"WorldUI/outline/BG/worldOption_2/Enable/btn_selected", Kind::Node},
            {"FlyReward", Kind::Node},
            {"FlyReward/Button", Kind::Button},
            {"FlyReward/Button/fly", Kind::Node},
            {"SpeedUI/outline/info", Kind::Text},
            {"employDim", Kind::Image},
            {"fxLayer", Kind::Node},
        };
        // Both staff rows have the same inner parts, so their paths are put together from the
        // row's name, for example "employUI/List_player/inforBarBG1/bar/Btn/AD_Btn".
        for (const char* bar : {"inforBarBG", "inforBarBG1"}) {
            const std::string b = std::string("employUI/List_player/") + bar + "/bar/";
            v.push_back({b + "Btn/UpgradeBtn", Kind::Button});
            v.push_back({b + "Btn/LevelMax", Kind::Node});
            v.push_back({b + "Btn/AD_Btn", Kind::Button});
            v.push_back({b + "Btn/UpgradeBtn/lv", Kind::Text});
            v.push_back({b + "Btn/UpgradeBtn/num", Kind::Text});
            v.push_back({b + "efficiency", Kind::Text});
        }
        return v;
    }();
    return needs;
}

using HudAssetsTest = FreshGame;

TEST_F(HudAssetsTest, TheHudWindowHasEveryPathItsBehaviourNeeds) {
    auto root = Build("ui/Win_BattleWindow");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponent<BattleWindow>(), nullptr);
    ExpectPaths(*root, "ui/Win_BattleWindow", HudNeeds());

    // Joystick: base is the first child, knob the base's first child.
    const engine::Node* mouse = root->Find("MouseControl");
    // These checks are fatal because the following lines follow the pointers.
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(mouse->Child(0), nullptr);
    EXPECT_NE(mouse->Child(0)->Child(0), nullptr);

    // Counter rows: seven counters with a "num" label; world 1 has no more than world 0.
    const engine::Node* row0 = root->Find("SourceRoot");
    const engine::Node* row1 = root->Find("SourceRoot1");
    ASSERT_TRUE(row0 && row1);
    EXPECT_GE(row0->ChildCount(), 7u);
    EXPECT_LE(row1->ChildCount(), row0->ChildCount());
    // A counter without a "num" child and one whose "num" has no text both come out as null, so
    // one comparison covers the two faults.
    for (const engine::Node* row : {row0, row1})
        for (const auto& counter : row->Children())
            EXPECT_NE(counter->Find("num") ? counter->Find("num")->GetComponent<engine::Text>() : nullptr,
                      nullptr)
                << counter->Path();

    // Staff panel: as many tabs as pages, each tab a button with two looks.
    size_t tabs = 0, pages = 0;
    // Only direct children of employUI count, sorted by what their names contain; names with
    // neither word, such as the close button, are passed over. The match is case sensitive, and
    // "page" is tested first, so a name with both words would count as a tab.
    for (const auto& child : root->Find("employUI")->Children()) {
        if (child->Name().find("page") != std::string::npos) {
            ++tabs;
            EXPECT_NE(child->GetComponent<engine::Button>(), nullptr) << child->Name();
            EXPECT_GE(child->ChildCount(), 2u) << child->Name();
        } else if (child->Name().find("List") != std::string::npos) {
            ++pages;
        }
    }
    EXPECT_EQ(tabs, 4u);
    EXPECT_EQ(pages, 4u);

    // Speed offers: three offers and three countdowns with their label.
    int offers = 0, timers = 0;
    // Offers and countdowns are siblings under SpeedBtn and are told apart by name alone:
    // "option0" is an offer and "Time0" a countdown.
    for (const auto& child : root->Find("SpeedBtn")->Children()) {
        if (child->Name().find("option") != std::string::npos) {
            ++offers;
            EXPECT_NE(child->GetComponent<engine::Button>(), nullptr);
        } else if (child->Name().find("Time") != std::string::npos) {
            ++timers;
            // Only the presence of the label's node is checked here, not its text component.
            EXPECT_NE(child->Find("0/BG/Text"), nullptr) << child->Name();
        }
    }
    EXPECT_EQ(offers, 3);
    EXPECT_EQ(timers, 3);
    EXPECT_EQ(root->Find("FlyReward/Button/fly")->ChildCount(), 2u);
}

/// The smallest text a player must read, pixels.
constexpr float kSmallestTextPixels = 12.0f;

/// Every label below `node` whose text would be drawn smaller than kSmallestTextPixels at
/// `pixelsPerUnit` (node scales included), one "path: size" a line.
std::string SmallTexts(const engine::Node& node, float pixelsPerUnit) {
    // Scales multiply on the way down. At 0.5 pixels per unit, a node scaled by 0.5 draws at 0.25,
    // so a font size of 30 comes out at 7.5 pixels and is reported. The node's own scale applies
    // to its own text as well as to its children.
    const float here = pixelsPerUnit * node.LocalScale().y;
    std::string out;
    // The comparison is strict, so text of exactly 12 pixels is accepted.
    if (const auto* text = node.GetComponent<engine::Text>();
        text && text->fontSize * here < kSmallestTextPixels)
        out += node.Path() + ": " + std::to_string(text->fontSize * here) + " px\n";
    // Nothing here asks whether a child is active, so text in a panel that starts hidden is
    // measured too.
    for (const auto& child : node.Children()) out += SmallTexts(*child, here);
    return out;
}

TEST_F(HudAssetsTest, NoInterfaceTextIsSmallerThanTwelvePixelsOnA540x960Screen) {
    auto uiRoot = Build("Prefab/ui/UIRoot");
    ASSERT_NE(uiRoot, nullptr);
    const auto* scaler = uiRoot->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // The factor comes from the real UI root's scaler, so changing its settings also changes what
    // is measured. At 0.5 the smallest accepted size on an unscaled node is 24 units, which gives
    // 12 pixels; 23 would give 11.5 and fail.
    const float pixelsPerUnit = scaler->ScaleFactor({540.0f, 960.0f});
    EXPECT_FLOAT_EQ(pixelsPerUnit, 0.5f);
    for (const char* asset :
         {"ui/Win_BattleWindow", "ui/Win_FlyRewardWindow", "ui/Win_FlyReward2Window", "ui/Win_SettingWindow",
          "ui/Win_RewardAd", "ui/Win_InterstitialAd", "ui/Win_LoadingWindow", "Prefab/ui/LogViewer",
          "Prefab/ui/SaveNotice", "Prefab/Fx/TipBG", "Prefab/Fx/TipBG_Shelf"}) {
        auto root = Build(asset);
        // Comparing the whole list with an empty string makes a failure print every label that is
        // too small together with its size.
        ASSERT_NE(root, nullptr) << asset;
        EXPECT_EQ(SmallTexts(*root, pixelsPerUnit), "") << asset;
    }
}

TEST_F(HudAssetsTest, TipMarkersCarryTheirSlotAndReturnThemselves) {
    // Each marker prefab stores its own slot number, which has to agree with the constant in
    // BattleWindow. Since the number lives in the asset, changing the constant alone breaks the
    // match, and this table is where that shows.
    const struct {
        const char* asset;
        int bh;
    } tips[] = {{"Prefab/Fx/TipBG", BattleWindow::TipNoGold},
                {"Prefab/Fx/TipBG_Shelf", BattleWindow::TipNoShelf}};
    for (const auto& t : tips) {
        auto root = Build(t.asset);
        ASSERT_NE(root, nullptr);
        const auto* recycle = root->GetComponent<AutoRecycleObj>();
        ASSERT_NE(recycle, nullptr) << t.asset;
        EXPECT_EQ(recycle->bh, t.bh) << t.asset;
        // The time must be above zero in the prefab itself, since nothing in this test sets it.
        EXPECT_GT(recycle->Time, 0.0f) << t.asset;
        const auto* text = root->GetComponentInChildren<engine::Text>(true);
        ASSERT_NE(text, nullptr) << t.asset;
        EXPECT_FALSE(text->text.empty());
    }
}

TEST_F(HudAssetsTest, TheFlyingRewardWindowsHaveTheirPartsAndCloseOnTheEmptyArea) {
    // Both windows have the same frame, so these paths are listed once. The gold window also needs
    // two labels, which are checked separately below.
    const std::vector<Need> shared = {
        {"Root/BG", Kind::Node}, {"Root/BG/closeBtn", Kind::Button}, {"Root/BG/Btn", Kind::Button}};
    auto gold = Build("ui/Win_FlyRewardWindow");
    ASSERT_NE(gold, nullptr);
    EXPECT_NE(gold->GetComponent<FlyRewardWindow>(), nullptr);
    ExpectPaths(*gold, "ui/Win_FlyRewardWindow", shared);
    ExpectPaths(*gold, "ui/Win_FlyRewardWindow",
                {{"Root/BG/top/Text", Kind::Text}, {"Root/BG/Sum/txtCount", Kind::Text}});
    auto bus = Build("ui/Win_FlyReward2Window");
    ASSERT_NE(bus, nullptr);
    EXPECT_NE(bus->GetComponent<FlyReward2Window>(), nullptr);
    ExpectPaths(*bus, "ui/Win_FlyReward2Window", shared);
    // The list holds plain pointers; gold and bus keep ownership and outlive the loop.
    for (const engine::Node* w : {gold.get(), bus.get()}) {
        const auto* info = w->GetComponent<WindowInfo>();
        ASSERT_NE(info, nullptr) << w->Name();
        // Both flags are stored in the prefab's WindowInfo, so a window rebuilt without them would
        // lose its closing on the empty area or its mask with no change in code.
        EXPECT_TRUE(info->closeOnEmpty) << w->Name();
        EXPECT_TRUE(info->mask) << w->Name();
    }
}

TEST_F(HudAssetsTest, AdWindowsAndTheLogViewerHaveTheirParts) {
    auto reward = Build("ui/Win_RewardAd");
    ASSERT_NE(reward, nullptr);
    EXPECT_NE(reward->GetComponent<RewardAdWindow>(), nullptr);
    ExpectPaths(*reward, "ui/Win_RewardAd",
                {{"Panel/Header/Title", Kind::Text},
                 {"Panel/Placement", Kind::Text},
                 {"Panel/Countdown", Kind::Text},
                 {"Panel/Close", Kind::Button}});

    auto inter = Build("ui/Win_InterstitialAd");
    ASSERT_NE(inter, nullptr);
    EXPECT_NE(inter->GetComponent<InterstitialAdWindow>(), nullptr);
    ExpectPaths(*inter, "ui/Win_InterstitialAd", {{"Panel/Close", Kind::Button}});

    auto viewer = Build("Prefab/ui/LogViewer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_NE(viewer->GetComponent<LogViewer>(), nullptr);
    ExpectPaths(*viewer, "Prefab/ui/LogViewer",
                {{"Panel", Kind::Node}, {"Panel/Close", Kind::Button}, {"Panel/Lines", Kind::Node}});
    // The panel starts hidden while the behaviour sits on the root above it, so hiding the panel
    // does not switch off the viewer's own node.
    EXPECT_FALSE(viewer->Find("Panel")->ActiveSelf());
    // Ten is a lower bound, so more line nodes may be added to the prefab without touching this
    // test.
    EXPECT_GE(viewer->Find("Panel/Lines")->ChildCount(), 10u);
}

}  // namespace
