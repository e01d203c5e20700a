/*
 * Drives the boost panel inside a booted whole game and reads the outcome from HUD nodes, label
 * texts, the income rate and the staff's speed. The fixture looks the panels up again on every
 * call, so a test keeps working after a world switch has replaced the controls behind them. Saved
 * values go into the store before Boot, because the game starts from them. Time passes only
 * through StepFrames, at 60 frames to a second, and methods such as DoubleSetUI or ShowOneSpeed
 * are called directly where waiting would add nothing.
 */
#include "hud/BoostPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "factory/EmployPorterControl.h"
#include "framework/LevelMgr.h"
#include "garden/EmployFarmerControl.h"
#include "hud/StaffPanel.h"
#include "player/CurrencyMgr.h"
#include "sdkbundle/AdManager.h"
#include "support/WholeGame.h"

namespace {

// Boot is left to the tests, so that each can fill the store first. The helpers that go through
// Hud() may only be used after it.
class BoostPanelTest : public WholeGame {
protected:
    void TearDown() override {
        // The ad mode is static and outlives a test. Without this the Instant mode set by
        // TakeOffer would leak into the next test, where ads are expected to take time.
        AdManager::SetMode(AdMode::Ready);
        WholeGame::TearDown();
    }
    BoostPanel& Boosts() { return *Hud().boostPanel.Get(); }
    StaffPanel& Staff() { return *Hud().staffPanel.Get(); }
    // The cast is unchecked: it relies on slot 0 of por_farmer holding an EmployFarmerControl.
    EmployFarmerControl& Farmer1() {
        return *static_cast<EmployFarmerControl*>(Staff().por_farmer.controls[0].get());
    }
    // One character per offer button in order of kind, '1' when it is active: "010" means that
    // only kind 1 is on offer.
    std::string Offers() {
        std::string out;
        for (const auto& b : Boosts().btnSpeed) out += b->GetNode()->ActiveSelf() ? '1' : '0';
        return out;
    }
    std::string Countdown(int k) { return Boosts().Speedtxt[static_cast<size_t>(k)]->text; }
    bool CountdownShown(int k) { return Boosts().SpeedTime[static_cast<size_t>(k)]->ActiveSelf(); }
    /// Accepts the offer of kind `k` and watches its ad to the end.
    void TakeOffer(int k) {
        // Instant must be set before the offer is accepted, since the ad starts inside OnSpeedGet.
        // The two frames afterwards let the reward arrive and the countdown appear.
        AdManager::SetMode(AdMode::Instant);
        Boosts().OnOffer(k);
        Boosts().OnSpeedGet();
        StepFrames(2);
    }
};

TEST_F(BoostPanelTest, TheOffersCountdownsAndTheDoubleIncomeButtonNeverOverlap) {
    Boot();
    // Offers and countdowns may all show at once (one kind boosted, the others offered), so no
    // two of them may meet, nor the buttons above the column, and all stay on screen.
    const std::vector<std::string> paths = {"WorkerBtn",        "IncomeBtn",        "SpeedBtn/option0",
                                            "SpeedBtn/Time0",   "SpeedBtn/option1", "SpeedBtn/Time1",
                                            "SpeedBtn/option2", "SpeedBtn/Time2"};
    std::vector<engine::UiRect> rects;
    for (const std::string& path : paths) {
        const engine::Node* node = HudNode(path);
        // The fatal checks end the test before a push could be skipped, so rects[i] always belongs
        // to paths[i] in the messages below.
        ASSERT_TRUE(node) << path;
        const auto r = engine::UiSystem::ScreenRectOf(*node, Screen);
        ASSERT_TRUE(r) << path << " is not on screen";
        EXPECT_TRUE(r->x >= 0.0f && r->y >= 0.0f && r->x + r->w <= Screen.x && r->y + r->h <= Screen.y)
            << path;
        rects.push_back(*r);
    }
    // Starting j at i + 1 compares each pair once and no rectangle with itself; eight paths give
    // 28 pairs.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const engine::UiRect& a = rects[i];
            const engine::UiRect& b = rects[j];
            // Two rectangles are apart when one ends before the other begins on either axis.
            // Shared edges are allowed: a box from x 0 to 100 is apart from one that starts at
            // 100.
            const bool apart = a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
            EXPECT_TRUE(apart) << paths[i] << " [" << a.x << ", " << a.y << ", " << a.w << ", " << a.h
                               << "] meets " << paths[j] << " [" << b.x << ", " << b.y << ", " << b.w << ", "
                               << b.h << "]";
        }
}

TEST_F(BoostPanelTest, DoubleIncomeAddsTwoMinutesAnAdUpToHalfAnHour) {
    Boot();
    // Fifteen ads of 120 seconds make exactly 1800, the cap. The sixteenth call must then leave
    // the time as it is.
    for (int i = 0; i < 15; ++i) Boosts().SuccessADDouble();
    EXPECT_FLOAT_EQ(Boosts().DoubleTimenow, 1800.0f);
    Boosts().SuccessADDouble();
    EXPECT_FLOAT_EQ(Boosts().DoubleTimenow, 1800.0f);
}

