/*
 * Drives items along the conveyor splines of a simulated factory, frame by frame, and checks where
 * they end up, which item code (nowbh) they carry and how fast the line releases them. An item's
 * ShuntNum decides which line's container takes it; the container holds it as a count in nowNum
 * and later releases it as a new riding item. Machine levels act through the container's speed,
 * which the tests read after stepping a frame. Sixty frames make one second. The last test needs
 * no factory and checks PressFollow with two bare nodes.
 */
#include "factory/ChocolateControl.h"

#include <gtest/gtest.h>

#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "factory/ContainersControl.h"
#include "factory/MoldControl.h"
#include "factory/PressFollow.h"
#include "factory/ProcessControl.h"
#include "support/FactoryWorld.h"

namespace {

class ChocolateControlTest : public FactoryWorld {
protected:
    // Starts an item at the beginning of the spline. A failed spawn comes back as null, so callers
    // assert on the result before using it.
    ChocolateControl* Ride(int spline, int shunt = 1) {
        engine::Spline* s = ConveyorMgr::Instance().Spline(spline);
        ChocolateControl* item = ChocolateControl::Spawn(s, 4.0f, s->Evaluate(0), s->Evaluate(0));
        if (item) item->ShuntNum = shunt;
        return item;
    }
    ContainersControl& Container(int line) {
        return *At(line, "UnlockMachine/containers/Container")->GetComponent<ContainersControl>();
    }
    // Compares addresses only, so it also works for an item that has gone back to the pool and is
    // no longer riding.
    bool Listed(ChocolateControl* item) {
        for (const auto& h : Factory().ChocolateControls)
            if (h.Get() == item) return true;
        return false;
    }
    /// Opens lines 1..n at once.
    void OpenLines(int n) {
        OpenHall();
        Factory().FactoryLv(n);
        for (int i = 2; i <= n; ++i) Line(i).SetView0();
        StepFrames(2);
    }
};

TEST_F(ChocolateControlTest, AnItemTakenAgainFromThePoolShowsItemCodeZero) {
    OpenHall();
    ChocolateControl* item = Ride(0);
    ASSERT_TRUE(item);
    item->ChangeCondition(7);
    EXPECT_TRUE(item->condition[7]->ActiveSelf());
    // Discarded while model 7 is showing, so the next spawn has to reset both the code and the
    // visible model.
    item->Discard();
    ChocolateControl* again = Ride(0);
    ASSERT_EQ(again, item) << "the pool hands the same model back";
    EXPECT_EQ(again->nowbh, 0);
    EXPECT_TRUE(again->condition[0]->ActiveSelf());
    EXPECT_FALSE(again->condition[7]->ActiveSelf());
    again->ChangeCondition(99);  // no such model: kept as it is
    EXPECT_EQ(again->nowbh, 0);
}

TEST_F(ChocolateControlTest, ARidingItemStandsWhereItsFollowerIsAfterEveryFrame) {
    OpenHall();
    ChocolateControl* item = Ride(0);
    ASSERT_TRUE(item);
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        ASSERT_TRUE(item->EndTrans);
        // An item placed from the follower's previous position would trail it by one frame's
        // travel, which this tight tolerance would catch.
        const glm::vec3 d = item->GetNode()->Position() - item->EndTrans->Position();
        EXPECT_LT(glm::length(d), 1e-4f) << "frame " << i;
    }
    // Without this check the loop would also pass if item and follower both stood still.
    EXPECT_GT(item->splineFollower->Distance(), 0.0f) << "the item moved on";
}

TEST_F(ChocolateControlTest, AnItemLeftAtTheEndOfASplineGoesBackToThePool) {
    OpenHall();
    // Spline 3 leads to line 2, which is still locked: nobody takes the item there.
    ChocolateControl* item = Ride(3, 2);
    ASSERT_TRUE(item);
    StepFrames(60 * 3);
    EXPECT_FALSE(Listed(item));
    EXPECT_FALSE(item->GetNode()->ActiveSelf());
    EXPECT_EQ(Riding(), 0);
}

TEST_F(ChocolateControlTest, TheFirstCornerDiscardsItemsWhileNoLineIsOpen) {
    // OpenHall is deliberately not called: with no open line the item has nowhere to go and must
    // leave the list.
    ChocolateControl* item = Ride(0);
    ASSERT_TRUE(item);
    StepFrames(60 * 2);
    EXPECT_FALSE(Listed(item));
    EXPECT_EQ(Riding(), 0);
}

TEST_F(ChocolateControlTest, ItemsAreRoutedToTheLineTheyAreMeantFor) {
    OpenLines(3);
    ChocolateControl* forTwo = Ride(0, 2);
    ChocolateControl* forThree = Ride(0, 3);
    ASSERT_TRUE(forTwo && forThree);
    EXPECT_EQ(forTwo->nowbh, 0);
    int tookTwo = 0, tookThree = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        StepFrames(1);
        // The highest count is kept because a container releases its item again after about three
        // seconds, so nowNum may be back at 0 when the loop ends.
        tookTwo = std::max(tookTwo, Container(2).nowNum);
        tookThree = std::max(tookThree, Container(3).nowNum);
    }
    EXPECT_EQ(tookTwo, 1);
    EXPECT_EQ(tookThree, 1);
    EXPECT_EQ(Container(1).nowNum, 0);
}

TEST_F(ChocolateControlTest, ItemsPassingTheRoasterTurnRoasted) {
    OpenHall();
    ChocolateControl* item = Ride(0);
    ASSERT_TRUE(item);
    StepFrames(60);
    EXPECT_EQ(item->nowbh, 1);
}

