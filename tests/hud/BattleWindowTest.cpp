/*
 * Tests the in-game HUD through its message inputs, simulated taps and stepped frames. Carry and
 * gold messages set numbered counters, whose row depends on the current world. Pointer events on
 * the joystick area are passed on as control messages, and buttons open the staff panel and the
 * log viewer. Tips, the fading cover and saved slot counts are checked as well. Most tests open
 * the window first and then act, but saved values and the debug switch are set before opening.
 */
#include "hud/BattleWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/LevelMgr.h"
#include "framework/Send.h"
#include "hud/LogViewer.h"
#include "hud/ShadyCover.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"
#include "sdkbundle/SDKBundle.h"
#include "support/LogCapture.h"
#include "tests/hud/HudFixture.h"

namespace {

using BattleWindowTest = HudFixture;

/// Which counters of the shown row are visible, by counter index.
std::vector<bool> Shown(const std::vector<engine::Handle<engine::Node>>& row) {
    std::vector<bool> out;
    // A null handle counts as hidden, so the result keeps one entry per counter and the indices
    // stay aligned.
    for (const auto& c : row) out.push_back(c && c->ActiveSelf());
    return out;
}

void SendCocoa(int cocoa) {
    Send::SendMsg<SendType::ChocoaCarryChange>({.cocoa = cocoa});
}
// Each list entry is the kind of one carried piece, and a zero is an empty place that counts for
// nothing.
void SendKinds(std::vector<int> kinds) {
    Send::SendMsg<SendType::ChocolateNumChange>({.kinds = std::move(kinds)});
}
void SendGold(int change, int balance) {
    Send::SendMsg<SendType::GoldChange>({.change = change, .balance = balance});
}

std::string Label(const BattleWindow& hud, size_t i) {
    // A label that is not there gives a text no counter can show, so the comparison fails with a
    // readable message instead of a crash. An index past the end throws from at().
    return hud.SourceTxt.at(i) ? hud.SourceTxt[i]->text : "<no label>";
}

TEST_F(BattleWindowTest, OpensWithSevenCountersAndOnlyTheGoldCounterShownAtZero) {
    BattleWindow& hud = OpenHud();
    ASSERT_EQ(hud.SourceObj.size(), 7u);
    ASSERT_EQ(hud.SourceTxt.size(), 7u);
    // The gold counter is the exception to hiding at zero; the other six start hidden.
    EXPECT_EQ(Shown(hud.SourceObj), (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_EQ(Label(hud, 0), "0");
    EXPECT_TRUE(hud.SourceRoot->ActiveSelf());
    EXPECT_FALSE(hud.SourceRoot1->ActiveSelf());
}

TEST_F(BattleWindowTest, CounterMessagesSetTheCountersAndHideThoseAtZero) {
    BattleWindow& hud = OpenHud();
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<int> num;  // SourceNum[1..6] afterwards
        std::vector<bool> shown;
    };
    // The cases share one HUD and run in order, so the single cocoa of the first stays in counter
    // 1 until the last case clears it. Kind k belongs to counter k + 1, and each new list of kinds
    // replaces the one before.
    const std::vector<Case> cases = {
        {"one cocoa",
         [] { SendCocoa(1); },
         {1, 0, 0, 0, 0, 0},
         {true, true, false, false, false, false, false}},
        {"kinds 3 and 1",
         [] {
             SendKinds({3, 1, 0, 0, 0});
         },
         {1, 1, 0, 1, 0, 0},
         {true, true, true, false, true, false, false}},
        {"a repeated kind",
         [] {
             // Two pieces of kind 5 give counter 6 the value 2, and one of kind 2 gives counter 3
             // the value 1. The counts for kinds 3 and 1 from the case before drop to zero.
             SendKinds({5, 5, 2});
         },
         {1, 0, 1, 0, 0, 2},
         {true, true, false, true, false, false, true}},
        {"only zeros",
         [] {
             SendKinds({0, 0, 0, 0, 0});
         },
         {1, 0, 0, 0, 0, 0},
         {true, true, false, false, false, false, false}},
        {"cocoa back to zero",
         [] { SendCocoa(0); },
         {0, 0, 0, 0, 0, 0},
         {true, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        EXPECT_EQ(std::vector<int>(hud.SourceNum.begin() + 1, hud.SourceNum.end()), c.num);
        EXPECT_EQ(Shown(hud.SourceObj), c.shown);
    }
    SendKinds({4, 4, 4});
    // Three pieces of kind 4 are shown as one number on counter 5.
    EXPECT_EQ(Label(hud, 5), "3");
}

TEST_F(BattleWindowTest, TheGoldLabelShowsTheBalanceTheGoldMessageAnnounces) {
    BattleWindow& hud = OpenHud();
    CurrencyMgr::Instance().Gold(1250);
    SendGold(1250, 1250);
    EXPECT_EQ(hud.SourceNum[0], 1250);
    EXPECT_EQ(Label(hud, 0), "1250");
    CurrencyMgr::Instance().Gold(0);
    SendGold(-1250, 0);
    EXPECT_EQ(Label(hud, 0), "0");
    // Unlike the carried counters, gold stays visible when its balance falls back to zero.
    EXPECT_TRUE(hud.SourceObj[0]->ActiveSelf());
}

TEST_F(BattleWindowTest, ShownCountersStandSideBySideWithoutGaps) {
    BattleWindow& hud = OpenHud();
    // Sent with the higher kind first, yet kind 2 must stand to the left: the places follow the
    // counter order, not the message order.
    SendKinds({4, 2});
    const float kind2 = CentreOf(hud.SourceObj[3].Get()).x;
    const float kind4 = CentreOf(hud.SourceObj[5].Get()).x;
    EXPECT_LT(kind2, kind4);
    // A counter shown before them takes the first place and moves them along.
    SendCocoa(2);
    // The cocoa counter lands exactly where kind 2 stood, which shows that hidden counters take up
    // no room in the row.
    EXPECT_FLOAT_EQ(CentreOf(hud.SourceObj[1].Get()).x, kind2);
    EXPECT_GT(CentreOf(hud.SourceObj[3].Get()).x, kind2);
    EXPECT_GT(CentreOf(hud.SourceObj[5].Get()).x, kind4);
}

TEST_F(BattleWindowTest, ChocolateKindsWithoutACounterAreLoggedAndChangeNothingElse) {
    BattleWindow& hud = OpenHud();
    // The valid kind 2 in the same list must still be counted, in counter 3; a bad entry is
    // skipped without dropping the message.
    SendKinds({2, 9, -1});
    EXPECT_EQ(std::vector<int>(hud.SourceNum.begin() + 1, hud.SourceNum.end()),
              (std::vector<int>{0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(Logged("ChocolateNumChange names chocolate kind 9"));
    EXPECT_TRUE(Logged("ChocolateNumChange names chocolate kind -1"));
}

TEST_F(BattleWindowTest, WorldOneShowsItsOwnRowAndAWorldSwitchClearsTheCarriedCounters) {
    BattleWindow& hud = OpenHud();
    SendCocoa(4);
    SendKinds({1});
    LevelMgr::Instance().level(1);
    CurrencyMgr::Instance().Gold(2000);
    // Switches to the row of world 1 and clears the carried counters, while gold is read again and
    // shows the 2000 set above.
    hud.ReInit();
    EXPECT_FALSE(hud.SourceRoot->ActiveSelf());
    EXPECT_TRUE(hud.SourceRoot1->ActiveSelf());
    EXPECT_EQ(std::vector<int>(hud.SourceNum.begin() + 1, hud.SourceNum.end()), std::vector<int>(6, 0));
    EXPECT_EQ(Shown(hud.SourceObj1), (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_EQ(hud.SourceTxt1[0]->text, "2000");
    // Any other world number leaves the rows as they are.
    LevelMgr::Instance().level(5);
    // There is no row for world 5, so the row of world 1 must stay visible instead of both being
    // hidden.
    hud.ResetUI();
    EXPECT_TRUE(hud.SourceRoot1->ActiveSelf());
}

TEST_F(BattleWindowTest, OpeningHandsTheJoystickAndTheHudSizeToThePlayer) {
    BattleWindow& hud = OpenHud();
    PlayerMgr& player = PlayerMgr::Instance();
    ASSERT_NE(player.MouseControl.Get(), nullptr);
    EXPECT_EQ(player.MouseControl.Get(), hud.MouseControl.Get());
    // The joystick is handed over switched off.
    EXPECT_FALSE(player.MouseControl->ActiveSelf());
    // The two parts are nested, not side by side: Out is the first child of In.
    EXPECT_EQ(player.In.Get(), hud.MouseControl->Child(0));
    EXPECT_EQ(player.Out.Get(), hud.MouseControl->Child(0)->Child(0));
    // 540x960 shows the whole 1080x1920 reference.
    EXPECT_FLOAT_EQ(player.initwidth, 1080.0f);
    EXPECT_FLOAT_EQ(player.initheight, 1920.0f);
}

TEST_F(BattleWindowTest, APressOnTheJoystickAreaSendsExactlyOneCtrlDownWithThePointer) {
    OpenHud();
    RecordJoystick();
    Push(engine::PointerPhase::Down, {200.0f, 800.0f});
    StepFrames(1);
    // A reference to the recorder's own list, so the last check of the test also sees presses that
    // arrive during the move and the release.
    const auto& downs = joystick->downs.messages;
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].position, glm::vec2(200.0f, 800.0f));  // as the touch area reports it, y down

    // The move is stepped in a frame of its own before the release, so that exactly one drag can
    // be expected.
    Push(engine::PointerPhase::Move, {230.0f, 760.0f});
    StepFrames(1);
    Push(engine::PointerPhase::Up, {230.0f, 760.0f});
    StepFrames(1);
    ASSERT_EQ(joystick->drags.messages.size(), 1u);
    EXPECT_EQ(joystick->drags.messages[0].position, glm::vec2(230.0f, 760.0f));
    EXPECT_EQ(joystick->ups.messages.size(), 1u);
    EXPECT_EQ(downs.size(), 1u);
}

TEST_F(BattleWindowTest, PressesAboveTheJoystickAreaAndAfterClosingSendNothing) {
    BattleWindow& hud = OpenHud();
    RecordJoystick();
    Tap({270.0f, 250.0f});  // the upper part of the screen belongs to the world and the counters
    EXPECT_TRUE(joystick->downs.messages.empty());
    // Closing must remove the touch listeners. A hidden window would get no taps in any case, so
    // it is made active again below to test the listeners alone.
    WindowMgr::Instance().CloseWindow("BattleWindow");
    hud.GetNode()->SetActive(true);  // still on screen: only the listeners are gone
    Tap({200.0f, 800.0f});
    EXPECT_TRUE(joystick->downs.messages.empty());
}

TEST_F(BattleWindowTest, TheStaffButtonOpensOnTheFirstPageAndClosesAgain) {
    BattleWindow& hud = OpenHud();
    ASSERT_EQ(hud.btnPage.size(), 4u);
    ASSERT_EQ(hud.ListPage.size(), 4u);
    EXPECT_EQ(hud.ListPage[0]->Name(), "List_player");
    EXPECT_FALSE(hud.IsStaffPanelShown());
    // A page counts as shown only when its list and its selected mark are visible and its
    // unselected mark is hidden.
    const auto pageShown = [&](size_t i) {
        return hud.ListPage[i]->ActiveSelf() && hud.Select[i]->ActiveSelf() && !hud.UnSelect[i]->ActiveSelf();
    };
    // Compares every page, so it holds only if the given page is fully shown and no other one is.
    const auto onlyPage = [&](size_t shown) {
        for (size_t i = 0; i < hud.ListPage.size(); ++i)
            if (pageShown(i) != (i == shown)) return false;
        return true;
    };
    const glm::vec2 staff = CentreOf(hud.WorkerBtn->GetNode());
    Tap(staff);
    EXPECT_TRUE(hud.IsStaffPanelShown());
    EXPECT_TRUE(onlyPage(0));
    // The same button closes the panel, so its position is worked out once and used again.
    Tap(staff);
    EXPECT_FALSE(hud.IsStaffPanelShown());

    // Visit the porter page, close, open again: page 0.
    Tap(staff);
    Tap(CentreOf(hud.btnPage[2]->GetNode()));
    EXPECT_TRUE(onlyPage(2));
    Tap(CentreOf(hud.WorkerStatusClose->GetNode()));
    EXPECT_FALSE(hud.IsStaffPanelShown());
    // Page 2 was open when the panel closed, so a panel that remembered its page would fail here.
    Tap(staff);
    EXPECT_TRUE(onlyPage(0));
}

TEST_F(BattleWindowTest, TwoQuickTipsShowOneMarkerAndTheNextOnlyAfterItReturned) {
    BattleWindow& hud = OpenHud();
    // Counts only active children with exactly this name, so a marker that has gone back to the
    // pool is not included.
    const auto markers = [&](const std::string& name) {
        int n = 0;
        for (const auto& c : hud.GetNode()->Children())
            if (c->Name() == name && c->ActiveSelf()) ++n;
        return n;
    };
    hud.TipAc(BattleWindow::TipNoGold);
    StepFrames(6);
    // Asked for while the first marker is still up: the occupied slot must swallow this call.
    hud.TipAc(BattleWindow::TipNoGold);
    EXPECT_EQ(markers("TipBG(Clone)"), 1);
    // Kept to compare with the marker shown later; the pointer stays useful because the node is
    // pooled, not destroyed.
    engine::Node* first = hud.tip[0].Get();
    ASSERT_NE(first, nullptr);

    StepFrames(100, 0.02f);  // past the marker's 1.5 s
    EXPECT_EQ(markers("TipBG(Clone)"), 0);
    // The slot is empty again, and that is what allows the next tip of this kind.
    EXPECT_EQ(hud.tip[0].Get(), nullptr);

    hud.TipAc(BattleWindow::TipNoGold);
    EXPECT_EQ(markers("TipBG(Clone)"), 1);
    EXPECT_EQ(hud.tip[0].Get(), first);  // the pooled marker again
    // The other kind has its own slot.
    hud.TipAc(BattleWindow::TipNoShelf);
    EXPECT_EQ(markers("TipBG_Shelf(Clone)"), 1);
    // An unknown kind is only logged, since there is no slot for it.
    hud.TipAc(7);
    EXPECT_TRUE(Logged("no tip of kind 7"));
}

TEST_F(BattleWindowTest, TheCoverFadesInOnUnscaledTimeAndHidesAfterFadingOut) {
    BattleWindow& hud = OpenHud();
    ShadyCover* cover = hud.AniNewWorld.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->GetNode()->ActiveSelf());
    // With scaled time stopped, a fade that used it would never move.
    scene->Time().timeScale = 0.0f;
    hud.ShadyStart();
    EXPECT_TRUE(hud.btnShady->GetNode()->ActiveSelf());
    EXPECT_TRUE(cover->GetBool("Shady"));
    // 30 steps of 0.02 s make 0.6 s, enough for the fade-in to reach full alpha.
    StepFrames(30, 0.02f);
    EXPECT_FLOAT_EQ(cover->Alpha(), 1.0f);
    hud.ShadyEnd();
    // The button goes as soon as the fade-out starts, while the cover itself is still visible.
    EXPECT_FALSE(hud.btnShady->GetNode()->ActiveSelf());
    // 0.1 s into the fade-out the cover is thinner but still active. The 30 frames below take it
    // to 0.7 s, when it must have switched itself off.
    StepFrames(5, 0.02f);
    EXPECT_TRUE(cover->GetNode()->ActiveSelf());
    EXPECT_LT(cover->Alpha(), 1.0f);
    StepFrames(30, 0.02f);
    EXPECT_FALSE(cover->GetNode()->ActiveSelf());
}

TEST_F(BattleWindowTest, ThePlayerSeesNoDebugButton) {
    BattleWindow& hud = OpenHud();
    ASSERT_NE(hud.button.Get(), nullptr);
    // Checked in the hierarchy, because a hidden parent hides the button just as well.
    EXPECT_FALSE(hud.button->GetNode()->ActiveInHierarchy());
    // Where it would be, a tap opens nothing.
    Tap({30.0f, 25.0f});
    EXPECT_EQ(scene->Find(LogViewer::NodeName), nullptr);
}

TEST_F(BattleWindowTest, TheDebugButtonShowsTheLatestLogLinesUntilClosed) {
    // The switch is static and is set before the window opens, so it needs no HUD instance.
    BattleWindow::ShowDebugButton(true);  // --debug
    BattleWindow& hud = OpenHud();
    ASSERT_TRUE(hud.button->GetNode()->ActiveInHierarchy());
    // Both lines are logged before the viewer exists, so it must show what was logged earlier and
    // not just new entries.
    engine::Log::Warning("the oven is getting warm");
    engine::Log::Error("the oven is on fire");
    Tap(CentreOf(hud.button->GetNode()));
    engine::Node* node = scene->Find(LogViewer::NodeName);
    ASSERT_NE(node, nullptr);
    LogViewer* viewer = node->GetComponent<LogViewer>();
    ASSERT_TRUE(viewer->IsShown());
    std::vector<const engine::Text*> lines;
    for (const auto& c : viewer->lines->Children()) lines.push_back(c->GetComponent<engine::Text>());
    // Finds a row by its exact text, or gives null, which the assertions below catch before the
    // colours are read.
    const auto lineWith = [&](const std::string& text) -> const engine::Text* {
        for (const engine::Text* t : lines)
            if (t->text == text) return t;
        return nullptr;
    };
    const engine::Text* warning = lineWith("the oven is getting warm");
    const engine::Text* error = lineWith("the oven is on fire");
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(error, nullptr);
    // Warnings are level 3 and errors level 4, and the last check makes sure the two colours
    // really differ.
    EXPECT_EQ(warning->color, LogViewer::LevelColor(3));
    EXPECT_EQ(error->color, LogViewer::LevelColor(4));
    EXPECT_NE(warning->color, error->color);

    Tap(CentreOf(viewer->btnClose->GetNode()));
    EXPECT_FALSE(viewer->IsShown());
    Tap(CentreOf(hud.button->GetNode()));
    EXPECT_TRUE(viewer->IsShown());
    EXPECT_EQ(scene->Find(LogViewer::NodeName), node);  // found again, not made twice
}

TEST_F(BattleWindowTest, TheLogViewerCutsLongLinesAndKeepsTheNewestAtTheBottom) {
    OpenHud();
    // Fetches the viewer directly, so this test does not need the debug button.
    LogViewer* viewer = LogViewer::FindOrCreate();
    ASSERT_NE(viewer, nullptr);
    for (int i = 0; i < 100; ++i) engine::Log::Info("line " + std::to_string(i));
    engine::Log::Info(std::string(200, 'x'));
    viewer->Show();
    const auto& rows = viewer->lines->Children();
    const std::string last = rows.back()->GetComponent<engine::Text>()->text;
    // The dots are part of the limit: the row keeps maxChars - 3 of the 200 characters and ends in
    // "...".
    EXPECT_EQ(last.size(), static_cast<size_t>(viewer->maxChars));
    EXPECT_EQ(last.substr(last.size() - 3), "...");
    EXPECT_EQ(rows[rows.size() - 2]->GetComponent<engine::Text>()->text, "line 99");
}

TEST_F(BattleWindowTest, SavedSlotCountsAreReadPerWorld) {
    // The number at the end of the key is the world, so this value belongs to world 0 and the
    // seller count below to world 1. ISNEXTWORLD has no such number.
    store.SetInt("LOCKPORTERNUM0", 2);
    store.SetInt("LOCKSELLERNUM1", 1);
    store.SetInt("ISNEXTWORLD", 1);
    BattleWindow& hud = OpenHud();
    EXPECT_EQ(hud.LockPorterNum(), 2);
    EXPECT_EQ(hud.LockSellerNum(), 0);
    EXPECT_TRUE(hud.worldPanel->IsNextWorld());
    LevelMgr::Instance().level(1);
    // The counts follow the current world: porters drop from 2 to 0, as nothing is saved for world
    // 1, and sellers rise from 0 to 1.
    hud.ReInit();
    EXPECT_EQ(hud.LockPorterNum(), 0);
    EXPECT_EQ(hud.LockSellerNum(), 1);
    // Called with a value, it saves under the key of the current world, so world 1's entry becomes
    // 3.
    hud.LockPorterNum(3);
    EXPECT_EQ(store.GetInt("LOCKPORTERNUM1", 0), 3);
}

}  // namespace
