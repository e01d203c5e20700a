/*
 * Drives the player's upgrade page through real taps and checks its labels, buttons and prices
 * against the gold and the levels held by the managers. A test may first choose a world or set
 * levels, then opens the page, sets the gold and presses buttons; each press takes two frames.
 * Levels are stored from zero but shown from one, so level 3 reads "LEVEL 4". The ad mode and the
 * analytics folder are global settings, which the fixture resets after each test.
 */
#include "hud/PlayerUpgradePanel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/ui/Image.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"
#include "hud/PriceTag.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"
#include "sdkbundle/AdManager.h"
#include "sdkbundle/SDKBundle.h"
#include "support/TempFolder.h"
#include "tests/hud/HudFixture.h"

namespace {

/// The player set up in a world as start-up does, then the HUD open with its staff panel on the
/// player page.
class PlayerUpgradePanelTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        ObjectPool::Instance().Init();
    }
    /// Loads the player's upgrades of world `world` from the store.
    void StartPlayer(int world = 0) {
        // The world is chosen before Init, so that the upgrades and prices that follow belong to
        // it.
        LevelMgr::Instance().level(world);
        PlayerMgr::Instance().Init();
    }
    // Both settings are static and would carry over into the next test. The data folder may also
    // point at a temporary folder that went out of scope with the test body.
    void TearDown() override {
        AdManager::SetMode(AdMode::Ready);
        SDKBundle::SetDataFolder({});
        HudFixture::TearDown();
    }
    // Starts the player in world 0 only when no player exists yet, so a test that needs another
    // world or preset levels must call StartPlayer first. The throw stops a test whose page is
    // missing, since the EXPECT alone would let it run on into an empty handle.
    PlayerUpgradePanel& OpenPage() {
        if (!PlayerMgr::Instance().Player) StartPlayer();
        BattleWindow& hud = OpenHud();
        Tap(CentreOf(hud.WorkerBtn->GetNode()));
        EXPECT_NE(hud.playerPanel.Get(), nullptr);
        if (!hud.playerPanel) throw std::runtime_error("no player page");
        return *hud.playerPanel;
    }
    void Press(const engine::Handle<engine::Button>& b) { Tap(CentreOf(b->GetNode())); }
    // An empty handle counts as hidden, and so does a button whose own node is active under an
    // inactive parent.
    static bool Shown(const engine::Handle<engine::Button>& b) {
        return b && b->GetNode()->ActiveInHierarchy();
    }
    static bool Shown(const engine::Handle<engine::Node>& n) { return n && n->ActiveInHierarchy(); }
};

TEST_F(PlayerUpgradePanelTest, ANewPlayerSeesLevelOneCapacityFiveAndSpeedAHundredPercent) {
    PlayerUpgradePanel& page = OpenPage();
    EXPECT_EQ(page.PlayerPowerLvTxt->text, "LEVEL 1");
    EXPECT_EQ(page.PlayerPowerEm->text, "Capacity:\n5");
    EXPECT_EQ(page.PlayerPowerMoneyTxt->text, "100");
    EXPECT_EQ(page.PlayerSpeedLvTxt->text, "LEVEL 1");
    EXPECT_EQ(page.PlayerSpeedEm->text, "Speed:\n100%");
    EXPECT_EQ(page.PlayerSpeedMoneyTxt->text, "100");
    EXPECT_TRUE(Shown(page.PlayerPower));
    EXPECT_TRUE(Shown(page.PlayerSpeed));
    EXPECT_FALSE(Shown(page.PlayerPowerAD));
    EXPECT_FALSE(Shown(page.PlayerSpeedAD));
    EXPECT_FALSE(Shown(page.PlayerPowerMax));
    EXPECT_FALSE(Shown(page.PlayerSpeedMax));
}

TEST_F(PlayerUpgradePanelTest, PaidUpgradesTakeTheShownPriceAndShowTheNextOne) {
    PlayerUpgradePanel& page = OpenPage();
    CurrencyMgr::Instance().Gold(5000);
    Press(page.PlayerPower);
    Press(page.PlayerPower);
    Press(page.PlayerPower);
    // The first three capacity levels cost 100, 500 and 538, together 1138. Each adds one to the
    // capacity, so 5 becomes 8.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 5000 - 100 - 500 - 538);
    EXPECT_EQ(PlayerMgr::Instance().PowerLv(), 3);
    EXPECT_EQ(page.PlayerPowerLvTxt->text, "LEVEL 4");
    EXPECT_EQ(page.PlayerPowerEm->text, "Capacity:\n8");
    EXPECT_EQ(page.PlayerPowerMoneyTxt->text, "583");

    Press(page.PlayerSpeed);
    // The second purchase starts from the 3862 left over: speed keeps its own level and price, so
    // its first step still costs 100.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 5000 - 1138 - 100);
    EXPECT_EQ(page.PlayerSpeedEm->text, "Speed:\n110%");
    EXPECT_EQ(page.PlayerSpeedMoneyTxt->text, "1000");
    EXPECT_FLOAT_EQ(PlayerMgr::Instance().speed, 0.16f);
}

