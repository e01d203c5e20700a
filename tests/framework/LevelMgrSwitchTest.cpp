// The world switch on the whole booted game: what the cover hides, what the teardown leaves
// and which world's keys the writes around it reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMeshWorld.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"
#include "garden/GardenMgr.h"
#include "garden/cocoaControl.h"
#include "hud/ShadyCover.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"
#include "sdkbundle/AdNetwork.h"
#include "support/LogCapture.h"
#include "support/RecordingStore.h"
#include "support/WholeGame.h"

namespace {

class LevelMgrSwitchTest : public WholeGame {
protected:
    LevelMgr& Levels() { return LevelMgr::Instance(); }
    GardenMgr& Garden() { return GardenMgr::Instance(); }
    /// The garden scene spawned for the current world ("garden/0(Clone)" or "garden/1(Clone)").
    std::string GardenName() const {
        const engine::Node* g = GardenMgr::Instance().Garden.Get();
        return g ? g->Name() : "(none)";
    }
};

TEST_F(LevelMgrSwitchTest, DuringTheCoverTheOldWorldStillPlaysThenTheNewOneIsBuiltInOneFrame) {
    store.SetInt("ISNEXTWORLD", 1);
    Boot();
    ASSERT_EQ(GardenName(), "garden/0(Clone)");
    Levels().NextLeveL();
    // The cover is on in the frame of the request and takes every touch.
    EXPECT_TRUE(Hud().btnShady->GetNode()->ActiveSelf());
    EXPECT_TRUE(Hud().AniNewWorld->GetBool("Shady"));
    StepFrames(50);  // 0.83 s: still waiting
    EXPECT_FALSE(Levels().isDestory);
    EXPECT_EQ(Levels().level(), 0);
    EXPECT_EQ(GardenName(), "garden/0(Clone)");
    FinishSwitch();
    EXPECT_EQ(Levels().level(), 1);
    EXPECT_EQ(store.GetInt("LEVEL", -1), 1);
    EXPECT_EQ(GardenName(), "garden/1(Clone)");
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 2000);
    EXPECT_TRUE(PlayerMgr::Instance().canMove);
    EXPECT_FALSE(Hud().btnShady->GetNode()->ActiveSelf());
    EXPECT_FALSE(Hud().AniNewWorld->GetBool("Shady"));
    EXPECT_EQ(Complaints(), "");
}

TEST_F(LevelMgrSwitchTest, AListenerBesideTheHudHearsEachStepOfTheSwitchInOrder) {
    store.SetInt("ISNEXTWORLD", 1);
    Boot();
    std::vector<std::string> heard;
    auto note = [&](const char* step) {
        return [&heard, step, this] {
            heard.push_back(step + std::string(Hud().btnShady->GetNode()->ActiveSelf() ? " covered" : ""));
        };
    };
    const engine::Connection started = Levels().SwitchStarted.Connect(note("started"));
    const engine::Connection tornDown = Levels().WorldTornDown.Connect(note("torn down"));
    const engine::Connection built = Levels().WorldBuilt.Connect(note("built"));
    const engine::Connection ended = Levels().SwitchEnded.Connect(note("ended"));
    Levels().NextLeveL();
    FinishSwitch();
    // The HUD connected first, so it has covered the screen before this listener hears the
    // start and uncovered it before the end.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"started covered", "torn down covered", "built covered", "ended"}));
}

TEST_F(LevelMgrSwitchTest, ASecondSwitchAskedForWhileOneRunsIsIgnoredAndLogged) {
    store.SetInt("ISNEXTWORLD", 1);
    Boot();
    Levels().NextLeveL();
    StepFrames(10);
    Levels().LastLevel();
    EXPECT_TRUE(Logged("a world switch is under way, the switch to world 0 is ignored"));
    FinishSwitch();
    StepFrames(120);
    EXPECT_EQ(Levels().level(), 1);
    EXPECT_EQ(GardenName(), "garden/1(Clone)");
}

TEST_F(LevelMgrSwitchTest, AfterTheTeardownNothingOfTheOldWorldCanBeFoundOrBaked) {
    store.SetInt("GARDENLV0", 6);
    Boot();
    std::vector<engine::Handle<engine::Node>> old;
    for (const auto& tree : Garden().cocoaControls) old.emplace_back(tree->GetNode());
    old.emplace_back(Garden().GardenF.Get());
    old.emplace_back(PlayerMgr::Instance().Player.Get());
    ASSERT_EQ(old.size(), 8u);
    Levels().RecycleWorld();
    for (const auto& n : old) EXPECT_FALSE(n) << "a node of the old world outlived the teardown";
    EXPECT_EQ(scene->Find("cocoaBase(Clone)"), nullptr);
    EXPECT_EQ(scene->Find("GardenF"), nullptr);
    EXPECT_EQ(scene->FindComponent<cocoaControl>(), nullptr);
    EXPECT_TRUE(ObjectPool::Instance().GetTrans()->Children().empty());
    // A bake now finds no floor at all: the old world's surfaces are gone, not merely marked.
    auto& nav = scene->GetOrAddSystem<engine::NavMeshWorld>();
    EXPECT_FALSE(nav.Bake(*scene));
    Levels().level(1);
    Levels().SetWorld();
    EXPECT_TRUE(nav.IsBaked()) << "building a world ends with its navmesh";
    EXPECT_EQ(GardenName(), "garden/1(Clone)");
}

