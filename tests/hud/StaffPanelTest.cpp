/*
 * Checks the staff panel's three pages, from the lock on each row through hiring, upgrades and
 * rewarded ads to the panel's place on screen. A test writes saved values into the store, boots
 * the whole game so that they are read, then mostly calls the panel's handlers directly and
 * compares rows, gold and store. Store values therefore have to be set before Boot, and the panel
 * can be reached only after it. Rows are indexed from zero in code, while lock texts and store
 * keys count them from one. Several tests repeat a press within one frame, because the panel must
 * act on it once.
 */
#include "hud/StaffPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "garden/EmployFarmerControl.h"
#include "garden/GardenMgr.h"
#include "hud/PriceTag.h"
#include "market/MarketMgr.h"
#include "player/CurrencyMgr.h"
#include "sdkbundle/AdManager.h"
#include "sdkbundle/SDKBundle.h"
#include "support/EventRecorder.h"
#include "support/LogCapture.h"
#include "support/WholeGame.h"

namespace {

class StaffPanelTest : public WholeGame {
protected:
    // The ad mode and the event sink are static and outlive the test, so they are put back before
    // the game is torn down.
    void TearDown() override {
        AdManager::SetMode(AdMode::Ready);
        EventMgr::SetSink(&SDKBundle::SetEvent);  // the sink the game runs with, for the tests after
        WholeGame::TearDown();
    }
    // The handle is dereferenced unchecked, so Boot must have built the HUD first.
    StaffPanel& Staff() { return *Hud().staffPanel.Get(); }
    StaffPage& Farmers() { return Staff().por_farmer; }
    // Looks at the node's own flag and ignores its parents, so rows can be checked while the panel
    // itself is closed.
    static bool Shown(const engine::Handle<engine::Node>& n) { return n && n->ActiveSelf(); }
    static bool Shown(const engine::Handle<engine::Button>& b) { return b && b->GetNode()->ActiveSelf(); }
    // An empty handle yields a text that matches no expected label, so the comparison fails
    // instead of crashing.
    static std::string Text(const engine::Handle<engine::Text>& t) { return t ? t->text : "(missing)"; }
    /// Which rows of a page show their lock overlay, one character a row.
    static std::string Locks(const StaffPage& page) {
        // With two of five porter rows open the result is "..LLL".
        std::string out;
        for (const auto& l : page.Lock) out += Shown(l) ? 'L' : '.';
        return out;
    }
    size_t FarmersInTheGarden() {
        size_t n = 0;
        // With a start position of 0, rfind can match only at the beginning of the name, so names
        // that merely contain "farmer" are not counted.
        for (const auto& c : GardenMgr::Instance().GardenF->Children())
            if (c->Name().rfind("farmer", 0) == 0) ++n;
        return n;
    }
};

TEST_F(StaffPanelTest, ThePagesHoldFourFarmersFivePortersAndTwoSellersLockedUntilTheirSlotsOpen) {
    // Two porter slots are open in the save; the other two pages have no saved count and start
    // fully locked.
    store.SetInt("LOCKPORTERNUM0", 2);
    Boot();
    EXPECT_EQ(Locks(Staff().por_farmer), "LLLL");
    EXPECT_EQ(Locks(Staff().por_worker), "..LLL");
    EXPECT_EQ(Locks(Staff().por_seller), "LL");
    EXPECT_EQ(Text(Staff().por_worker.employ_num[1]), "300");
}

TEST_F(StaffPanelTest, LockedRowsSayWhatOpensThem) {
    store.SetInt("LOCKPORTERNUM0", 2);
    Boot();
    // Joins the rows into one string, each ended by a bar, so a single comparison covers the text
    // and order of the whole page.
    const auto says = [&](const StaffPage& page) {
        std::string out;
        for (size_t k = 0; k < page.rows.size(); ++k)
            out += (Shown(page.Lock[k]) ? Text(page.lockText[k]) : std::string("open")) + "|";
        return out;
    };
    EXPECT_EQ(says(Staff().por_farmer),
              "Opens with tree 1|Opens with tree 2|Opens with tree 3|Opens with tree 4|");
    EXPECT_EQ(says(Staff().por_worker), "open|open|Opens with line 3|Opens with line 4|Opens with line 5|");
    EXPECT_EQ(says(Staff().por_seller), "Opens with counter 1|Opens with counter 2|");
    // The cover is all a locked row shows: its name, price and buttons would read through it.
    const auto bare = [](const StaffPage& page) {
        // Uses the same letters as Locks so the two strings can be compared. A row is 'L' only
        // when both its title and its bar are hidden; a locked row that still shows one of them
        // gives '.' and fails, as does an open row that hides both.
        std::string out;
        for (size_t k = 0; k < page.rows.size(); ++k)
            out += (Shown(page.title[k]) || Shown(page.bar[k])) ? '.' : 'L';
        return out;
    };
    for (const StaffPage* page : {&Staff().por_farmer, &Staff().por_worker, &Staff().por_seller})
        EXPECT_EQ(bare(*page), Locks(*page));
}

// What a lock says is the rule the game keeps: the n-th tree opens the row that names it, and
// so does the n-th counter bought.
TEST_F(StaffPanelTest, EachLockedRowOpensWithWhatItNames) {
    store.SetInt("Gold0", 50);
    Boot();
    for (size_t tree = 1; tree <= 4; ++tree) {
        SCOPED_TRACE(tree);
        ASSERT_EQ(Text(Farmers().lockText[tree - 1]), "Opens with tree " + std::to_string(tree));
        ASSERT_TRUE(Shown(Farmers().Lock[tree - 1]));
        // The row is checked right after this call with no frame in between, so the page has to
        // update within it.
        GardenMgr::Instance().AddCocoa();
        EXPECT_FALSE(Shown(Farmers().Lock[tree - 1]));
        EXPECT_TRUE(Shown(Farmers().title[tree - 1]) && Shown(Farmers().bar[tree - 1]))
            << "the opened row reads";
        // One tree opens one row, so the next must still be locked. The guard keeps the index
        // inside the four rows when the last tree is added.
        if (tree < 4) {
            EXPECT_TRUE(Shown(Farmers().Lock[tree]));
        }
    }
    MarketMgr& market = MarketMgr::Instance();
    market.counterLv(0);  // the first counter offered, not yet bought
    const StaffPage& sellers = Staff().por_seller;
    EXPECT_EQ(Locks(sellers), "LL");
    for (size_t counter = 1; counter <= 2; ++counter) {
        SCOPED_TRACE(counter);
        ASSERT_EQ(Text(sellers.lockText[counter - 1]), "Opens with counter " + std::to_string(counter));
        market.counterLv(static_cast<int>(counter));  // what buying it sets
        EXPECT_FALSE(Shown(sellers.Lock[counter - 1]));
    }
}

TEST_F(StaffPanelTest, PriceButtonsGreyWhileTheGoldIsShortAndBrightenWhenItChanges) {
    store.SetInt("Gold0", 50);
    Boot();
    GardenMgr::Instance().AddCocoa();  // farmer row 1 opens
    const StaffSlot& farmer = *Farmers().controls[0];
    // Read from the slot instead of written out, so the steps below stay at the edge of the price
    // if it changes.
    const int price = farmer.Money();
    // A price of 1 would make the first step the same as the last, a balance of 0.
    ASSERT_GT(price, 1);
    const engine::Image* face = Farmers().employ[0]->GetNode()->GetComponent<engine::Image>();
    const engine::Text* label = Farmers().employ_num[0].Get();
    const struct {
        int gold;
        bool affordable;
    } steps[] = {{price - 1, false}, {price, true}, {price * 3, true}, {0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.gold);
        CurrencyMgr::Instance().Gold(step.gold);  // announced to the HUD like any change
        EXPECT_EQ(Farmers().employTag[0].Affordable(), step.affordable);
        EXPECT_EQ(face->color == PriceTag::ShortButtonColor, !step.affordable);
        EXPECT_EQ(label->color == PriceTag::ShortPriceColor, !step.affordable);
    }
    // Hired, the upgrade button follows its own price the same way.
    CurrencyMgr::Instance().Gold(price);
    // Hiring spends the whole balance, which leaves the upgrade unaffordable.
    Staff().OnEmploy(StaffKind::Farmer, 0);
    ASSERT_EQ(farmer.Lv(), 1);
    EXPECT_FALSE(Farmers().uplvTag[0].Affordable());
    // Money() is read again because the slot now has level 1 and quotes the price of its next
    // upgrade.
    CurrencyMgr::Instance().Gold(farmer.Money());
    EXPECT_TRUE(Farmers().uplvTag[0].Affordable());
}

TEST_F(StaffPanelTest, ATreeBoughtOpensTheNextFarmerRowAtOnce) {
    store.SetInt("Gold0", 50);
    Boot();
    ASSERT_EQ(Locks(Farmers()), "LLLL");
    // No frame is stepped before the locks are read: the row must open as part of the purchase.
    GardenMgr::Instance().AddCocoa();
    EXPECT_EQ(Locks(Farmers()), ".LLL");
    EXPECT_EQ(Hud().LockFarmerNum(), 1);
}

TEST_F(StaffPanelTest, HiringWithExactlyThePriceLeavesNoGoldAndShowsTheUpgradeAndTheAdButton) {
    // 200 is the first farmer's price. The two values below give the garden one tree, which opens
    // farmer row 1 and leaves row 2 locked.
    store.SetInt("Gold0", 200);
    store.SetInt("EMPLOYOBJ0", 1);
    store.SetInt("GARDENLV0", 1);
    Boot();
    // Created after Boot, so events sent during start-up stay out of the exact list compared at
    // the end.
    const EventRecorder analytics;
    Staff().OnEmploy(StaffKind::Farmer, 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    // In this key the last digit is the world and the one before it the row counted from one, so
    // "10" is the first farmer of world 0.
    EXPECT_EQ(store.GetInt("FARMEREMPLOYLV10", -1), 1);
    EXPECT_FALSE(Shown(Farmers().employ[0]));
    EXPECT_TRUE(Shown(Farmers().uplv[0]));
    EXPECT_EQ(Text(Farmers().uplv_lv[0]), "Lv 1");
    EXPECT_EQ(Text(Farmers().efficiency[0]), "Efficiency:\n125%");
    EXPECT_TRUE(Shown(Farmers().Ad[0]));
    EXPECT_EQ(FarmersInTheGarden(), 1u);
    EXPECT_EQ(analytics.Events(),
              (std::vector<std::string>{"UnlockFarmer0 No1FarmerGrade=1", "shop_unlock No1FarmerUnlock=1"}));
}

TEST_F(StaffPanelTest, PressesThatMustNotBuyBuyNothing) {
    // Far more than any price used here, so a refused press cannot be put down to a lack of gold.
    store.SetInt("Gold0", 100000);
    store.SetInt("EMPLOYOBJ0", 1);
    store.SetInt("GARDENLV0", 1);
    Boot();
    Staff().OnEmploy(StaffKind::Farmer, 1);   // row 2 is not open
    Staff().OnUpgrade(StaffKind::Farmer, 0);  // row 1 is not hired
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100000);
    EXPECT_EQ(FarmersInTheGarden(), 0u);

    Staff().OnEmploy(StaffKind::Farmer, 0);
    Staff().OnEmploy(StaffKind::Farmer, 0);  // the same press twice in one frame
    // One price of 200 for two presses: the second must be dropped although the first has only
    // just been taken.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100000 - 200);
    StepFrames(1);
    // A frame later the refusal has to come from the farmer being hired, not from a press still in
    // progress.
    Staff().OnEmploy(StaffKind::Farmer, 0);  // hired already
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100000 - 200);
    EXPECT_EQ(FarmersInTheGarden(), 1u);