TEST_F(PlayerUpgradePanelTest, InWorldOneEveryPriceIsDoubled) {
    // Must come before OpenPage, which would otherwise start the player in world 0.
    StartPlayer(1);
    PlayerUpgradePanel& page = OpenPage();
    EXPECT_EQ(page.PlayerPowerMoneyTxt->text, "200");
    EXPECT_EQ(page.PlayerSpeedMoneyTxt->text, "200");
    CurrencyMgr::Instance().Gold(2000);
    Press(page.PlayerPower);
    Press(page.PlayerSpeed);
    // Two first levels at 200 each leave 1600 of 2000. The next prices, 1000 and 2000, are twice
    // the 500 and 1000 of world 0.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1600);
    EXPECT_EQ(page.PlayerPowerMoneyTxt->text, "1000");
    EXPECT_EQ(page.PlayerSpeedMoneyTxt->text, "2000");
}

TEST_F(PlayerUpgradePanelTest, OneGoldShortShowsTheTipAndChangesNothing) {
    PlayerUpgradePanel& page = OpenPage();
    BattleWindow& hud = *BattleWindow::Instance();
    // One below the first price of 100, the nearest balance that must be refused.
    CurrencyMgr::Instance().Gold(99);
    Press(page.PlayerPower);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 99);
    EXPECT_EQ(PlayerMgr::Instance().PowerLv(), 0);
    EXPECT_NE(hud.tip[BattleWindow::TipNoGold].Get(), nullptr);
    EXPECT_FALSE(Shown(page.PlayerPowerAD));
}

TEST_F(PlayerUpgradePanelTest, AnUpgradeTheGoldDoesNotCoverIsGreyAndBrightensOnceItDoes) {
    PlayerUpgradePanel& page = OpenPage();
    // Reads the button face and the price text together; "mixed" makes the comparison fail when
    // just one of the two was repainted.
    const auto looks = [&](const engine::Handle<engine::Button>& button,
                           const engine::Handle<engine::Text>& price) {
        const glm::vec4 face = button->GetNode()->GetComponent<engine::Image>()->color;
        if (face == PriceTag::ShortButtonColor && price->color == PriceTag::ShortPriceColor) return "short";
        if (face != PriceTag::ShortButtonColor && price->color != PriceTag::ShortPriceColor) return "bright";
        return "mixed";
    };
    // Capacity costs 100 and speed 100 at level 0; every change of the gold repaints both.
    const struct {
        int gold;
        // 99 and 100 sit on either side of the price, so an exact balance must count as enough.
        // The closing 0 checks that a bright button turns grey again.
        const char* look;
    } steps[] = {{99, "short"}, {100, "bright"}, {5000, "bright"}, {0, "short"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.gold);
        // No frame is stepped before the looks are read, so the repaint has to happen inside this
        // call.
        CurrencyMgr::Instance().Gold(step.gold);
        EXPECT_STREQ(looks(page.PlayerPower, page.PlayerPowerMoneyTxt), step.look);
        EXPECT_STREQ(looks(page.PlayerSpeed, page.PlayerSpeedMoneyTxt), step.look);
    }
    // A short button still answers a press, with the not-enough-gold tip.
    Press(page.PlayerPower);
    EXPECT_NE(BattleWindow::Instance()->tip[BattleWindow::TipNoGold].Get(), nullptr);
}