TEST_F(LevelMgrSwitchTest, APayTickDueInTheSwitchFrameTouchesNeitherWorld) {
    store.SetInt("ISNEXTWORLD", 1);
    store.SetInt("Gold0", 3);
    Boot();
    cocoaControl& tree = *Garden().cocoaControls.at(0).Get();
    ASSERT_FALSE(tree.isUnlock);
    Levels().NextLeveL();
    // The pad's tick falls due exactly when the cover's wait ends and the world is rebuilt.
    tree.InvokeRepeating("DecreaseGold", LevelMgr::ShadySeconds, 0.25f);
    FinishSwitch();
    StepFrames(60);
    EXPECT_FALSE(store.HasKey("LOCKMONEY1"));
    EXPECT_FALSE(store.HasKey("GARDENLV1"));
    EXPECT_FALSE(store.HasKey("Gold1"));
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 2000);
    EXPECT_FALSE(Garden().cocoaControls.at(0)->isUnlock);
}

TEST_F(LevelMgrSwitchTest, SwitchingBackFindsTheFirstWorldAsItWasLeft) {
    store.SetInt("ISNEXTWORLD", 1);
    store.SetInt("Gold0", 777);
    store.SetInt("GARDENLV0", 2);
    store.SetInt("LOCKMONEY0", 61);
    Boot();
    Levels().NextLeveL();
    FinishSwitch();
    CurrencyMgr::Instance().Gold(1234);
    Levels().LastLevel();
    FinishSwitch();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 777);
    ASSERT_EQ(Garden().cocoaControls.size(), 3u);
    EXPECT_TRUE(Garden().cocoaControls[1]->isUnlock);
    EXPECT_EQ(Garden().cocoaControls[2]->money, 61);
    EXPECT_EQ(store.GetInt("Gold1", -1), 1234);
    EXPECT_EQ(Hud().SourceTxt[BattleWindow::GoldCounter]->text, "777");
    EXPECT_TRUE(Hud().SourceRoot->ActiveSelf());
    EXPECT_FALSE(Hud().SourceRoot1->ActiveSelf());
}

TEST_F(LevelMgrSwitchTest, ATipMarkerWaitingInThePoolIsNotLeftBehindBySwitches) {
    store.SetInt("ISNEXTWORLD", 1);
    Boot();
    auto showTip = [&] {
        Hud().TipAc(BattleWindow::TipNoGold);
        StepFrames(120);  // shown for its time, then back in the pool, parked under the HUD
    };
    showTip();
    const size_t hudNodes = NodeCount(Hud().GetNode());
    for (int i = 0; i < 3; ++i) {
        Levels().level() == 0 ? Levels().NextLeveL() : Levels().LastLevel();
        FinishSwitch();
        showTip();
    }
    EXPECT_EQ(NodeCount(Hud().GetNode()), hudNodes);
}

TEST_F(LevelMgrSwitchTest, ASaveInTheSecondWorldWithoutItsUnlockStillPlaysIt) {
    store.SetInt("LEVEL", 1);
    store.SetInt("ISNEXTWORLD", 0);
    Boot();
    EXPECT_EQ(Levels().level(), 1);
    EXPECT_EQ(GardenName(), "garden/1(Clone)");
}

// Fifty switches in a row, the player standing on a tree's lock pad in each world with a
// little gold to pay: every write reaches the keys of the world played at that moment, and
// nothing piles up in the scene.
TEST_F(LevelMgrSwitchTest, FiftySwitchesWhilePayingLeaveEveryWriteInItsWorldAndNoNodesBehind) {
    RecordingStore saves;
    saves.SetInt("ISNEXTWORLD", 1);
    for (const char* key : {"LOCKMONEY0", "LOCKMONEY1"}) saves.SetInt(key, 100000000);
    Boot(&saves);
    saves.writes.clear();  // the seeds above
    auto standOnPad = [&] {
        engine::Node* pad = Garden().cocoaControls.at(0)->GetNode()->Find("Unlock");
        ASSERT_NE(pad, nullptr);
        StepOnto(pad->Position());
    };
    // The world's nodes and the HUD's (other windows, such as an advertisement's, are made
    // once on first use and kept).
    std::vector<size_t> nodes;
    size_t paidTicks = 0;
    for (int i = 0; i < 50; ++i) {
        standOnPad();
        Levels().level() == 0 ? Levels().NextLeveL() : Levels().LastLevel();
        while (Levels().IsSwitching()) {
            // A coin now and then keeps the pad taking gold right up to the teardown.
            if (CurrencyMgr::Instance().Gold() == 0) CurrencyMgr::Instance().Gold(3);
            StepFrames(1);
        }
        standOnPad();
        for (int f = 0; f < 20; ++f) {
            if (CurrencyMgr::Instance().Gold() == 0) CurrencyMgr::Instance().Gold(3);
            StepFrames(1);
        }
        nodes.push_back(NodeCount() - NodeCount(scene->Find("UIRoot")) + NodeCount(Hud().GetNode()));
        if (saves.GetInt("LOCKMONEY" + std::to_string(Levels().level()), 0) < 100000000) ++paidTicks;
    }
    EXPECT_GT(paidTicks, 40u) << "the pad was not paying";
    size_t checked = 0;
    for (const auto& w : saves.writes) {
        // The keys every world shares.
        if (w.key == "LEVEL" || w.key == "ISNEXTWORLD" || w.key == AdNetwork::ADPLAYSECONDS) continue;
        ++checked;
        EXPECT_EQ(w.key.back() - '0', w.world)
            << w.key << " written while world " << w.world << " was played";
    }
    EXPECT_GT(checked, 200u);
    EXPECT_EQ(nodes[48], nodes[0]) << "world 1 after the 49th switch";
    EXPECT_EQ(nodes[49], nodes[1]) << "world 0 after the 50th switch";
    EXPECT_EQ(Complaints(), "");
}

}  // namespace
