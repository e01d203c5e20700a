// The factory across a world switch of the whole game: the old world's halls, belts, riding
// items and their zones are gone after the teardown, the new world builds its own, and
// switching back restores the first world's progress.
#include <gtest/gtest.h>

#include "factory/ConveyorMgr.h"
#include "factory/Factory0Control.h"
#include "factory/FactoryMgr.h"
#include "framework/LevelMgr.h"
#include "support/WholeGame.h"

namespace {

class FactoryWorldSwitchTest : public WholeGame {
protected:
    void SetUp() override {
        WholeGame::SetUp();
        store.SetInt("ISNEXTWORLD", 1);
        store.SetInt("GARDENLV0", 1);
        store.SetInt("FACTORYLV0", 2);
        store.SetInt("ISLOCK10", 0);
        store.SetInt("ISLOCK20", 0);
        store.SetInt("FACTORYLOCKMONEY0", 700);
        store.SetInt("COCOANUM0", 40);
        Boot();
        StepFrames(240);  // items riding
    }
    FactoryMgr& Factory() { return FactoryMgr::Instance(); }
};

TEST_F(FactoryWorldSwitchTest, TheOldFactoryIsGoneAfterTheTeardownAndTheNewWorldBuildsItsOwn) {
    ASSERT_GT(Factory().ChocolateControls.size(), 0u);
    // Handles are kept instead of raw pointers, because a handle turns false once its node is
    // destroyed and can still be tested after the teardown.
    std::vector<engine::Handle<engine::Node>> old = {Factory().FactoryF.Get(), Factory().Factory.Get(),
                                                     ConveyorMgr::Instance().ConveyorF.Get()};
    LevelMgr::Instance().RecycleWorld();
    for (const auto& n : old) EXPECT_FALSE(n) << "a node of the old factory outlived the teardown";
    EXPECT_TRUE(Factory().ChocolateControls.empty());
    EXPECT_TRUE(ConveyorMgr::Instance().SplineSum.empty());
    EXPECT_EQ(ConveyorMgr::Instance().zones.Of(0).size(), 0u);
    EXPECT_EQ(scene->Find("FactoryF"), nullptr);

    // The level is set before SetWorld, which builds the world that is current at that moment.
    LevelMgr::Instance().level(1);
    LevelMgr::Instance().SetWorld();
    EXPECT_EQ(Factory().Factory->Name(), "factory/1(Clone)");
    EXPECT_EQ(Factory().FactoryLv(), -1);
    EXPECT_FALSE(Factory().Factory->ActiveSelf()) << "world 1's garden has no tree yet";
    EXPECT_EQ(Complaints(), "");
}

TEST_F(FactoryWorldSwitchTest, SwitchingThereAndBackRestoresTheFirstWorldsFactory) {
    LevelMgr::Instance().NextLeveL();
    FinishSwitch();
    ASSERT_EQ(LevelMgr::Instance().level(), 1);
    // World 1 runs for about a second before the way back, giving its own factory time to write
    // something that could disturb world 0's progress.
    StepFrames(60);
    LevelMgr::Instance().LastLevel();
    FinishSwitch();
    ASSERT_EQ(LevelMgr::Instance().level(), 0);
    EXPECT_EQ(Factory().FactoryLv(), 2);
    EXPECT_EQ(Factory().FactoryLockMoney(), 700);
    EXPECT_TRUE(Factory().FactorySum.at(1)->ActiveSelf());
    StepFrames(120);
    EXPECT_GT(Factory().ChocolateControls.size(), 0u) << "the grinder works through its saved store again";
    EXPECT_EQ(Complaints(), "");
}

}  // namespace
