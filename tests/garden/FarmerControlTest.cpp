/*
 * Runs the complete game with a hired farmer and checks how it moves between chopping, carrying
 * and sleeping. Hire writes the saved values, boots the game and finds the farmer through the
 * staff panel; the tests then reach the farmer through that slot, so Hire has to come first. Long
 * behaviour is awaited frame by frame under a time limit. Triggers, boxes and the slap are driven
 * by direct calls, which keeps walking and collisions out of those results.
 */
#include "garden/FarmerControl.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "garden/AttrackControl_Farmer.h"
#include "garden/EmployFarmerControl.h"
#include "garden/GardenMgr.h"
#include "garden/cocoaControl.h"
#include "hud/StaffPanel.h"
#include "player/AttrackControl.h"
#include "player/PlayerMgr.h"
#include "support/WholeGame.h"

namespace {

/// The whole game with trees bought and farmer 1 hired: the staff panel's first farmer row.
class FarmerControlTest : public WholeGame {
protected:
    // The saved values must be in the store before Boot, which brings the game up from them.
    // Hire(0) still hires the farmer but leaves its tree locked. The function has to return void,
    // because a failing ASSERT_TRUE leaves it with a plain return.
    void Hire(int trees) {
        store.SetInt("GARDENLV0", trees);
        store.SetInt("EMPLOYOBJ0", trees);
        store.SetInt("FARMEREMPLOYLV10", 1);
        Boot();
        slot =
            dynamic_cast<EmployFarmerControl*>(Hud().staffPanel->Page(StaffKind::Farmer).controls[0].get());
        ASSERT_TRUE(slot && slot->farmerControl);
    }
    FarmerControl& Farmer() { return *slot->farmerControl.Get(); }
    cocoaControl& Tree(int n) { return *GardenMgr::Instance().cocoaControls[static_cast<size_t>(n)].Get(); }
    /// The tree's chop volume (tagged "cocoaTree").
    engine::Node& TreeVolume(int n) { return *Tree(n).GetNode()->Child(0); }
    bool Dizzy() {
        auto* animator = Farmer().animator ? Farmer().animator->GetComponent<engine::Animator>() : nullptr;
        return animator && animator->GetBool("dizzy");
    }
    /// Frames until `done` holds, at most `seconds`; whether it came.
    template <typename F>
    bool RunUntil(F done, float seconds) {
        // The limit is counted in frames of 1/60 s, so 2.0 seconds allow 120 steps. The condition
        // is tested before each step, so one that already holds costs no frame, and once more
        // after the last step.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    EmployFarmerControl* slot = nullptr;
};

TEST_F(FarmerControlTest, AFarmerWhoseTreeIsLockedStaysWhereItIs) {
    Hire(0);
    const glm::vec3 start = Farmer().GetNode()->Position();
    StepFrames(300);
    EXPECT_EQ(Farmer().farmerCondition, FarmerCondition::None);
    EXPECT_LT(glm::distance(Farmer().GetNode()->Position(), start), 0.05f);
}

TEST_F(FarmerControlTest, AFarmerChopsItsTreeUntilTheBoxIsFullThenCarriesTheBoxToTheGrinder) {
    Hire(1);
    ASSERT_TRUE(RunUntil([&] { return Farmer().farmerCondition == FarmerCondition::AttrackTree; }, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return Tree(0).isFull; }, 60.0f)) << "the farmer never filled the box";
    ASSERT_TRUE(RunUntil([&] { return Farmer().farmerCondition == FarmerCondition::MoveBox; }, 30.0f));
    EXPECT_TRUE(Farmer().hasBox);
    EXPECT_FALSE(Tree(0).isFull);
    EXPECT_EQ(Tree(0).nowBoxNumTrue, 0);
    ASSERT_TRUE(RunUntil(
        [&] { return glm::distance(Farmer().GetNode()->Position(), Farmer().machine) < 1.0f; }, 30.0f));
}

TEST_F(FarmerControlTest, AFarmerTurnedAwayFromItsTreeTurnsBackAndFillsTheBox) {
    Hire(1);
    // At its tree and chopping: the first pod is in the box.
    ASSERT_TRUE(RunUntil([&] { return Tree(0).nowBoxNum > 0; }, 20.0f));
    engine::NavAgent& agent = *Farmer().m_Agent.Get();
    // Warping to the destination removes what is left of the walk, so the turn below starts from a
    // farmer that has arrived.
    agent.Warp(agent.Destination());
    ASSERT_TRUE(RunUntil([&] { return agent.ReachedDestination(); }, 1.0f));
    // A passer-by jostles it round: its back to the tree, the chopping range out of reach.
    const glm::vec3 away = Farmer().GetNode()->Position() - Tree(0).GetNode()->Position();
    // atan2(x, z) gives the yaw whose forward z axis points along away: for (1, 0, 0) it is 90
    // degrees.
    Farmer().GetNode()->SetLocalEulerAngles({0.0f, glm::degrees(std::atan2(away.x, away.z)), 0.0f});
    EXPECT_TRUE(RunUntil([&] { return Tree(0).isFull; }, 60.0f))
        << "the farmer stood with its back to the tree";
}

TEST_F(FarmerControlTest, TheRangeForgetsOnlyTheTreeItLeaves) {
    Hire(2);
    AttrackControl_Farmer& reach = *Farmer().attrackControl_Farmer.Get();
    reach.OnTriggerEnter(TreeVolume(0));
    reach.OnTriggerEnter(TreeVolume(1));
    // Both volumes are inside the reach and tree 1, entered last, is the one held, so leaving tree
    // 0 must not clear it.
    reach.OnTriggerExit(TreeVolume(0));
    EXPECT_TRUE(reach.IsIn);
    EXPECT_EQ(reach._cocoaControl.Get(), &Tree(1));
    reach.OnTriggerExit(TreeVolume(1));
    EXPECT_FALSE(reach.IsIn);
    EXPECT_FALSE(reach._cocoaControl);
}

TEST_F(FarmerControlTest, AFarmerTakesNoSecondBoxWhileOneIsFlyingToIt) {
    Hire(2);
    Farmer().farmerCondition = FarmerCondition::GetBox;
    engine::Node& farmer = *Farmer().GetNode();
    EXPECT_TRUE(Tree(0).BoxToPlayer(farmer, 0));
    EXPECT_TRUE(Farmer().BoxFlying());
    // Asked before a frame has passed, while the first box is still in the air.
    EXPECT_FALSE(Tree(1).BoxToPlayer(farmer, 0));
    StepFrames(40);
    EXPECT_FALSE(Farmer().BoxFlying());
    EXPECT_TRUE(Farmer().hasBox);
    EXPECT_TRUE(Farmer().Box->ActiveSelf());
}

TEST_F(FarmerControlTest, ASleepingFarmerNeverWakesByItselfAndTheSlapWakesIt) {
    Hire(1);
    Farmer().farmerCondition = FarmerCondition::Sleep;
    Farmer().AdddizzyFx();
    // 2400 frames are 40 s, with the player's axe kept out of it until the direct trigger call
    // below.
    StepFrames(60 * 40);
    EXPECT_EQ(Farmer().farmerCondition, FarmerCondition::Sleep);
    EXPECT_TRUE(Dizzy());
    ASSERT_TRUE(Farmer().FxDizzy);

    AttrackControl& axe = *PlayerMgr::Instance().attrackControl.Get();
    axe.OnTriggerEnter(*Farmer().GetNode());
    EXPECT_EQ(Farmer().farmerCondition, FarmerCondition::None);
    EXPECT_FALSE(Dizzy());
    EXPECT_FALSE(Farmer().FxDizzy);
}

TEST_F(FarmerControlTest, TheSlapLeavesAnAwakeFarmerAtItsWork) {
    Hire(1);
    Farmer().farmerCondition = FarmerCondition::MoveBox;
    // The timer value is a mark: a slap that restarted the farmer's work would show here even if
    // the condition came out the same.
    Farmer().nowTime = 0.5f;
    PlayerMgr::Instance().attrackControl->OnTriggerEnter(*Farmer().GetNode());
    EXPECT_EQ(Farmer().farmerCondition, FarmerCondition::MoveBox);
    EXPECT_FLOAT_EQ(Farmer().nowTime, 0.5f);
}

TEST_F(FarmerControlTest, EmptyingTheBasketFliesEveryCocoaAndLeavesTheFarmerFreeHanded) {
    Hire(1);
    Farmer().AddBox(Farmer().GetNode()->Position());
    StepFrames(40);
    ASSERT_TRUE(Farmer().hasBox);
    Farmer().UseBox(Farmer().machine);
    EXPECT_FALSE(Farmer().hasBox);
    EXPECT_TRUE(Farmer().IsBoxEmpty);
    EXPECT_FALSE(Farmer().Box->ActiveSelf());
    Farmer().UseBox(Farmer().machine);  // an empty basket gives nothing
    StepFrames(40);
    EXPECT_EQ(Complaints(), "");
}

}  // namespace
