/*
 * Checks the reward that flies across the HUD, from its gold amount and flight path to its timers
 * and the two windows that pay it out. The amount and the path are static functions tested without
 * a game; the rest runs on an opened HUD whose update is called by hand after each frame. While a
 * reward window is open the HUD's isShow flag is set and the timers stand still, so the tests
 * check that closing the window clears it. Panel() has to come before BattleWindow::Instance() is
 * used, because it opens the HUD.
 */
#include "hud/FlyRewardPanel.h"

#include <gtest/gtest.h>

#include "framework/LevelMgr.h"
#include "framework/ManagerManifest.h"
#include "framework/ObjectPool.h"
#include "framework/WindowMgr.h"
#include "hud/FlyReward2Window.h"
#include "hud/FlyRewardWindow.h"
#include "market/BusControl.h"
#include "player/CurrencyMgr.h"
#include "sdkbundle/AdManager.h"
#include "support/LogCapture.h"
#include "tests/engine/assets/TempAssetDir.h"
#include "tests/hud/HudFixture.h"

namespace {

class FlyRewardPanelTest : public HudFixture {
protected:
    void TearDown() override {
        AdManager::SetMode(AdMode::Ready);
        HudFixture::TearDown();
    }
    // Opens the HUD and returns its flying reward. A reference cannot be null, so a HUD without
    // one is recorded as a failure and then ends the test by an exception.
    FlyRewardPanel& Panel() {
        BattleWindow& hud = OpenHud();
        EXPECT_NE(hud.flyReward.Get(), nullptr);
        if (!hud.flyReward) throw std::runtime_error("no flying reward");
        return *hud.flyReward;
    }
    /// Runs the HUD's after-frame step for `seconds` of 0.1 s frames, as the start-up drives it.
    void Run(float seconds) {
        // The margin keeps a sum that rounds to just under `seconds` from adding a frame:
        // Run(0.4f) steps four frames, not five.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            StepFrames(1, 0.1f);
            // StepFrames does not make this call for the test, and without it the reward's timers
            // would not advance. The instance is fetched again each frame because it may be null.
            if (BattleWindow* hud = BattleWindow::Instance()) hud->OnUpdate();
        }
    }
    static bool Shown(const FlyRewardPanel& p) { return p.FlyObj && p.FlyObj->ActiveSelf(); }
    // A window that was loaded and then closed can still be found by name, so hasOpen decides.
    static bool Open(const char* window) {
        const BaseWindow* w = WindowMgr::Instance().GetWindow(window);
        return w && w->hasOpen;
    }
};

// The second case fixes the order of rounding: 412.5 is cut to 412 and then doubled to 824, while
// doubling first would give 825. The default market's 150 is the sum that the window tests below
// expect. A zero threshold must give 0 and not reach the integer conversion as infinity.
TEST(FlyRewardGoldTest, TheOfferFollowsTheCountersTheCustomerClockAndTheWorld) {
    struct Case {
        const char* what;
        FlyRewardMarket market;
        int world;
        int32_t gold;
    } cases[] = {
        {"one shelf, both counters at 1, world 0", {1, 1.0f, 1.0f, 10.0f, 0.8f}, 0, 240},
        {"two shelves, rates 1.5 and 1, world 1: 412.5 truncated, doubled",
         {2, 1.5f, 1.0f, 10.0f, 1.1f},
         1,
         824},
        {"a new market: the clock at its starting speed", {}, 0, 150},
        {"no spawn threshold gives no gold rather than no number", {1, 1.0f, 1.0f, 0.0f, 0.8f}, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FlyRewardPanel::GoldAmount(c.market, c.world), c.gold) << c.what;
}

TEST(FlyRewardPathTest, APathStepsEvenlyAcrossWobblesAboutTheRaisedStartAndEndsOnTheTarget) {
    // The x step is the distance over the count, 5 / 5 = 1, which would put the last point at 4.
    // That point is replaced by the target, so the final step is 2 wide.
    const auto path = FlyRewardPanel::GetMovePath({0, 1, 99}, {5, 3, 99}, 5);
    ASSERT_EQ(path.size(), 5u);
    const float xs[] = {0, 1, 2, 3, 5};
    for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(path[i].x, xs[i]) << i;
    // The start is raised by 0.2, from 1 to 1.2. Odd inner points lie 0.05 to 0.15 above that
    // height and even ones as far below, so the ranges hold whatever wobble is drawn.
    EXPECT_FLOAT_EQ(path[0].y, 1.2f);
    for (size_t i : {1u, 3u}) {
        EXPECT_GE(path[i].y, 1.25f) << i;
        EXPECT_LE(path[i].y, 1.35f) << i;
    }
    EXPECT_GE(path[2].y, 1.05f);
    EXPECT_LE(path[2].y, 1.15f);
    for (size_t i : {1u, 2u, 3u}) EXPECT_FLOAT_EQ(path[i].z, FlyRewardPanel::Z_POS) << i;
    EXPECT_EQ(path[4], glm::vec3(5, 3, 99));
    // A count of zero must give an empty path, with no last point to overwrite.
    EXPECT_TRUE(FlyRewardPanel::GetMovePath({0, 0, 0}, {1, 1, 1}, 0).empty());
}

TEST_F(FlyRewardPanelTest, ComesAfterAMinuteLeavesUntappedAfterThirtySecondsAndComesAgainAMinuteLater) {
    FlyRewardPanel& panel = Panel();
    // The checks fall at 59.8, 60.2, 89.8, 90.4, 150.0 and 150.6 s. They sit close around each
    // change and leave a few frames for rounding.
    Run(59.8f);
    EXPECT_FALSE(Shown(panel));
    Run(0.4f);
    ASSERT_TRUE(Shown(panel));
    EXPECT_TRUE(panel.FlyObjModel[0]->ActiveSelf()) << "gold look while the market has under two shelves";
    EXPECT_FALSE(panel.FlyObjModel[1]->ActiveSelf());
    Run(29.6f);
    EXPECT_TRUE(Shown(panel));
    Run(0.6f);
    EXPECT_FALSE(Shown(panel));
    Run(59.6f);
    EXPECT_FALSE(Shown(panel));
    Run(0.6f);
    EXPECT_TRUE(Shown(panel));
}

TEST_F(FlyRewardPanelTest, ItSwingsFromSideToSideAndStaysOnTheHud) {
    FlyRewardPanel& panel = Panel();
    panel.ShowFlyObj();
    Run(0.1f);
    ASSERT_TRUE(Shown(panel));
    // The first update places the object exactly on its spawn point, before any movement.
    EXPECT_EQ(panel.Position(), panel.spawnPos);
    // The limits start reversed, so the first position replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 280; ++i) {  // 28 s: the entry and four legs
        Run(0.1f);
        const glm::vec3 p = panel.Position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        // Inside the HUD with the object's whole size, and below the counter row.
        const glm::vec2 at = FlyRewardPanel::ToLayout(p);
        // Layout coordinates count from the centre, hence the absolute values: x may reach 460 to
        // either side and y 630 up or down.
        EXPECT_LE(std::abs(at.x), 540.0f - 80.0f) << i;
        EXPECT_LE(std::abs(at.y), 960.0f - 330.0f) << i;
    }
    EXPECT_LT(minX, -1.0f) << "a leg on the left side";
    EXPECT_GT(maxX, 1.0f) << "a leg on the right side";
}