TEST_F(BoostPanelTest, ThePanelShowsMinutesAndTwoDigitSecondsAndTheShareLeft) {
    Boot();
    // The fraction is dropped, not rounded: 125.9 counts as 125 seconds, which is 2 minutes and 5
    // seconds. The bar still uses the full 125.9.
    Boosts().DoubleTimenow = 125.9f;
    Boosts().DoubleSetUI();
    EXPECT_EQ(Boosts().DoubleTime->text, "2:05");
    EXPECT_FLOAT_EQ(Boosts().DoubleImg->fillAmount, 125.9f / 1800.0f);
    ASSERT_NE(Boosts().DoubleInfo.Get(), nullptr);
    EXPECT_EQ(Boosts().DoubleInfo->text, "Each ad adds 2:00 of double income,\nup to 30:00");
}

// The label's text is made once per shown second: a new second, or a text that something
// else wrote over, must still show the time left.
TEST_F(BoostPanelTest, TheDoubleIncomeLabelFollowsEverySecondAndRecoversFromOtherWrites) {
    // The first two steps share second 125, the third crosses into 124, and the last one goes up
    // again, as it does when an ad adds time.
    const std::vector<std::pair<float, const char*>> steps{{125.9f, "2:05"}, {125.1f, "2:05"},
                                                           {124.9f, "2:04"}, {60.0f, "1:00"},
                                                           {0.5f, "0:00"},   {61.0f, "1:01"}};
    for (const auto& [left, shown] : steps) {
        SCOPED_TRACE(left);
        Boosts().DoubleTimenow = left;
        Boosts().DoubleSetUI();
        EXPECT_EQ(Boosts().DoubleTime->text, shown);
        // The time is unchanged for the second call, so remembering only the last shown second
        // would leave "overwritten" standing. The label's present text has to be compared too.
        Boosts().DoubleTime->text = "overwritten";
        Boosts().DoubleSetUI();
        EXPECT_EQ(Boosts().DoubleTime->text, shown);
    }
}

