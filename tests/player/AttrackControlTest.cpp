/*
 * Drives the player's reach at cocoa trees and the gate that brings out the axe. Entering a tree's
 * area starts a repeating swing tick, and a hit takes pods off the tree if it has any and there is
 * room. Carrying goods or a full tree stops the ticks.
 */
#include "player/AttrackControl.h"

#include <gtest/gtest.h>

#include "player/AxeControl.h"
#include "support/GardenWorld.h"

namespace {

using AttrackControlTest = GardenWorld;

TEST_F(AttrackControlTest, EveryHitKnocksOneToThreePods) {
    Buy(0);
    AttrackControl& reach = *Mgr().attrackControl.Get();
    bool seen[4] = {};
    // The number of pods is random. If the three counts are equally likely, the chance that 60
    // rounds miss one of them is about 3 * (2/3)^60, below one in a billion.
    for (int round = 0; round < 60; ++round) {
        // Every round starts with an empty box and ten pods, so neither a lack of room nor a lack
        // of pods can cut a hit short.
        Tree(0).BoxClearTo0();
        Tree(0).nowCocoaNum = 10;
        Enter(0);
        reach.AttackCocoaTree();
        const int hits = 10 - Tree(0).nowCocoaNum;
        ASSERT_GE(hits, 1);
        ASSERT_LE(hits, 3);
        seen[hits] = true;
        Leave(0);
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(AttrackControlTest, SwingTicksRunAtATreeButOnlyHitWhenItHasPodsAndRoom) {
    Buy(0);
    AttrackControl& reach = *Mgr().attrackControl.Get();
    Enter(0);
    EXPECT_TRUE(reach.IsIn);
    EXPECT_TRUE(reach.IsInvoking("AniAttackCocoaTree"));
    Control().JudgeAttrackTree();  // the swing's hit moment with no pods: nothing
    EXPECT_EQ(Tree(0).nowBoxNumTrue, 0);
    Tree(0).isFull = true;
    Leave(0);
    Enter(0);  // re-entering a full tree cancels the tick
    EXPECT_FALSE(reach.IsInvoking("AniAttackCocoaTree"));
    Leave(0);
    EXPECT_FALSE(reach.IsIn);
}

TEST_F(AttrackControlTest, CarryingStopsTheSwingsAndFreeHandsAllowThemAgain) {
    Buy(0);
    AttrackControl& reach = *Mgr().attrackControl.Get();
    Enter(0);
    // Picking up goods while standing at the tree must cancel the tick already running, not just
    // block the next entry.
    Control().IsCarryChocolate(3);
    EXPECT_TRUE(Control().JudgeCarry());
    EXPECT_FALSE(reach.CanAttrack);
    EXPECT_FALSE(reach.IsInvoking("AniAttackCocoaTree"));
    Control().RemoveChocolate(3);
    EXPECT_FALSE(Control().JudgeCarry());
    EXPECT_TRUE(reach.CanAttrack);
}

struct GateCase {
    float enterZ, leaveZ;
    bool carrying;
    bool startAxe;
    bool wantAxe;
};

TEST_F(AttrackControlTest, TheAxeGateShowsTheAxeTowardsTheGardenAndHidesItAway) {
    engine::Node* gate = scene->CreateNode("AxeGate");
    auto* axeGate = gate->AddComponent<AxeControl>();
    const GateCase cases[] = {
        {-20, -24, false, false, true},   // into the garden
        {-24, -20, false, true, false},   // out of it
        {-20, -24, true, false, false},   // carrying: nothing changes
        {-22, -22, false, false, false},  // in and back out the same side at the same z
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enterZ << " -> " << c.leaveZ);
        // All cases share one player, so what is carried, the condition and the axe are set anew
        // each time.
        Control().chocoNum.clear();
        Control().playerCondition = c.carrying ? PlayerCondition::CarryChocolate : PlayerCondition::CutTree;
        Control().AxeActive(c.startAxe);
        // The gate compares z on entering and leaving, so the player must be moved before each
        // call. From -20 to -24 shows the axe, the reverse hides it, and equal values change
        // nothing.
        Character().SetPosition(glm::vec3(0, 0, c.enterZ));
        axeGate->OnTriggerEnter(Character());
        Character().SetPosition(glm::vec3(0, 0, c.leaveZ));
        axeGate->OnTriggerExit(Character());
        EXPECT_EQ(Control().axe->ActiveSelf(), c.wantAxe);
    }
}

}  // namespace