    Staff().OnUpgrade(StaffKind::Farmer, 0);
    Staff().OnUpgrade(StaffKind::Farmer, 0);
    // Two presses in one frame raise the level from 1 to 2, not 3, and take one more 200, which
    // makes 400 in total.
    EXPECT_EQ(store.GetInt("FARMEREMPLOYLV10", -1), 2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100000 - 400);
}

TEST_F(StaffPanelTest, NotEnoughGoldShowsTheTipAndChangesNothing) {
    // One short of the price of 200.
    store.SetInt("Gold0", 199);
    store.SetInt("EMPLOYOBJ0", 1);
    store.SetInt("GARDENLV0", 1);
    Boot();
    Staff().OnEmploy(StaffKind::Farmer, 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 199);
    // The refused hire must not write a level at all, not even 0.
    EXPECT_FALSE(store.HasKey("FARMEREMPLOYLV10"));
    EXPECT_TRUE(Hud().tip[BattleWindow::TipNoGold]);
}

TEST_F(StaffPanelTest, TheLastLevelShowsOnlyTheMaxMarkerAndNoAdButton) {
    store.SetInt("Gold0", 1400);
    store.SetInt("EMPLOYOBJ0", 1);
    store.SetInt("GARDENLV0", 1);
    // Level 5 with a stored price of 1400, matched by the gold above, puts the farmer one paid
    // step below level 6, the last.
    store.SetInt("FARMEREMPLOYLV10", 5);
    store.SetInt("FARMEREMPLOYMONEY10", 1400);
    Boot();
    Staff().OnUpgrade(StaffKind::Farmer, 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_TRUE(Shown(Farmers().Max[0]));
    EXPECT_FALSE(Shown(Farmers().uplv[0]));
    EXPECT_FALSE(Shown(Farmers().Ad[0]));
    Staff().OnAd(StaffKind::Farmer, 0);
    StepFrames(3);
    EXPECT_EQ(store.GetInt("FARMEREMPLOYLV10", -1), 6);
}

TEST_F(StaffPanelTest, ARewardedAdGivesOneLevelForFree) {
    store.SetInt("Gold0", 50);
    store.SetInt("LOCKSELLERNUM0", 1);
    // The seller is already hired at level 1, so the reward raises it to 2; counting both presses
    // would give 3.
    store.SetInt("SELLEREMPLOYLV10", 1);
    Boot();
    AdManager::SetMode(AdMode::Instant);
    Staff().OnAd(StaffKind::Seller, 0);
    Staff().OnAd(StaffKind::Seller, 0);  // pending: ignored
    StepFrames(3);
    EXPECT_EQ(store.GetInt("SELLEREMPLOYLV10", -1), 2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50);
}

TEST_F(StaffPanelTest, AnAdCompletingAfterAWorldSwitchChangesNothingInTheNewWorld) {
    // Both worlds get one open farmer row hired at level 1, so a reward landing in either would
    // show up as a 2.
    store.SetInt("ISNEXTWORLD", 1);
    store.SetInt("EMPLOYOBJ0", 1);
    store.SetInt("GARDENLV0", 1);
    store.SetInt("FARMEREMPLOYLV10", 1);
    store.SetInt("EMPLOYOBJ1", 1);
    store.SetInt("GARDENLV1", 1);
    store.SetInt("FARMEREMPLOYLV11", 1);
    Boot();
    AdManager::SetMode(AdMode::Ready);
    // Long enough for the reward to be still outstanding while the world is replaced below.
    AdManager::SetRewardSeconds(2.0f);
    Staff().OnAd(StaffKind::Farmer, 0);
    // The switch's teardown and build run while the ad is still on screen.
    LevelMgr& levels = LevelMgr::Instance();
    // The old world is taken down before the level changes, and the new one is built after it.
    levels.RecycleWorld();
    levels.level(1);
    levels.SetWorld();
    StepFrames(60 * 4);
    // Proves that the ad did complete, so the unchanged levels below mean the reward was discarded
    // and not merely late.
    ASSERT_EQ(AdManager::RewardsGranted(), 1);
    EXPECT_EQ(store.GetInt("FARMEREMPLOYLV10", -1), 1);
    EXPECT_EQ(store.GetInt("FARMEREMPLOYLV11", -1), 1);
}

TEST_F(StaffPanelTest, AfterAWorldSwitchTheRowsShowTheNewWorldsWorkers) {
    store.SetInt("ISNEXTWORLD", 1);
    // The two worlds hold different levels, so a row still tied to the old world would show 3
    // instead of 1.
    store.SetInt("FARMEREMPLOYLV10", 3);
    store.SetInt("FARMEREMPLOYLV11", 1);
    Boot();
    EXPECT_EQ(Farmers().controls[0]->Lv(), 3);
    LevelMgr::Instance().NextLeveL();
    FinishSwitch();
    EXPECT_EQ(Farmers().controls[0]->Lv(), 1);
    EXPECT_EQ(Farmers().controls[0]->World(), 1);
    EXPECT_EQ(Text(Farmers().uplv_lv[0]), "Lv 1");
}

TEST_F(StaffPanelTest, TheRowButtonHighlightsItsRowAlone) {
    Boot();
    // Selecting row 4 first checks that the next selection also clears the earlier highlight;
    // index 1 then lights the second of five.
    Staff().OnSelect(StaffKind::Porter, 3);
    Staff().OnSelect(StaffKind::Porter, 1);
    std::string lit;
    for (const auto& h : Staff().por_worker.select2) lit += Shown(h) ? '*' : '.';
    EXPECT_EQ(lit, ".*...");
}

TEST_F(StaffPanelTest, TheOpenPanelLeavesTheMapButtonTheTipAndTheBoostOffersUncovered) {
    Boot();
    ASSERT_TRUE(Tap("WorkerBtn"));
    ASSERT_TRUE(Hud().IsStaffPanelShown());
    // Raised directly, without a failed purchase, so that the tip is on screen to be measured
    // beside the open panel.
    Hud().TipAc(BattleWindow::TipNoGold);
    ASSERT_TRUE(Hud().tip[BattleWindow::TipNoGold]);
    const auto panel = engine::UiSystem::ScreenRectOf(*HudNode("employUI"), Screen);
    ASSERT_TRUE(panel);
    // Two rectangles are apart when one ends at or before the start of the other on either axis,
    // so touching edges are allowed. A node that is missing or has no screen rectangle fails
    // instead of passing unnoticed, and a failure prints both rectangles as x, y, width and
    // height.
    const auto apart = [&](const engine::Node* node) {
        const auto r = node ? engine::UiSystem::ScreenRectOf(*node, Screen) : std::nullopt;
        if (!r) return testing::AssertionFailure() << "not on screen";
        if (r->x >= panel->x + panel->w || panel->x >= r->x + r->w || r->y >= panel->y + panel->h ||
            panel->y >= r->y + r->h)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "[" << r->x << ", " << r->y << ", " << r->w << ", " << r->h << "] meets the panel's ["
               << panel->x << ", " << panel->y << ", " << panel->w << ", " << panel->h << "]";
    };
    for (const char* path : {"SourceRoot", "SettingBtn", "WorkerBtn", "IncomeBtn", "MapBtn",
                             "SpeedBtn/option0", "SpeedBtn/Time0"})
        EXPECT_TRUE(apart(HudNode(path))) << path;
    EXPECT_TRUE(apart(Hud().tip[BattleWindow::TipNoGold].Get())) << "the tip";
    // Lower down the boost column lies wholly under the panel: nothing of it peeks out beside.
    const auto column = engine::UiSystem::ScreenRectOf(*HudNode("SpeedBtn"), Screen);
    ASSERT_TRUE(column);
    // Compares right edges: a column reaching past the panel's would show as a strip beside it.
    EXPECT_LE(column->x + column->w, panel->x + panel->w);
    // The panel stays on screen with its last porter row.
    EXPECT_LE(panel->y + panel->h, Screen.y);
}

}  // namespace