TEST_F(ChocolateControlTest, AContainerReleasesOneItemEveryThreeSeconds) {
    OpenHall();
    ContainersControl& c = Container(1);
    c.nowNum = 4;
    // The release timer is cleared so that the three seconds are counted from here.
    c.nowTime = 0.0f;
    const int before = Riding();
    // 178 frames stop just short of the 180 that make three seconds; the next four step past that
    // mark, so exactly one release falls between the two checks.
    StepFrames(60 * 3 - 2);
    EXPECT_EQ(Riding(), before);
    StepFrames(4);
    EXPECT_EQ(Riding(), before + 1);
    EXPECT_EQ(c.nowNum, 3);
    EXPECT_EQ(Factory().ChocolateControls.back()->nowbh, 1) << "released roasted";
    StepFrames(60 * 9 + 12);  // three more, each 3 s and a frame or two of rounding
    EXPECT_EQ(c.nowNum, 0);
}

TEST_F(ChocolateControlTest, TheMoldsLevelSpeedsUpItsContainer) {
    OpenHall();
    auto* mold = At(1, "UnlockMachine/moldingMachine/Mold")->GetComponent<MoldControl>();
    for (int lv = 1; lv <= 3; ++lv) mold->MoldEmployLv(lv);
    // The new level reaches the container's speed during a frame update, so one frame must pass
    // before reading it.
    StepFrames(1);
    EXPECT_FLOAT_EQ(Container(1).chocolateSpeednow, 1.45f);
}

TEST_F(ChocolateControlTest, TheProcessingMachinesLevelSpeedsTheWholeLineOnTopOfTheMold) {
    OpenHall();
    auto* mold = At(1, "UnlockMachine/moldingMachine/Mold")->GetComponent<MoldControl>();
    auto* process = At(1, "UnlockMachine/processMachine/Process")->GetComponent<ProcessControl>();
    struct Case {
        int mold, process;
        float rate;
    };
    // The two levels multiply. Mold level 3 gives 1.45 and processing level 2 gives 1.4, so
    // together 2.03, where adding the bonuses would give just 1.85.
    const Case cases[] = {
        {0, 0, 1.0f}, {0, 1, 1.2f}, {3, 0, 1.45f}, {3, 2, 1.45f * 1.4f}, {4, 4, 1.6f * 1.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mold " << c.mold << ", processing machine " << c.process);
        mold->MoldEmployLv(c.mold);
        process->ProcessEmployLv(c.process);
        StepFrames(1);
        EXPECT_FLOAT_EQ(Container(1).chocolateSpeednow, c.rate);
    }
    // Releases come every 3 / 2.88 s and ride at that speed.
    ContainersControl& c = Container(1);
    // The last case leaves both machines at level 4, so the rate is 2.88. A release then takes
    // about 1.04 s, or 62.5 frames: 66 frames cover one release but not a second, due at about
    // 125.
    c.nowNum = 4;
    c.nowTime = 0.0f;
    const int before = Riding();
    StepFrames(66);
    EXPECT_EQ(Riding(), before + 1);
    auto* follower = Factory().ChocolateControls.back()->splineFollower.Get();
    ASSERT_TRUE(follower);
    EXPECT_FLOAT_EQ(follower->followSpeed, 1.6f * 1.8f);
}

TEST_F(ChocolateControlTest, ALinesMoldAndProcessingMachineFinishItsItems) {
    OpenLines(2);
    ChocolateControl* item = Ride(4, 2);  // line 2's own belt
    ASSERT_TRUE(item);
    EXPECT_EQ(item->nowbh, 0);
    int seen = 0;
    for (int i = 0; i < 60 * 3 && Listed(item); ++i) {
        StepFrames(1);
        // Checked again after the step, because that frame may have removed the item. The value
        // kept is thus the code the item last had while still riding.
        if (Listed(item)) seen = item->nowbh;
    }
    EXPECT_EQ(seen, 5);
}

// Positions along x: where the item enters, where the press centre is, where the item is now, and
// the progress wanted. Full progress lies as far behind the centre as the entry lies before it:
// from 10.5 with the centre at 10, position 10 is halfway and 9.5 is the end.
struct PressCase {
    float start, press, now, want;
};

TEST(PressFollowTest, ProgressRunsFromEntryToTheFarSideAndNeverDividesByZero) {
    const PressCase cases[] = {
        {10.5f, 10.0f, 10.5f, 0.0f}, {10.5f, 10.0f, 10.0f, 0.5f},
        {10.5f, 10.0f, 9.5f, 1.0f},  {10.5f, 10.0f, 8.0f, 1.0f},  // past the far side: held at 1
        {10.5f, 10.0f, 11.0f, 0.0f},                              // backwards: held at 0
        {10.0f, 10.0f, 9.9f, 1.0f},  // entered level with the centre: nothing to divide by
        {9.0f, 10.0f, 8.0f, 1.0f},   // entered from the wrong side
    };
    engine::Node press("press");
    engine::Node item("item");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.press << " " << c.now);
        PressFollow f;
        item.SetPosition({c.start, 0, 0});
        // Enter must come after the start position is set and before the item moves on, since
        // progress is measured from the place of entry. Progress then reads the item's current
        // position by itself.
        f.Enter(item, c.press);
        item.SetPosition({c.now, 0, 0});
        EXPECT_FLOAT_EQ(f.Progress(), c.want);
    }
}

}  // namespace
