/*
 * Plays rewarded and interstitial ads through AdManager on simulated time and checks what the
 * player sees, earns and waits for. A request opens a window or is turned down; later frames run
 * the countdown, and the outcome reaches the fixture as a count in done or failed. Time moves only
 * when a test steps frames, so the order of requests and waits is what each test is about.
 * InterstitialPolicyTest adds the start of play, from which the grace for new saves and the wait
 * between interstitials are measured.
 */
#include "sdkbundle/AdManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/InputState.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "framework/WindowMgr.h"
#include "sdkbundle/AdNetwork.h"
#include "sdkbundle/InterstitialAdWindow.h"
#include "sdkbundle/RewardAdWindow.h"
#include "sdkbundle/SDKBundle.h"
#include "support/FreshGame.h"

namespace {

/// A fresh game with call counters for the ad callbacks.
class AdManagerTest : public FreshGame {
protected:
    // The tests work out screen rectangles for this same 540 by 960 size, so a pointer sent to a
    // button's centre lands on the button.
    void SetUp() override {
        FreshGame::SetUp();
        scene->GetOrAddSystem<engine::InputState>().screenSize = {540.0f, 960.0f};
    }
    // Counting the calls, not just flagging them, lets a test tell one grant from two, and a grant
    // from a failure.
    void ShowReward(const std::string& placement = "DoubleIncome") {
        AdManager::ShowRewardAD(
            placement, [this] { ++done; }, [this] { ++failed; });
    }
    RewardAdWindow* RewardWindow() {
        return dynamic_cast<RewardAdWindow*>(WindowMgr::Instance().GetWindow(RewardAdWindow::WindowName));
    }
    bool InterstitialOpen() {
        auto* w = WindowMgr::Instance().GetWindow(InterstitialAdWindow::WindowName);
        // The window may not exist yet when no interstitial has been asked for; that counts as not
        // open.
        return w && w->hasOpen;
    }
    /// Advances unscaled time by `seconds` in frames of 0.1 s.
    void Seconds(float seconds) { StepFrames(static_cast<int>(seconds * 10.0f + 0.5f), 0.1f); }

    int done = 0;
    int failed = 0;
};

TEST_F(AdManagerTest, ARewardedAdCountsDownThenGrantsOnceOnALaterFrame) {
    ASSERT_TRUE(AdManager::IsRewardADReady());
    ShowReward("PowerFree");
    RewardAdWindow* window = RewardWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->hasOpen);
    EXPECT_EQ(window->txtPlacement->text, "Free capacity level");
    EXPECT_EQ(window->txtCountdown->text, "Reward in 3");
    EXPECT_FALSE(AdManager::IsRewardADReady());  // one ad at a time
    EXPECT_EQ(scene->Time().timeScale, 0.0f);    // the game waits while the ad plays

