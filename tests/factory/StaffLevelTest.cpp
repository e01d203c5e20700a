/*
 * Checks how the roaster, grinder, mold and process machines are upgraded by standing on their
 * pads. A visit takes gold from the player, lowers the price still owed, and at zero raises the
 * level, refreshes the labels and sets the next price. Levels run from 0 to 4, and the top level
 * shows the max sign. Roaster and grinder pay differently: the roaster takes what it can in one
 * go, the grinder in growing instalments.
 */
#include "factory/StaffLevel.h"

#include <gtest/gtest.h>

#include "factory/MoldControl.h"
#include "factory/ProcessControl.h"
#include "factory/RoasterTrigger.h"
#include "factory/disintegratorControl.h"
#include "player/LabelText.h"
#include "support/FactoryWorld.h"

namespace {

class StaffLevelTest : public FactoryWorld {
protected:
    void SetUp() override {
        FactoryWorld::SetUp();
        OpenHall();
    }
    RoasterTrigger& Roaster() { return *Hall().roasterTrigger.Get(); }
    disintegratorControl& Grinder() {
        return *At(0, "UnlockMachine/disintegratorStaff")->GetComponent<disintegratorControl>();
    }
    engine::Node& RoasterPad() { return *At(0, "UnlockMachine/disintegrator/upgradeSign"); }
    static std::string Text(const engine::Handle<engine::Node>& n) {
        return LabelText::Get(n.Get()).value_or("<none>");
    }
    int Gold() { return CurrencyMgr::Instance().Gold(); }
};

TEST_F(StaffLevelTest, ANewWorldsMachinesStartAtLevelZero) {
    EXPECT_EQ(Roaster().RoasterEmployLv(), 0);
    EXPECT_EQ(Roaster().RoasterEmployMoney(), 500);
    // The same level 0 reads differently by machine: the roaster and the mold show the level plus
    // one, while the grinder and the process machine show the level itself.
    EXPECT_EQ(Text(Roaster().staff.LvText), "lv 1");
    EXPECT_EQ(Text(Roaster().staff.speedText), "Speed:\n100%");
    EXPECT_EQ(Grinder().DisEmployMoney(), 5);
    EXPECT_EQ(Text(Grinder().staff.LvText), "lv 0");
    auto* mold = At(1, "UnlockMachine/moldingMachine/Mold")->GetComponent<MoldControl>();
    auto* proc = At(1, "UnlockMachine/processMachine/Process")->GetComponent<ProcessControl>();
    EXPECT_EQ(mold->bh, 1);
    EXPECT_EQ(Text(mold->staff.LvText), "lv 1");
    EXPECT_EQ(Text(proc->staff.LvText), "lv 0");
    EXPECT_EQ(mold->MoldEmployMoney(), 250);
    EXPECT_EQ(proc->ProcessEmployMoney(), 5);
}

TEST_F(StaffLevelTest, TheSpeedLabelAddsTwentyPercentPerLevelInWholeNumbers) {
    const char* want[] = {"Speed:\n100%", "Speed:\n120%", "Speed:\n140%", "Speed:\n160%", "Speed:\n180%"};
    for (int lv = 0; lv <= 4; ++lv) EXPECT_EQ(StaffLevel::SpeedText(lv), want[lv]);
}

TEST_F(StaffLevelTest, TheRoasterPadTakesWhatThereIsAndOneLevelPerVisit) {
    CurrencyMgr::Instance().Gold(300);
    Enter(RoasterPad(), Character());
    EXPECT_TRUE(Roaster().staff.UIRoot->ActiveSelf());
    // Seventeen frames are about 0.28 s. With 300 gold against 500, the balance drops to 0 and 200
    // stays owed and saved.
    StepFrames(17);
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Roaster().RoasterEmployMoney(), 200);
    EXPECT_EQ(LocalSave::GetInt("ROASTEREMPLOYMONEY0", 0), 200);
    Leave(RoasterPad(), Character());
    EXPECT_FALSE(Roaster().staff.UIRoot->ActiveSelf());

    CurrencyMgr::Instance().Gold(2000);
    Enter(RoasterPad(), Character());
    StepFrames(17);
    EXPECT_EQ(Roaster().RoasterEmployLv(), 1);
    // Only the 200 left from the first visit is charged: 2000 - 200 = 1800. The price then moves
    // on to 600.
    EXPECT_EQ(Gold(), 1800);
    EXPECT_EQ(Roaster().RoasterEmployMoney(), 600);
    EXPECT_EQ(LocalSave::GetInt("ROASTERMPLOYLV0", 0), 1);
    // The 1800 gold would cover the next 600, and the player stays on the pad for another 3.3 s.
    // An unchanged balance therefore shows that one visit buys one level at most.
    StepFrames(200);
    EXPECT_EQ(Gold(), 1800) << "the next level waits for the next visit";
    EXPECT_FLOAT_EQ(Roaster().GetSpeedRate(), 0.8f);
    EXPECT_EQ(Text(Roaster().staff.LvText), "lv 2");
}