TEST_F(BoostPanelTest, EveryCountdownReadsMinutesAndTwoDigitSeconds) {
    // MinSec is static, so no Boot is needed. Negative input reads as zero, and minutes are not
    // padded.
    const std::vector<std::pair<int, const char*>> cases{
        {0, "0:00"}, {5, "0:05"}, {59, "0:59"}, {60, "1:00"}, {125, "2:05"}, {1800, "30:00"}, {-3, "0:00"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(BoostPanel::MinSec(seconds), shown) << seconds;
}

TEST_F(BoostPanelTest, TheOfferDialogNamesTheWorkersItBoostsAndForHowLong) {
    Boot();
    // Indexed by kind: 0 farmers, 1 porters, 2 sellers.
    const char* expected[] = {"Farmers work twice as fast\nfor 2:00", "Porters work twice as fast\nfor 2:00",
                              "Sellers work twice as fast\nfor 2:00"};
    for (int k = 0; k < BoostPanel::Kinds; ++k) {
        SCOPED_TRACE(k);
        Boosts().OnOffer(k);
        EXPECT_TRUE(Boosts().SpeedUI->ActiveSelf());
        ASSERT_NE(Boosts().SpeedInfo.Get(), nullptr);
        EXPECT_EQ(Boosts().SpeedInfo->text, expected[k]);
        for (int i = 0; i < BoostPanel::Kinds; ++i)
            EXPECT_EQ(Boosts().peopleIcon[static_cast<size_t>(i)]->ActiveSelf(), i == k);
        // Closing here lets the next kind open from a closed dialog, so a leftover icon would show
        // up as a failure.
        Boosts().OnSpeedUIClose();
    }
    // The time said is the countdown's first reading.
    EXPECT_EQ(BoostPanel::MinSec(BoostPanel::CountdownSteps - 1), "2:00");
}

TEST_F(BoostPanelTest, IncomeIsDoubledWhileTimeIsLeft) {
    Boot();
    // One second is 60 frames. Two frames are enough to see the rate at 2, and 70 more run past
    // the end, where the time must stop at zero and not go below it.
    Boosts().DoubleTimenow = 1.0f;
    StepFrames(2);
    EXPECT_EQ(CurrencyMgr::Instance().Rate, 2);
    StepFrames(70);
    EXPECT_EQ(CurrencyMgr::Instance().Rate, 1);
    EXPECT_FLOAT_EQ(Boosts().DoubleTimenow, 0.0f);
}

TEST_F(BoostPanelTest, OffersComeFirstForFarmersThenFifteenSecondsLaterForPorters) {
    store.SetInt("FARMEREMPLOYLV10", 1);
    store.SetInt("PORTEREMPLOYLV10", 1);
    Boot();
    EXPECT_EQ(Offers(), "000");
    // Fifteen seconds are 900 frames; the five extra keep the check clear of the exact frame on
    // which the offer appears.
    StepFrames(60 * 15 + 5);
    EXPECT_EQ(Offers(), "100");
    StepFrames(60 * 15 + 5);
    EXPECT_EQ(Offers(), "110");
}

TEST_F(BoostPanelTest, ClosingTheDialogWithdrawsTheOfferAndRestartsTheTimer) {
    store.SetInt("FARMEREMPLOYLV10", 1);
    Boot();
    // Brings the offer up at once instead of waiting fifteen seconds for the timer.
    Boosts().ShowOneSpeed();
    Boosts().OnOffer(0);
    Boosts().OnSpeedUIClose();
    EXPECT_EQ(Offers(), "000");
    EXPECT_FALSE(Boosts().SpeedUI->ActiveSelf());
    EXPECT_FLOAT_EQ(Boosts().SpeedTimeShow, 0.0f);
}

TEST_F(BoostPanelTest, ACountdownRunsFromTwoMinutesToZeroThenTheSpeedReturns) {
    store.SetInt("FARMEREMPLOYLV10", 1);
    Boot();
    TakeOffer(0);
    EXPECT_TRUE(CountdownShown(0));
    EXPECT_EQ(Countdown(0), "2:00");
    EXPECT_FLOAT_EQ(Farmer1().SpeedRate, 2.0f);
    // The readings go from 120 down to 0, which makes 121 steps of one second. After 1 + 119
    // seconds the label says 0:00 while the boost still holds; the last 65 frames finish that
    // final step and only then does the speed return to 1.
    StepFrames(60);
    EXPECT_EQ(Countdown(0), "1:59");
    StepFrames(60 * 119);
    EXPECT_EQ(Countdown(0), "0:00");
    EXPECT_FLOAT_EQ(Farmer1().SpeedRate, 2.0f);
    StepFrames(65);
    EXPECT_FALSE(CountdownShown(0));
    EXPECT_FLOAT_EQ(Farmer1().SpeedRate, 1.0f);
}

TEST_F(BoostPanelTest, BoostsNeverStackAndARunningKindGetsNoOffer) {
    store.SetInt("FARMEREMPLOYLV10", 1);
    Boot();
    TakeOffer(0);
    StepFrames(60 * 10);
    const std::string left = Countdown(0);
    // Both ways of starting a boost are tried while one is running. Neither may set the countdown
    // back to 2:00 or make it run faster.
    Boosts().StartCoutDown(0);
    Boosts().SuccessAD(0);
    StepFrames(1);
    EXPECT_EQ(Countdown(0), left);
    Boosts().ShowOneSpeed();
    EXPECT_EQ(Offers(), "000");
}

TEST_F(BoostPanelTest, ASecondPressWhileTheAdIsOnScreenIsIgnored) {
    store.SetInt("FARMEREMPLOYLV10", 1);
    Boot();
    // The ad has to last a while here, so that the second press falls while it is still showing.
    // Three seconds then leave room for it to end and pay out once.
    AdManager::SetRewardSeconds(1.0f);
    Boosts().OnOffer(0);
    Boosts().btnSpeedOnClick(0);
    Boosts().btnSpeedOnClick(0);
    StepFrames(60 * 3);
    EXPECT_EQ(AdManager::RewardsGranted(), 1);
    EXPECT_TRUE(CountdownShown(0));
}

TEST_F(BoostPanelTest, APorterHiredDuringItsBoostWorksBoosted) {
    store.SetInt("Gold0", 1000);
    store.SetInt("LOCKPORTERNUM0", 2);
    store.SetInt("PORTEREMPLOYLV10", 1);
    Boot();
    TakeOffer(1);
    // The boost began before this porter was employed, so hiring itself must apply the running
    // boost. Doubling only the staff present when the ad ended would leave him at 1.
    Staff().OnEmploy(StaffKind::Porter, 1);
    auto* porter2 = static_cast<EmployPorterControl*>(Staff().por_worker.controls[1].get());
    EXPECT_EQ(porter2->PorterEmployLv(), 1);
    EXPECT_FLOAT_EQ(porter2->SpeedRate, 2.0f);
}

TEST_F(BoostPanelTest, AWorldSwitchWithdrawsTheOffersButTheCountdownGoesOn) {
    store.SetInt("ISNEXTWORLD", 1);
    store.SetInt("FARMEREMPLOYLV10", 1);
    store.SetInt("FARMEREMPLOYLV11", 1);
    store.SetInt("PORTEREMPLOYLV10", 1);
    Boot();
    TakeOffer(0);
    // Farmers are already boosted, so the next offer goes to the porters. That gives the switch
    // both a running countdown and an open offer to deal with.
    Boosts().ShowOneSpeed();
    ASSERT_EQ(Offers(), "010");
    LevelMgr::Instance().NextLeveL();
    FinishSwitch();
    EXPECT_EQ(Offers(), "000");
    StepFrames(60 * 3);
    EXPECT_TRUE(CountdownShown(0));
    EXPECT_NE(Countdown(0), "2:00");
    // The new world's farmer is boosted by the countdown that kept running.
    EXPECT_FLOAT_EQ(Farmer1().SpeedRate, 2.0f);
    EXPECT_EQ(Farmer1().World(), 1);
}

}  // namespace