TEST_F(FlyRewardPanelTest, TappingOpensTheGoldWindowAndPausesTheTimersUntilItCloses) {
    FlyRewardPanel& panel = Panel();
    BattleWindow& hud = *BattleWindow::Instance();
    panel.ShowFlyObj();
    Run(0.1f);
    Tap(CentreOf(panel.btnFly->GetNode()));
    EXPECT_FALSE(Shown(panel));
    EXPECT_TRUE(hud.isShow);
    ASSERT_TRUE(Open("FlyRewardWindow"));
    FlyRewardWindow& window = *FlyRewardWindow::Instance();
    EXPECT_EQ(window.txtTitle->text, "Free Cash");
    EXPECT_EQ(window.txtReward->text, "150");
    EXPECT_EQ(hud.flyObjCdt, FlyObjCdt::Money);
    // Two minutes would bring a new reward if the timers ran. nowTime at zero shows that they
    // stood still and were not merely reset later.
    Run(120.0f);
    EXPECT_FALSE(Shown(panel)) << "nothing flies while the window is open";
    EXPECT_FLOAT_EQ(panel.nowTime, 0.0f);
}

TEST_F(FlyRewardPanelTest, EveryWayOfClosingTheWindowLetsTheNextRewardCome) {
    FlyRewardPanel& panel = Panel();
    BattleWindow& hud = *BattleWindow::Instance();
    const int before = CurrencyMgr::Instance().Gold();
    // The actions are stored and run only once the window is open, so each fetches the window
    // instance at that moment.
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"its close button", [&] { Tap(CentreOf(FlyRewardWindow::Instance()->btnClose->GetNode())); }},
        {"the empty area",
         [&] {
             // A point near the bottom left corner of the 540x960 screen, outside the window's
             // body.
             Tap({20.0f, 940.0f});
         }},
        {"a group close", [&] { WindowMgr::Instance().CloseGroupWindow(1); }},
    };
    for (const auto& [what, close] : closings) {
        SCOPED_TRACE(what);
        panel.OnRewardClick();
        ASSERT_TRUE(Open("FlyRewardWindow"));
        ASSERT_TRUE(hud.isShow);
        StepFrames(30);  // the body has popped open
        close();
        StepFrames(30);
        EXPECT_FALSE(Open("FlyRewardWindow"));
        EXPECT_FALSE(hud.isShow);
        Run(60.2f);
        EXPECT_TRUE(Shown(panel)) << "the next one came a minute later";
        // Sends the object away so that the next round's check cannot pass on this one.
        panel.Hide();
    }
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before) << "closing grants nothing";
}

