/*
 * Follows cocoa through the first hall: the player drops a box into the store, the grinder uses up
 * the stored cocoa over time, and items appear on the conveyor numbered for the open lines.
 * Roaster and grinder levels combine into speedRate, which sets both the length of a work cycle
 * and the speed at which new items ride. Frames have to be stepped between a change and its check,
 * because grinding, item release and the rate are handled in frame updates.
 */
#include "factory/Factory0Control.h"

#include <gtest/gtest.h>

#include "engine/spline/SplineFollower.h"
#include "factory/RoasterTrigger.h"
#include "factory/disintegratorControl.h"
#include "support/FactoryWorld.h"

namespace {

class Factory0ControlTest : public FactoryWorld {
protected:
    engine::Node& DropOff() { return *At(0, "UnlockMachine/dropOff"); }
    /// The player carries a box of `cocoa`.
    void Carry(int cocoa) {
        Control().AddBox(Character().Position(), cocoa);
        // The box needs some frames to reach the player; the carrying state is checked after that.
        StepFrames(40);
        ASSERT_EQ(Control().playerCondition, PlayerCondition::CarryCocoa);
    }
    std::vector<int> NewItemShunts(int frames) {
        std::vector<int> out;
        // Items already riding are left out; only those added at the end of the list from now on
        // are reported.
        size_t seen = Factory().ChocolateControls.size();
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            const auto& list = Factory().ChocolateControls;
            for (size_t k = seen; k < list.size(); ++k)
                if (list[k]) out.push_back(list[k]->ShuntNum);
            // Taken anew each frame because the list also shrinks when items leave it.
            seen = list.size();
        }
        return out;
    }
};

TEST_F(Factory0ControlTest, TheDropOffTakesThePlayersBoxUpToTheStoresCapacity) {
    OpenHall();
    // 95 stored plus 10 carried would make 105. The store stops at 100, and the box still ends up
    // empty.
    Hall().cocoaNum(95);
    Hall().machineCondition = MachineCondition::Unlock;
    Carry(10);
    Enter(DropOff(), Character());
    EXPECT_EQ(Hall().cocoaNum(), 100);
    EXPECT_EQ(LocalSave::GetInt("COCOANUM0", 0), 100);
    EXPECT_NE(Control().playerCondition, PlayerCondition::CarryCocoa) << "the box is empty";
}

TEST_F(Factory0ControlTest, TheDropOffIgnoresOtherBodiesAndTheLockedHall) {
    Carry(10);
    Enter(DropOff(), Character());
    EXPECT_EQ(Hall().cocoaNum(), 0) << "a locked hall takes nothing";
    OpenHall();
    Enter(DropOff(), Farmer());
    engine::Node* stranger = scene->CreateNode("stranger");
    // This body has the player's tag and a layer set, yet is refused, so those marks alone don't
    // make it the player.
    stranger->tag = "Player";
    stranger->layer = 11;
    Enter(DropOff(), *stranger);
    EXPECT_EQ(Hall().cocoaNum(), 0);
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CarryCocoa);
}

TEST_F(Factory0ControlTest, TheFirstCocoaIsGroundWithinASecondAndItsItemFollowsAtOnce) {
    OpenHall();
    Hall().AddCocoaNum(1);
    // One cocoa takes 60 frames. After 58 it is still stored, after 62 it is gone, and one frame
    // later its item is riding.
    StepFrames(58);
    EXPECT_EQ(Hall().cocoaNum(), 1);
    StepFrames(4);
    EXPECT_EQ(Hall().cocoaNum(), 0);
    StepFrames(1);
    EXPECT_EQ(Riding(), 1);
    EXPECT_FALSE(Hall().FxCocoaSmoke->ActiveSelf()) << "an empty store stops the grinder";
}

