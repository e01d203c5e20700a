/*
 * Runs a hired porter inside the booted game and checks how its load, its states, its sleep and
 * its speed boost affect each other. Hire must come first in each test: it seeds the store, boots,
 * and builds the slot through which Porter and Label reach the porter. From there the tests load
 * items with IsCarryChocolate and often write porterCondition by hand, so that a state is reached
 * without waiting for the porter to walk into it.
 */
#include "factory/PorterControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/WorldText.h"
#include "factory/EmployPorterControl.h"
#include "player/AttrackControl.h"
#include "player/PlayerMgr.h"
#include "support/WholeGame.h"

namespace {

/// The whole game with porter 1 hired at `level` through its slot.
class PorterControlTest : public WholeGame {
protected:
    // The store is filled before Boot and the slot is built after it, so the porter starts from
    // the saved level. The single frame at the end lets the new porter run once before a test
    // touches it.
    void Hire(int level) {
        store.SetInt("LOCKPORTERNUM0", 1);
        store.SetInt("PORTEREMPLOYLV10", level);
        Boot();
        slot = std::make_unique<EmployPorterControl>(1);
        ASSERT_TRUE(slot->porterControl);
        StepFrames(1);
    }
    PorterControl& Porter() { return *slot->porterControl.Get(); }
    // A missing label node or text component gives "(missing)", so a comparison fails with a
    // readable value instead of following a null pointer.
    std::string Label() {
        const auto* text = Porter().capatxt ? Porter().capatxt->GetComponent<engine::WorldText>() : nullptr;
        return text ? text->text : "(missing)";
    }
    std::unique_ptr<EmployPorterControl> slot;
};

TEST_F(PorterControlTest, ALevelOnePorterIsFullWithItsFirstItem) {
    Hire(1);
    Porter().IsCarryChocolate(3);
    EXPECT_EQ(Porter().nowNum, 1);
    EXPECT_EQ(Porter().porterCarryCondition, PorterCarryCondition::full);
    // An item loaded as number 3 reads back as kind 1; further down, items loaded as 5 answer to
    // kind 2.
    EXPECT_EQ(Porter().GetEndChocolatebh2D(), 1);
    Porter().IsCarryChocolate(3);  // full: refused
    EXPECT_EQ(Porter().nowNum, 1);
    StepFrames(1);
    // One frame is enough for a full porter to stop collecting. Either state is accepted, because
    // it may set off for the shelf or fall asleep.
    EXPECT_TRUE(Porter().porterCondition == PorterCondition::Display ||
                Porter().porterCondition == PorterCondition::Sleep);
}

TEST_F(PorterControlTest, APorterGoesBackToCollectingOnlyWhenItsLastItemIsTaken) {
    Hire(3);
    for (int i = 0; i < 3; ++i) Porter().IsCarryChocolate(5);
    EXPECT_EQ(Label(), "3/3");
    // No frame runs in this test after Hire, so the delivering state is set by hand. The removals
    // below then take the load from 3 to 1 without leaving it, and only the step from 1 to 0
    // changes both conditions.
    Porter().porterCondition = PorterCondition::Display;
    Porter().RemoveChocolate();
    Porter().RemoveChocolate();
    EXPECT_EQ(Porter().nowNum, 1);
    EXPECT_EQ(Porter().porterCondition, PorterCondition::Display);
    Porter().RemoveChocolate();
    EXPECT_EQ(Porter().nowNum, 0);
    EXPECT_EQ(Porter().porterCarryCondition, PorterCarryCondition::None);
    EXPECT_EQ(Porter().porterCondition, PorterCondition::Chocolate);
    Porter().RemoveChocolate();  // nothing left: nothing happens
    EXPECT_EQ(Porter().nowNum, 0);
}

TEST_F(PorterControlTest, AsACarriedStackThePorterGivesItsTopKindOnlyWhileDelivering) {
    Hire(3);
    for (int i = 0; i < 2; ++i) Porter().IsCarryChocolate(5);
    // The same porter through its base type: what is given through stack shows up in
    // Porter().nowNum.
    CarriedStack& stack = Porter();
    Porter().porterCondition = PorterCondition::Chocolate;
    EXPECT_FALSE(stack.HandsOver());
    Porter().porterCondition = PorterCondition::Display;
    EXPECT_TRUE(stack.HandsOver());
    EXPECT_TRUE(stack.CarriesFor(2));
    EXPECT_FALSE(stack.CarriesFor(1));
    // With two items loaded the top one sits in slot index 1, so the position is that of the last
    // filled slot and not of the first.
    EXPECT_EQ(stack.TopPosition(), Porter().Slots()[1]->Position());
    stack.GiveFor(1);  // not its kind: nothing given
    EXPECT_EQ(Porter().nowNum, 2);
    stack.GiveFor(2);
    EXPECT_EQ(Porter().nowNum, 1);
}

TEST_F(PorterControlTest, ASleepingPorterStaysAsleepUntilSlappedThenHeadsForTheShelf) {
    Hire(2);
    Porter().IsCarryChocolate(3);
    Porter().porterCondition = PorterCondition::Sleep;
    Porter().AdddizzyFx();
    // At 60 frames a second this is 40 seconds, long enough to show that sleep does not end by
    // itself.
    StepFrames(60 * 40);
    EXPECT_EQ(Porter().porterCondition, PorterCondition::Sleep);
    // The trigger handler is called directly with the porter's node, so the slap does not depend
    // on walking the player into reach.
    PlayerMgr::Instance().attrackControl->OnTriggerEnter(*Porter().GetNode());
    EXPECT_EQ(Porter().porterCondition, PorterCondition::Display);
    // Waking also brings nowTime level with nextTime, so no part of that interval is left to run.
    EXPECT_FLOAT_EQ(Porter().nowTime, Porter().nextTime);
    EXPECT_FALSE(Porter().FxDizzy);
}

TEST_F(PorterControlTest, DuringTheBoostALevelThreePorterWalksAtElevenAndShowsItsSmoke) {
    Hire(3);
    slot->UpSpeed();
    // The boost doubles the level three walking speed, 5.5 to 11, on the navigation agent alone.
    EXPECT_FLOAT_EQ(slot->agent->speed, 11.0f);
    EXPECT_TRUE(Porter().speedSmoke->ActiveSelf());
    slot->ReSpeed();
    EXPECT_FLOAT_EQ(slot->agent->speed, 5.5f);
    EXPECT_FALSE(Porter().speedSmoke->ActiveSelf());
    EXPECT_FLOAT_EQ(Porter().speed, 1.0f) << "the task timers do not speed up";
}

// The smoke depends on two things at once, the boost being on and the porter being awake. Each
// change of either one has to work out the result again, which is why the boost is switched both
// before and during sleep here.
TEST_F(PorterControlTest, TheSpeedSmokeHidesWhileThePorterSleepsAndFollowsTheBoostOnWaking) {
    Hire(3);
    slot->UpSpeed();
    Porter().porterCondition = PorterCondition::Sleep;
    Porter().AdddizzyFx();
    EXPECT_FALSE(Porter().speedSmoke->ActiveSelf());
    slot->UpSpeed();  // a boost message while asleep does not bring the smoke back
    EXPECT_FALSE(Porter().speedSmoke->ActiveSelf());
    Porter().RemovedizzyFx();
    EXPECT_TRUE(Porter().speedSmoke->ActiveSelf()) << "the boost is still on";
    Porter().porterCondition = PorterCondition::Sleep;
    Porter().AdddizzyFx();
    // The boost ends while the smoke is already hidden, so the end must be remembered for
    // RemovedizzyFx to leave it hidden.
    slot->ReSpeed();
    Porter().RemovedizzyFx();
    EXPECT_FALSE(Porter().speedSmoke->ActiveSelf()) << "the boost ended in its sleep";
}

TEST_F(PorterControlTest, TheLoadLabelFollowsTheLevel) {
    Hire(1);
    slot->PorterEmployLv(2);
    slot->PorterEmployLv(3);
    // The level rises from 1 to 3 on a porter already hired, so its capacity and label must be
    // refreshed by PorterEmployLv and not only at hiring.
    EXPECT_EQ(Porter().maxNum, 3);
    Porter().IsCarryChocolate(3);
    EXPECT_EQ(Label(), "1/3");
}

}  // namespace