TEST_F(StaffLevelTest, AFarmerOnTheRoasterPadSpendsNothing) {
    CurrencyMgr::Instance().Gold(2000);
    Enter(RoasterPad(), Farmer());
    StepFrames(120);
    EXPECT_EQ(Gold(), 2000);
    EXPECT_FALSE(Roaster().staff.UIRoot->ActiveSelf());
}

TEST_F(StaffLevelTest, TheGrinderPadPaysInGrowingInstalments) {
    // Climbs to level 3, one below the top, where the price is 20. The payment that follows is
    // thus the last one possible.
    Grinder().DisEmployLv(1);
    Grinder().DisEmployLv(2);
    Grinder().DisEmployLv(3);
    ASSERT_EQ(Grinder().DisEmployMoney(), 20);
    CurrencyMgr::Instance().Gold(100);
    engine::Node& pad = *Grinder().GetNode();
    Enter(pad, Character());
    // The instalments need more time than the roaster's single payment, hence 80 frames, about 1.3
    // s. They add up to exactly the price: 100 - 20 = 80.
    StepFrames(80);
    EXPECT_EQ(Gold(), 80);
    EXPECT_EQ(Grinder().DisEmployLv(), 4);
    EXPECT_TRUE(Grinder().staff.maxUI->ActiveSelf());
    EXPECT_TRUE(Grinder().staff.UIRoot->ActiveSelf()) << "the grinder keeps its panel at the top";
    Leave(pad, Character());
}

TEST_F(StaffLevelTest, TheGrinderPadStopsWhenTheBalanceIsBelowTheInstalment) {
    CurrencyMgr::Instance().Gold(0);
    Grinder().DisEmployMoney(20);
    CurrencyMgr::Instance().Gold(3);
    Enter(*Grinder().GetNode(), Character());
    StepFrames(60);
    // The 3 gold are not taken as a part payment, unlike on the roaster's pad. The repeating tick
    // also ends although the player is still standing there.
    EXPECT_EQ(Gold(), 3);
    EXPECT_FALSE(Grinder().staff.pad.Ticking());
}

TEST_F(StaffLevelTest, TheTopLevelHidesTheRoastersPadAndStaysHiddenAfterARestart) {
    for (int lv = 1; lv <= 4; ++lv) Roaster().RoasterEmployLv(lv);
    EXPECT_FALSE(RoasterPad().ActiveSelf());
    EXPECT_TRUE(Roaster().staff.maxUI->ActiveSelf());
    // A fifth level is refused by clamping, so the level stays at 4.
    Roaster().RoasterEmployLv(5);
    EXPECT_EQ(Roaster().RoasterEmployLv(), 4);

    Reload();
    EXPECT_EQ(Roaster().RoasterEmployLv(), 4);
    // The pad is looked up afresh, since the reload builds new nodes. Its hidden state must follow
    // from the saved level.
    EXPECT_FALSE(At(0, "UnlockMachine/disintegrator/upgradeSign")->ActiveSelf());
    EXPECT_TRUE(Roaster().staff.maxUI->ActiveSelf());
}

class StaffLevelSavedTest : public FactoryWorld {
protected:
    void BeforeFactory() override {
        LocalSave::SetInt("FACTORYLV0", 1);
        LocalSave::SetBool("ISLOCK10", false);
        LocalSave::SetInt("ROASTERMPLOYLV0", 9);
        LocalSave::SetInt("ROASTEREMPLOYMONEY0", 77);
        LocalSave::SetInt("MOLDERMPLOYLV10", -3);
        LocalSave::SetInt("MOLDEREMPLOYMONEY10", 99999);
    }
};

TEST_F(StaffLevelSavedTest, SavedLevelsAndPricesOutOfRangeAreClamped) {
    RoasterTrigger& roaster = *Hall().roasterTrigger.Get();
    EXPECT_EQ(roaster.RoasterEmployLv(), 4);
    EXPECT_EQ(roaster.RoasterEmployMoney(), 77);
    auto* mold = At(1, "UnlockMachine/moldingMachine/Mold")->GetComponent<MoldControl>();
    EXPECT_EQ(mold->MoldEmployLv(), 0);
    EXPECT_EQ(mold->MoldEmployMoney(), 250);
}

}  // namespace
