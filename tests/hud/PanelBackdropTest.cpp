#include "hud/PanelBackdrop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "hud/BoostPanel.h"
#include "hud/FlyRewardWindow.h"
#include "hud/StaffPanel.h"
#include "hud/WorldSelectPanel.h"
#include "support/WholeGame.h"

namespace {

/// The HUD with every control that can show at once on screen: boost offers put up and the
/// flying reward crossing.
class ModalHudTest : public WholeGame {
protected:
    void SetUp() override {
        WholeGame::SetUp();
        Boot();
        for (const auto& b : Hud().boostPanel->btnSpeed) b->GetNode()->SetActive(true);
        HudNode("FlyReward")->SetActive(true);
        StepFrames(1);
    }
    /// Whether a press at the centre of the HUD node `path` would reach that node.
    bool Reachable(const std::string& path) {
        engine::Node* node = HudNode(path);
        EXPECT_NE(node, nullptr) << path;
        if (!node) return false;
        const auto rect = engine::UiSystem::ScreenRectOf(*node, Screen);
        EXPECT_TRUE(rect) << path;
        if (!rect) return false;
        return scene->GetOrAddSystem<engine::UiSystem>().HitTest(*scene, rect->Center(), Screen) == node;
    }
};

/// The controls of the HUD that lie under every pop-up.
const std::vector<std::string> kBehind = {"MapBtn",           "IncomeBtn",        "SettingBtn",
                                          "SpeedBtn/option0", "SpeedBtn/option1", "FlyReward/Button"};

TEST_F(ModalHudTest, WithNothingOpenEveryControlTakesItsPress) {
    for (const std::string& path : kBehind) EXPECT_TRUE(Reachable(path)) << path;
    EXPECT_TRUE(Reachable("WorkerBtn"));
}

TEST_F(ModalHudTest, AnOpenPanelDimsAndBlocksEverythingUnderIt) {
    const struct {
        const char* panel;
        const char* dim;            ///< the node that dims, "" for the panel's own full-screen root
        bool staffButtonReachable;  ///< the staff button stays the staff panel's toggle
    } cases[] = {
        {"employUI", "employDim", true},
        {"SpeedUI", "", false},
        {"DoubleUI", "", false},
        {"WorldUI", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        HudNode(c.panel)->SetActive(true);
        StepFrames(1);
        const engine::Node* dim = HudNode(*c.dim ? c.dim : c.panel);
        ASSERT_TRUE(dim && dim->ActiveInHierarchy());
        const auto* shade = dim->GetComponent<engine::Image>();
        ASSERT_NE(shade, nullptr);
        EXPECT_GT(shade->color.w, 0.3f);  // what lies under it looks dimmed
        const auto dimRect = engine::UiSystem::ScreenRectOf(*dim, Screen);
        ASSERT_TRUE(dimRect);
        EXPECT_EQ(dimRect->w, Screen.x);
        EXPECT_EQ(dimRect->h, Screen.y);
        for (const std::string& path : kBehind) EXPECT_FALSE(Reachable(path)) << path;
        EXPECT_EQ(Reachable("WorkerBtn"), c.staffButtonReachable);
        HudNode(c.panel)->SetActive(false);
        StepFrames(1);
        EXPECT_FALSE(HudNode("employDim")->ActiveInHierarchy());
    }
    for (const std::string& path : kBehind) EXPECT_TRUE(Reachable(path)) << path;
}

// Effects such as coins flying to the gold counter go on the effects layer: over the controls,
// under every pop-up.
TEST_F(ModalHudTest, TheEffectsLayerLiesOverTheControlsAndUnderEveryPopUp) {
    const engine::Node* fx = Hud().fxLayer.Get();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->Parent(), Hud().GetNode());
    for (const char* control : {"SourceRoot", "MapBtn", "IncomeBtn", "SpeedBtn", "SettingBtn", "FlyReward"})
        EXPECT_LT(HudNode(control)->SiblingIndex(), fx->SiblingIndex()) << control;
    for (const char* popUp : {"employDim", "WorkerBtn", "employUI", "SpeedUI", "DoubleUI", "WorldUI"})
        EXPECT_GT(HudNode(popUp)->SiblingIndex(), fx->SiblingIndex()) << popUp;
    // The HUD itself lies under the modal windows' layer.
    EXPECT_EQ(Hud().GetNode()->Parent()->Name(), "normalCanvas");
}

TEST_F(ModalHudTest, ATapOnAButtonBehindTheStaffPanelDoesNothing) {
    ASSERT_TRUE(Tap("WorkerBtn"));
    ASSERT_TRUE(Hud().IsStaffPanelShown());
    ASSERT_TRUE(Tap("MapBtn"));
    EXPECT_FALSE(Panel().IsShown());
    ASSERT_TRUE(Tap("IncomeBtn"));
    EXPECT_FALSE(HudNode("DoubleUI")->ActiveSelf());
    ASSERT_TRUE(Tap("SpeedBtn/option0"));
    EXPECT_FALSE(HudNode("SpeedUI")->ActiveSelf());
    // Closed, the same tap works again.
    ASSERT_TRUE(Tap("employUI/close"));
    ASSERT_TRUE(Tap("MapBtn"));
    EXPECT_TRUE(Panel().IsShown());
}

TEST_F(ModalHudTest, AModalWindowBlocksTheWholeHud) {
    ASSERT_TRUE(FlyRewardWindow::OpenWindow(100));
    StepFrames(30);
    for (const std::string& path : kBehind) EXPECT_FALSE(Reachable(path)) << path;
    EXPECT_FALSE(Reachable("WorkerBtn"));
    ASSERT_TRUE(Tap("WorkerBtn"));
    EXPECT_FALSE(Hud().IsStaffPanelShown());
}

}  // namespace
