/*
 * Checks that the gold number on the HUD trails the real balance while coins are in flight and
 * always ends up equal to it. The balance in CurrencyMgr changes at once; the view holds back the
 * gold still in flight as Pending, shows the balance less that amount, and counts up as coins
 * land. Spending, hiding the HUD, switching worlds and a full coin pool are the cases that could
 * make the two drift apart.
 */
#include "hud/GoldCounterView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/gfx/Camera.h"
#include "hud/BattleWindow.h"
#include "hud/HudFixture.h"
#include "player/CurrencyMgr.h"

namespace {

/// The HUD open over a camera that sees the world origin in the middle of the screen.
class GoldCounterViewTest : public HudFixture {
protected:
    // The camera is created before the HUD opens, so payments made at the world origin have a
    // screen position to start from. The frame after setting 50 gold lets the label take that
    // value, which the tests use as their starting balance. If the last check fails, GoogleTest
    // does not run the test body.
    void SetUp() override {
        HudFixture::SetUp();
        engine::Node* cam = scene->CreateNode("Camera");
        cam->SetPosition({0.0f, 0.0f, -10.0f});
        cam->AddComponent<engine::Camera>();
        hud = &OpenHud();
        CurrencyMgr::Instance().Gold(50);
        StepFrames(1);
        view = GoldCounterView::Active();
        ASSERT_NE(view, nullptr);
    }
    // A missing label gives "(none)", which reads clearly in a failed comparison but would make
    // std::stoi throw.
    std::string Label() const {
        engine::Node* num = hud->GetNode()->Find("SourceRoot/gold/num");
        auto* text = num ? num->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
    /// Frames until every coin of one payment has landed and the number has counted up.
    static int LandingFrames() {
        // The extra half second is a margin of 30 frames over the flight and the count.
        return static_cast<int>((GoldCounterView::FlightSeconds + GoldCounterView::CountSeconds + 0.5f) *
                                60.0f);
    }

    BattleWindow* hud = nullptr;
    GoldCounterView* view = nullptr;
};

TEST_F(GoldCounterViewTest, APaymentFliesAsCoinsAndTheNumberCountsUpToTheBalanceAsTheyLand) {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    ASSERT_EQ(Label(), "50");
    currency.AddCoinFrom(100, glm::vec3(0.0f));
    EXPECT_EQ(currency.Gold(), 150) << "the balance itself changes at once";
    EXPECT_EQ(view->Pending(), 100);
    EXPECT_GT(view->Flying(), 0);
    // The number may pause but never step back, and it may never pass the balance of 150.
    int last = 50;
    for (int i = 0; i < LandingFrames(); ++i) {
        StepFrames(1);
        const int shown = std::stoi(Label());
        EXPECT_GE(shown, last) << "frame " << i;
        EXPECT_LE(shown, 150) << "frame " << i;
        last = shown;
    }
    EXPECT_EQ(Label(), "150");
    EXPECT_EQ(view->Pending(), 0);
    EXPECT_EQ(view->Flying(), 0);
}

TEST_F(GoldCounterViewTest, SpendingShowsAtOnceAndSpendingGoldStillInFlightLandsIt) {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.Gold(1000);
    StepFrames(1);
    currency.AddCoinFrom(100, glm::vec3(0.0f));
    StepFrames(5);
    // The balance is now 1000 + 100 - 300 = 800. With 100 still in flight the view shows 700.
    currency.Gold(currency.Gold() - 300);
    EXPECT_EQ(view->Shown(), 700) << "the spending shows at once, the flying 100 still to come";
    // The balance of 50 is less than the 100 in flight, so holding all of it back would show -50.
    // The flight is ended instead.
    currency.Gold(50);
    EXPECT_EQ(view->Shown(), 50) << "gold spent before its coins arrived is not shown missing";
    EXPECT_EQ(view->Flying(), 0);
}

// One way of interrupting the flight, with the name that the test gets in the report.
struct SnapCase {
    const char* name;
    std::function<void(BattleWindow&)> act;
};

class GoldCounterSnapTest : public GoldCounterViewTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(GoldCounterSnapTest, TheBalanceShowsAtOnceWithNothingLeftInFlight) {
    CurrencyMgr::Instance().AddCoinFrom(100, glm::vec3(0.0f));
    // Shower only starts the coins; unlike AddCoinFrom it leaves the balance alone, so the caller
    // adds the 500 itself. Together that is 50 + 100 + 500 = 650.
    view->Shower(500, {270.0f, 480.0f});
    CurrencyMgr::Instance().Gold(CurrencyMgr::Instance().Gold() + 500);
    StepFrames(3);
    // Without coins in the air the action below would have nothing to settle and the test would
    // prove nothing.
    ASSERT_GT(view->Flying(), 0);
    GetParam().act(*hud);
    EXPECT_EQ(view->Shown(), 650);
    EXPECT_EQ(view->Pending(), 0);
    EXPECT_EQ(view->Flying(), 0);
}

// The last argument names the instances; GoogleTest accepts only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(HudClosedOrWorldSwitched, GoldCounterSnapTest,
                         ::testing::Values(SnapCase{"HudHidden",
                                                    [](BattleWindow& w) { w.GetNode()->SetActive(false); }},
                                           SnapCase{"WorldSwitch", [](BattleWindow& w) { w.ReInit(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoldCounterViewTest, ThePoolNeverGrowsPastItsCapAndNoGoldIsLostWhenItIsFull) {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    int expected = currency.Gold();
    // Payments come two frames apart, so new ones start while earlier coins may still be flying.
    // The showers fall on rounds 0, 4 and 8, which brings the balance to 50 + 12 * 1000 + 3 * 777
    // = 14381.
    for (int i = 0; i < 12; ++i) {
        currency.AddCoinFrom(1000, glm::vec3(0.0f));
        expected += 1000;
        if (i % 4 == 0) {
            view->Shower(777, {270.0f, 480.0f});
            currency.Gold(currency.Gold() + 777);
            expected += 777;
        }
        StepFrames(2);
        EXPECT_LE(view->PoolSize(), GoldCounterView::MaxCoins);
        EXPECT_LE(view->Flying(), GoldCounterView::MaxCoins);
    }
    EXPECT_EQ(view->PoolSize(), GoldCounterView::MaxCoins) << "so many payments fill the pool";
    StepFrames(LandingFrames());
    EXPECT_EQ(view->Shown(), expected);
    EXPECT_EQ(Label(), std::to_string(expected));
    // Landed coins stay in the pool for reuse, so its size does not shrink after the last landing.
    EXPECT_EQ(view->PoolSize(), GoldCounterView::MaxCoins);
}

}  // namespace