TEST_F(FlyRewardPanelTest, AWindowThatCannotOpenDoesNotStopTheRewards) {
    FlyRewardPanel& panel = Panel();
    BattleWindow& hud = *BattleWindow::Instance();
    // Created after Panel(), because the HUD itself must still load from the real assets.
    engine::TempAssetDir empty;  // from here on no window asset can be found
    panel.OnRewardClick();
    EXPECT_TRUE(Logged("open window fail window is null FlyRewardWindow"));
    // If the flag stayed set with no window to close, the timers would stay paused for good.
    EXPECT_FALSE(hud.isShow);
    Run(60.2f);
    EXPECT_TRUE(Shown(panel));
}

TEST_F(FlyRewardPanelTest, CollectingWithAWatchedAdPaysTheGoldOnceAndWithoutAnAdNothing) {
    FlyRewardPanel& panel = Panel();
    BattleWindow& hud = *BattleWindow::Instance();
    CurrencyMgr::Instance().Gold(50);
    // The expected total is 50 + 150 = 200; a doubled reward would make it 350.
    CurrencyMgr::Instance().DoubleMoney();  // the income boost does not apply to the reward
    panel.OnRewardClick();
    FlyRewardWindow& window = *FlyRewardWindow::Instance();
    StepFrames(30);

    AdManager::SetMode(AdMode::Never);
    Tap(CentreOf(window.btnCollect->GetNode()));
    StepFrames(5);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50);
    EXPECT_TRUE(window.hasOpen) << "the offer stays until closed";

    AdManager::SetMode(AdMode::Instant);
    Tap(CentreOf(window.btnCollect->GetNode()));
    StepFrames(5);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 200);
    EXPECT_FALSE(window.hasOpen);
    EXPECT_FALSE(hud.isShow);
}

TEST_F(FlyRewardPanelTest, TheBusOfferWatchedSendsTheRewardBusToTheMarketAndClosesItsWindow) {
    // The pool must be running before the ad is watched, since the bus is taken from it and hangs
    // below its node.
    ManagerManifest::InitOnly({"ObjectPool"});
    FlyRewardPanel& panel = Panel();
    (void)panel;
    // Opened directly, because a market with under two shelves flies the gold reward and would not
    // lead here.
    ASSERT_TRUE(FlyReward2Window::OpenWindow());
    StepFrames(30);
    AdManager::SetMode(AdMode::Instant);
    Tap(CentreOf(FlyReward2Window::Instance()->btnCollect->GetNode()));
    StepFrames(30);
    EXPECT_FALSE(FlyReward2Window::Instance()->hasOpen);
    EXPECT_FALSE(BattleWindow::Instance()->isShow);
    engine::Node* bus = ObjectPool::Instance().GetTrans()->Find("Bus(Clone)");
    ASSERT_NE(bus, nullptr) << "the bus comes from the pool's folder AD";
    EXPECT_TRUE(bus->ActiveSelf());
    const BusControl* control = bus->GetComponent<BusControl>();
    ASSERT_NE(control, nullptr);
    // Half a second into its five-second drive from x 40 towards the stop at x 2.
    EXPECT_LT(bus->Position().x, control->StartPos.x);
    EXPECT_GT(bus->Position().x, control->EndPos.x);
    EXPECT_FLOAT_EQ(bus->Position().z, control->EndPos.z);
}

TEST_F(FlyRewardPanelTest, WithoutABusAssetTheWatchedBusOfferLogsAndStillClosesItsWindow) {
    FlyRewardPanel& panel = Panel();
    (void)panel;
    ASSERT_TRUE(FlyReward2Window::OpenWindow());
    StepFrames(30);
    ManagerManifest::InitOnly({"ObjectPool"});
    const engine::TempAssetDir assets;  // the window is loaded; no bus from here on
    AdManager::SetMode(AdMode::Instant);
    Tap(CentreOf(FlyReward2Window::Instance()->btnCollect->GetNode()));
    StepFrames(5);
    EXPECT_TRUE(Logged("FlyReward2Window: no bus (AD/Bus)"));
    // Closing must not depend on the bus being found, or the HUD would stay marked as showing a
    // window.
    EXPECT_FALSE(FlyReward2Window::Instance()->hasOpen);
    EXPECT_FALSE(BattleWindow::Instance()->isShow);
}

TEST_F(FlyRewardPanelTest, AWorldSwitchSendsAShownObjectAwayAndTheNextComesAMinuteLater) {
    FlyRewardPanel& panel = Panel();
    BattleWindow& hud = *BattleWindow::Instance();
    panel.ShowFlyObj();
    Run(0.1f);
    ASSERT_TRUE(Shown(panel));
    // Restarts the minute. The checks that follow fall 0.1, 59.7 and 60.3 s after this call.
    hud.ReInit();
    Run(0.1f);
    EXPECT_FALSE(Shown(panel));
    Run(59.6f);
    EXPECT_FALSE(Shown(panel));
    Run(0.6f);
    EXPECT_TRUE(Shown(panel));
}

}  // namespace
