/*
 * Boots the game in an empty scene and follows it from installation to the running battle. Install
 * creates the launch node and its services at once, and the first frame then initialises the
 * managers, loads the tables, passes through the loading state and enters battle. The tests
 * therefore look at the state both before and after the first StepFrames.
 */
#include "framework/Launch.h"
#include "framework/LoadingWindow.h"

#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "framework/BattleMgr.h"
#include "framework/CoDelegator.h"
#include "framework/GameStateMgr.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"
#include "framework/RefDataMgr.h"
#include "framework/RefShop.h"
#include "framework/SoundMgr.h"
#include "hud/BattleWindow.h"
#include "player/PlayerMgr.h"
#include "support/FreshGame.h"
#include "support/LogCapture.h"

namespace {

using LaunchTest = FreshGame;

TEST_F(LaunchTest, CreationLogsTheVersionAndAttachesTheServicesToItsNode) {
    Launch* launch = GameBoot::Install(*scene, store);
    EXPECT_TRUE(Logged(" Launch Awake Begin......"));
    EXPECT_TRUE(Logged(" ZendelFrameWork Version:0.1.7"));
    EXPECT_EQ(CoDelegator::Instance()->GetNode(), launch->GetNode());
    EXPECT_EQ(SoundMgr::Instance()->GetNode(), launch->GetNode());
    // The two sound nodes are looked for after a frame, whereas the services are already attached
    // when Install returns.
    StepFrames(1);
    EXPECT_NE(launch->GetNode()->Find("musicBg"), nullptr);
    EXPECT_NE(launch->GetNode()->Find("soundGo"), nullptr);
}

TEST_F(LaunchTest, TheFirstFrameInitialisesEverythingAndEntersBattle) {
    GameBoot::Install(*scene, store);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::None);
    StepFrames(1);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Battle);
    // The previous state is the trace that Loading was really entered, since the current state has
    // moved on to Battle by the end of the same frame.
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_TRUE(PlayerMgr::Instance().canMove);
    EXPECT_NE(scene->Find("Pool"), nullptr);
    engine::Node* road = scene->Find("MainRoad");
    ASSERT_EQ(BattleMgr::Instance().MainRoad.Get(), road);
    // The three pieces are laid in a fixed order: background, floor, door. The number in their
    // names is the world.
    ASSERT_EQ(road->ChildCount(), 3u);
    EXPECT_EQ(road->Child(0)->Name(), "BG/0(Clone)");
    EXPECT_EQ(road->Child(1)->Name(), "floor/0(Clone)");
    EXPECT_EQ(road->Child(2)->Name(), "door/0(Clone)");
    // The customers' start point is found inside the floor piece, so a floor for another world has
    // to contain a node of that name.
    EXPECT_EQ(BattleMgr::Instance().CustomerPosStart.Get(), road->Child(1)->Find("CustomerPosStart"));
    EXPECT_NE(BattleMgr::Instance().CustomerPosEnd.Get(), nullptr);
    EXPECT_TRUE(Logged("LoadTable:<shop> start ..."));
    // Equal counts mean that no table is still outstanding when the battle begins.
    EXPECT_EQ(RefDataMgr::Instance().loadedCount, RefDataMgr::Instance().loadingCount);
    EXPECT_EQ(RefShop::cacheMap.size(), 2u);
    // Loading opens its window and the switch to battle closes it again in the same frame.
    EXPECT_FALSE(Logged("open window fail window is null"));
    // The loading window must exist but be closed. A null check alone would not tell whether it
    // had been used and shut again.
    ASSERT_NE(LoadingWindow::Instance(), nullptr);
    EXPECT_FALSE(LoadingWindow::Instance()->hasOpen);
    ASSERT_NE(BattleWindow::Instance(), nullptr);
    EXPECT_TRUE(BattleWindow::Instance()->hasOpen);
    // Further frames must not repeat the start-up, so both messages are still logged exactly once.
    StepFrames(3);
    EXPECT_EQ(LoggedCount(" Launch Awake Begin......"), 1u);
    EXPECT_EQ(LoggedCount("SDKBundle: game started at level 1"), 1u);
}

TEST_F(LaunchTest, TheSavedSecondWorldLaysItsOwnGroundPieces) {
    // The level is saved before Install, because the ground is laid during the first frame from
    // the saved value.
    store.SetInt("LEVEL", 1);
    GameBoot::Install(*scene, store);
    StepFrames(1);
    engine::Node* road = scene->Find("MainRoad");
    ASSERT_EQ(road->ChildCount(), 3u);
    EXPECT_EQ(road->Child(0)->Name(), "BG/1(Clone)");
    EXPECT_EQ(road->Child(1)->Name(), "floor/1(Clone)");
    EXPECT_EQ(road->Child(2)->Name(), "door/1(Clone)");
}

TEST_F(LaunchTest, SwitchingToTheCurrentStateLogsAndStillSwitches) {
    // A fresh game is already in None, so this asks for the state it is in. The request is logged
    // as suspicious but not refused, and None is then also the previous state.
    GameStateMgr::Instance().SwitchState(GameState::None);
    EXPECT_TRUE(Logged("The Same State, Please Check Code"));
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::None);
}

}  // namespace