TEST_F(Factory0ControlTest, ItemsAreNumberedOverTheOpenLinesInTurn) {
    OpenHall();
    Factory().FactoryLv(3);
    Hall().AddCocoaNum(30);
    const std::vector<int> shunts = NewItemShunts(60 * 12);
    ASSERT_GE(shunts.size(), 6u);
    // With three open lines the numbers run 1, 2, 3 and then start again at 1.
    for (size_t i = 0; i < shunts.size(); ++i) EXPECT_EQ(shunts[i], static_cast<int>(i % 3) + 1) << i;
}

TEST_F(Factory0ControlTest, TheRoastersLevelSpeedsUpGrindingAndTheItemsRide) {
    OpenHall();
    Hall().roasterTrigger->RoasterEmployLv(1);
    Hall().roasterTrigger->RoasterEmployLv(2);
    Hall().AddCocoaNum(20);
    StepFrames(2);
    EXPECT_FLOAT_EQ(Hall().speedRate, 2.6f);
    // 60 / 2.6 is about 23 frames for one cycle; the two extra frames absorb rounding.
    StepFrames(60 / 2.6 + 2);  // one work cycle of 1 / 2.6 s
    ASSERT_GT(Riding(), 0);
    auto* follower = Factory().ChocolateControls.back()->splineFollower.Get();
    ASSERT_TRUE(follower);
    EXPECT_FLOAT_EQ(follower->followSpeed, 2.6f);
}

TEST_F(Factory0ControlTest, TheGrindersOwnStaffSpeedsItsCyclesByTheTwentyPercentItsPanelShows) {
    OpenHall();
    struct Case {
        int roaster, grinder;
        float rate;
    };
    // The rates multiply: roaster level 2 gives 2.6 and grinder level 3 gives 1.6, so together
    // 4.16. The roaster adds 0.8 per level and the grinder 0.2.
    const Case cases[] = {{0, 0, 1.0f}, {0, 1, 1.2f}, {2, 0, 2.6f}, {2, 3, 2.6f * 1.6f}, {4, 4, 4.2f * 1.8f}};
    auto* grinder = Hall().disintegrator.Get();
    ASSERT_TRUE(grinder);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roaster " << c.roaster << ", grinder " << c.grinder);
        Hall().roasterTrigger->RoasterEmployLv(c.roaster);
        grinder->DisEmployLv(c.grinder);
        StepFrames(1);
        EXPECT_FLOAT_EQ(Hall().speedRate, c.rate);
    }
    // At the top levels a cocoa is ground every 1 / 7.56 s and the item rides at that rate.
    Hall().AddCocoaNum(20);
    StepFrames(2);
    // Read after two frames so that the new rate is already in force when counting starts.
    const int stored = Hall().cocoaNum();
    StepFrames(60);
    // At 7.56 cycles per second about seven cocoa are used in these 60 frames. Six are demanded,
    // to allow for cycles ending on whole frames, and a stock of 20 can't run out meanwhile.
    EXPECT_GE(stored - Hall().cocoaNum(), 6);
    ASSERT_GT(Riding(), 0);
    auto* follower = Factory().ChocolateControls.back()->splineFollower.Get();
    ASSERT_TRUE(follower);
    EXPECT_FLOAT_EQ(follower->followSpeed, 4.2f * 1.8f);
}

TEST_F(Factory0ControlTest, TheReleaseBurstOutlivesAnEmptyStore) {
    OpenHall();
    Hall().AddCocoaNum(3);
    // Three cocoa at one per second are used up within these four seconds, so whatever comes out
    // later belongs to the burst.
    StepFrames(60 * 4);
    EXPECT_EQ(Hall().cocoaNum(), 0);
    const int afterEmpty = Riding();
    StepFrames(60 * 3);
    // Running out of cocoa doesn't lock the hall again; only the release flag checked below goes
    // off once the burst is over.
    EXPECT_EQ(Hall().machineCondition, MachineCondition::Unlock);
    EXPECT_GE(Riding(), afterEmpty) << "the burst's items still come out";
    EXPECT_FALSE(Hall().CanLongChocolate);
}

}  // namespace