TEST_F(PlayerUpgradePanelTest, PayingTheWholeBalanceOffersTheAdUntilTheNextRefresh) {
    PlayerUpgradePanel& page = OpenPage();
    BattleWindow& hud = *BattleWindow::Instance();
    // Exactly the price of one level, so the purchase succeeds and leaves 0, the balance at which
    // the ad is offered.
    CurrencyMgr::Instance().Gold(100);
    Press(page.PlayerSpeed);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_TRUE(Shown(page.PlayerSpeedAD));
    EXPECT_TRUE(Shown(page.PlayerSpeed));  // the paid button stays beside it
    EXPECT_FALSE(Shown(page.PlayerPowerAD));
    // Closing and opening the panel refreshes the bars: the offer is gone.
    Tap(CentreOf(hud.WorkerBtn->GetNode()));
    Tap(CentreOf(hud.WorkerBtn->GetNode()));
    EXPECT_FALSE(Shown(page.PlayerSpeedAD));
}

TEST_F(PlayerUpgradePanelTest, AWatchedAdGrantsTheNextLevelFreeAndAnAdNeverReadyDoesNothing) {
    PlayerUpgradePanel& page = OpenPage();
    CurrencyMgr::Instance().Gold(100);
    Press(page.PlayerPower);
    ASSERT_TRUE(Shown(page.PlayerPowerAD));

    // With no ad to show, the press must neither raise the level nor use up the offer, which the
    // next press still needs.
    AdManager::SetMode(AdMode::Never);
    Press(page.PlayerPowerAD);
    StepFrames(3);
    EXPECT_EQ(PlayerMgr::Instance().PowerLv(), 1);
    EXPECT_TRUE(Shown(page.PlayerPowerAD));

    AdManager::SetMode(AdMode::Instant);
    Press(page.PlayerPowerAD);
    StepFrames(3);
    // The level rises from 1 to 2 with the balance still at 0, so the reward is not charged.
    EXPECT_EQ(PlayerMgr::Instance().PowerLv(), 2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_FALSE(Shown(page.PlayerPowerAD));
    EXPECT_EQ(page.PlayerPowerLvTxt->text, "LEVEL 3");
}

TEST_F(PlayerUpgradePanelTest, TopLevelsShowOnlyTheMaxMarker) {
    // The levels can be set only once the player is loaded. They are set before the page opens, so
    // its first painting already has to show the top state.
    StartPlayer();
    PlayerMgr::Instance().PowerLv(PlayerMgr::PowerLvMax);
    PlayerMgr::Instance().SpeedLv(PlayerMgr::SpeedLvMax);
    PlayerUpgradePanel& page = OpenPage();
    EXPECT_FALSE(Shown(page.PlayerPower));
    EXPECT_FALSE(Shown(page.PlayerPowerAD));
    EXPECT_TRUE(Shown(page.PlayerPowerMax));
    EXPECT_EQ(page.PlayerPowerEm->text, "Capacity:\n20");
    EXPECT_FALSE(Shown(page.PlayerSpeed));
    EXPECT_TRUE(Shown(page.PlayerSpeedMax));
    // Shown level 7 is stored level 6: 100% plus six steps of 10% gives 160%.
    EXPECT_EQ(page.PlayerSpeedEm->text, "Speed:\n160%");
    EXPECT_EQ(page.PlayerSpeedLvTxt->text, "LEVEL 7");

    // An ad granted at the top changes nothing (the level setter refuses it).
    AdManager::SetMode(AdMode::Instant);
    // The handler is called directly because the ad button is not on screen at the top level and
    // could not be tapped.
    page.OnSpeedADClick();
    StepFrames(3);
    EXPECT_EQ(PlayerMgr::Instance().SpeedLv(), PlayerMgr::SpeedLvMax);
    EXPECT_TRUE(Shown(page.PlayerSpeedMax));
}

TEST_F(PlayerUpgradePanelTest, APaidUpgradeIsReportedWithTheWorldAndTheNewLevel) {
    testing_support::TempFolder folder;
    // Set ahead of the purchase, so that its event lands in this test's own folder.
    SDKBundle::SetDataFolder(folder.Path());
    StartPlayer(1);
    // Starting from level 2, the press below reaches 3, the number expected in the event. The 1
    // that ends the event's name is the world.
    PlayerMgr::Instance().PowerLv(2);
    PlayerUpgradePanel& page = OpenPage();
    CurrencyMgr::Instance().Gold(10000);
    Press(page.PlayerPower);
    std::ifstream log(SDKBundle::AnalyticsFile());
    // The last matching event decides, and its properties must equal the expected object exactly,
    // with no extra fields.
    bool reported = false;
    for (std::string line; std::getline(log, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.value("event", "") == "UpGradePower1")
            reported = event["props"] == nlohmann::json{{"PlayerPower", 3}};
    }
    EXPECT_TRUE(reported);
}

}  // namespace