    // The countdown has to run on unscaled time, as timeScale is 0 by now. After 1.5 of the 3 s,
    // 1.5 s are left, shown rounded up as 2; the next 1.6 s bring the total to 3.1 s and the
    // grant.
    Seconds(1.5f);
    EXPECT_EQ(window->txtCountdown->text, "Reward in 2");
    EXPECT_EQ(done, 0);
    Seconds(1.6f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(window->hasOpen);
    EXPECT_EQ(scene->Time().timeScale, 1.0f);
    // Keeps stepping well after the grant to show that the callback is not called a second time.
    Seconds(5.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(AdManager::RewardsGranted(), 1);
    EXPECT_TRUE(AdManager::IsRewardADReady());
}

TEST_F(AdManagerTest, AZeroCountdownStillGrantsOnALaterFrame) {
    AdManager::SetRewardSeconds(0.0f);
    ShowReward();
    EXPECT_EQ(done, 0);
    StepFrames(1);
    EXPECT_EQ(done, 1);
}

/// Shows a rewarded ad from inside a frame, as a button press does.
class ShowsAdInUpdate : public engine::Behaviour {
public:
    std::function<void()> show;
    void Update() override {
        // The exchange empties show before calling it, so the ad is asked for in one frame only,
        // however many frames follow.
        if (show) std::exchange(show, nullptr)();
    }
};

TEST_F(AdManagerTest, AnAdShownDuringAFrameGrantsNoEarlierThanTheNextFrame) {
    AdManager::SetRewardSeconds(0.0f);
    auto* shower = scene->CreateNode("shower")->AddComponent<ShowsAdInUpdate>();
    shower->show = [this] { ShowReward(); };
    // This frame's Update shows the ad with a zero countdown, and the grant must still wait for
    // the frame after it.
    StepFrames(1);
    EXPECT_EQ(done, 0);
    StepFrames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(AdManagerTest, ClosingARewardedAdEarlyGrantsNothing) {
    ShowReward();
    Seconds(1.0f);
    RewardAdWindow* window = RewardWindow();
    auto rect = engine::UiSystem::ScreenRectOf(*window->btnClose->GetNode(), {540.0f, 960.0f});
    ASSERT_TRUE(rect.has_value());
    auto& input = scene->GetOrAddSystem<engine::InputState>();
    // Press and release go into separate frames, so the button sees a touch begin and then end on
    // it.
    input.PushPointer({engine::PointerPhase::Down, rect->Center()});
    StepFrames(1);
    input.PushPointer({engine::PointerPhase::Up, rect->Center()});
    StepFrames(1);
    EXPECT_FALSE(window->hasOpen);
    // Steps past the full 3 s countdown: a window closed after 1 s must not grant later on.
    Seconds(5.0f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(AdManager::RewardsGranted(), 0);
    EXPECT_EQ(scene->Time().timeScale, 1.0f);
}

// Runs the same steps in a fresh game for each mode. TearDown and SetUp do not reset done, which
// belongs to the fixture object, so the Instant row, the only one that grants, has to stay last
// for the zero check to hold in each row.
TEST_F(AdManagerTest, ModesDecideWhatIsShown) {
    const struct {
        AdMode mode;
        bool ready;
        bool rewardWindow;
        int doneAfterTwoFrames;
        int interstitialsShown;
    } cases[] = {
        {AdMode::Ready, true, true, 0, 1},
        {AdMode::Never, false, false, 0, 0},
        {AdMode::Instant, true, false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AdManager::ModeName(c.mode));
        TearDown();
        SetUp();
        AdManager::SetMode(c.mode);
        EXPECT_EQ(AdManager::IsRewardADReady(), c.ready);
        ShowReward();
        EXPECT_EQ(done, 0);  // never in the call itself
        StepFrames(2);
        EXPECT_EQ(done, c.doneAfterTwoFrames);
        RewardAdWindow* window = RewardWindow();
        EXPECT_EQ(window && window->hasOpen, c.rewardWindow);
        // The Ready row arrives here with its rewarded ad still counting down; closing it clears
        // the screen for the interstitial. That calls the failure callback and leaves done at 0.
        if (window && window->hasOpen) window->CloseWindow();
        StepFrames(1);
        // With no interval and no grace to wait for, the mode alone decides whether the
        // interstitial is shown.
        AdManager::SetInterstitialInterval(0.0f);
        AdManager::SetNewSaveGrace(0.0f);
        AdManager::ShowInterstitialAD();
        EXPECT_EQ(AdManager::InterstitialsShown(), c.interstitialsShown);
        EXPECT_EQ(AdManager::InterstitialRequests(), 1);
        // A request ends up as either shown or dropped, so the refused ones in the Never and
        // Instant rows are counted as well.
        EXPECT_EQ(AdManager::InterstitialsShown() + AdManager::InterstitialsDropped(), 1);
    }
}

TEST_F(AdManagerTest, ThePlayerReadsWhatAnAdEarnsNeverThePlacementsKey) {
    const struct {
        const char* placement;
        const char* words;
    } cases[] = {{"DoubleIncome", "Double income"},    {"HirePromotion", "Faster workers"},
                 {"PowerFree", "Free capacity level"}, {"SpeedFree", "Free speed level"},
                 {"FarmerFree", "Free farmer level"},  {"PorterFree", "Free porter level"},
                 {"SellerFree", "Free seller level"},  {"FlyObj", "Flying reward"},
                 {"SomethingNew", "Reward"},           {"", "Reward"}};
    // The last two rows, an unknown key and an empty one, fall back to the general word.
    for (const auto& c : cases)
        EXPECT_EQ(RewardAdWindow::PlacementWords(c.placement), c.words) << c.placement;
    ShowReward("FlyObj");
    EXPECT_EQ(RewardWindow()->txtPlacement->text, "Flying reward");
}

TEST_F(AdManagerTest, ARewardedAdCoversTheWholeScreenAndTakesEveryTouch) {
    ShowReward("FarmerFree");
    Seconds(0.5f);  // past its opening
    RewardAdWindow* window = RewardWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->hasOpen);
    const auto* backdrop = window->GetNode()->GetComponent<engine::Image>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->color.w, 1.0f);  // nothing of a dialog below shows through or around it
    EXPECT_TRUE(backdrop->raycastTarget);
    const auto rect = engine::UiSystem::ScreenRectOf(*window->GetNode(), {540.0f, 960.0f});
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->w, 540.0f);
    EXPECT_EQ(rect->h, 960.0f);
}

/// The interstitial policy as a player meets it, from the start of play.
class InterstitialPolicyTest : public AdManagerTest {
protected:
    void SetUp() override {
        AdManagerTest::SetUp();
        SDKBundle::OnGameStarted("1");
    }
    // Asking is not a plain query: it adds to the statistics, and an interstitial that is shown
    // restarts the wait. Use InterstitialOpen to look without asking.
    bool Request() {
        AdManager::ShowInterstitialAD();
        return InterstitialOpen();
    }
};

TEST_F(InterstitialPolicyTest, NoneInANewSavesFirstFiveMinutesThenOneEveryThreeAndARewardRestartsTheWait) {
    EXPECT_FLOAT_EQ(AdManager::NewSaveGrace(), 300.0f);
    EXPECT_FLOAT_EQ(AdManager::InterstitialInterval(), 180.0f);
    EXPECT_FALSE(Request());  // play has just begun
    Seconds(299.0f);
    EXPECT_FALSE(Request());  // a second of the grace is left
    // Brings play to 300.5 s, just over the 300 s grace.
    Seconds(1.5f);
    EXPECT_TRUE(Request());
    Seconds(2.1f);
    EXPECT_FALSE(InterstitialOpen());  // closes itself

    EXPECT_FALSE(Request());  // just after the last
    // Makes 177.1 s since the interstitial was requested, still under the 180 s interval.
    Seconds(175.0f);
    EXPECT_FALSE(Request());
    ShowReward();  // ends 3 s later: the wait starts again there
    Seconds(3.2f);
    ASSERT_EQ(done, 1);
    Seconds(175.0f);
    EXPECT_FALSE(Request());  // 175 s after the reward, though 355 s after the last interstitial
    // The reward came about 0.2 s before the 175 s wait, so this makes roughly 180.7 s since then.
    Seconds(5.5f);
    EXPECT_TRUE(Request());
    EXPECT_EQ(AdManager::InterstitialsShown(), 2);
    // The five are the requests at 0 s and 299 s, the two within 180 s of the first interstitial,
    // and the one 175 s after the reward.
    EXPECT_EQ(AdManager::InterstitialsDropped(), 5);
    // No rewarded ad over an interstitial.
    EXPECT_FALSE(AdManager::IsRewardADReady());
    AdManager::ResetStatistics();
    EXPECT_EQ(AdManager::InterstitialRequests(), 0);
}

TEST_F(InterstitialPolicyTest, TheGraceCountsPlayNotTheTimeAnAdStandsOnScreen) {
    Seconds(100.0f);
    ShowReward();
    Seconds(3.2f);
    ASSERT_EQ(done, 1);
    // Counting the ad's 3 s would give about 103. The tolerance covers the frames left over from
    // the 3.2 s once the ad has ended.
    EXPECT_NEAR(AdManager::PlaySeconds(), 100.0, 0.2);
}

TEST_F(InterstitialPolicyTest, TheGraceIsKeptInTheSaveSoComingBackDoesNotStartItAgain) {
    Seconds(125.0f);
    EXPECT_EQ(store.GetInt(AdNetwork::ADPLAYSECONDS, -1), 120);  // saved every ten seconds
    Seconds(400.0f);
    EXPECT_EQ(store.GetInt(AdNetwork::ADPLAYSECONDS, -1), 300);  // and no further than the grace

    // A later session of a save: its saved play time and then 200 s of play. The three minutes
    // since the session began have passed in every row; only the grace decides.
    const struct {
        // Saved seconds plus 200 s of play must reach 300: 90 gives 290 and is refused, 150 gives
        // 350 and passes. A missing or negative value leaves the total at 200 or less.
        std::optional<int> saved;
        bool shown;
    } cases[] = {{std::nullopt, false}, {90, false}, {150, true}, {300, true}, {99999, true}, {-5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "none");
        TearDown();
        store.DeleteAll();
        // Calls the base SetUp, not this fixture's own, because that one would start play before
        // the saved seconds are in the store.
        AdManagerTest::SetUp();
        if (c.saved) store.SetInt(AdNetwork::ADPLAYSECONDS, *c.saved);
        SDKBundle::OnGameStarted("1");
        Seconds(200.0f);
        EXPECT_EQ(Request(), c.shown);
    }
}

// Apart from case the whole text must match: the trailing space in the last row is not trimmed.
TEST_F(AdManagerTest, ModeNamesParseInAnyCaseAndOtherWordsAreRefused) {
    const struct {
        const char* text;
        std::optional<AdMode> mode;
    } cases[] = {{"ready", AdMode::Ready}, {"NEVER", AdMode::Never}, {"Instant", AdMode::Instant},
                 {"", std::nullopt},       {"always", std::nullopt}, {"ready ", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(AdManager::ParseMode(c.text), c.mode) << '"' << c.text << '"';
    // What ModeName writes, ParseMode must read back as the same mode.
    for (AdMode m : {AdMode::Ready, AdMode::Never, AdMode::Instant})
        EXPECT_EQ(AdManager::ParseMode(AdManager::ModeName(m)), m);
}

}  // namespace
