/*
 * Checks the two things the player can carry: a stack of up to five chocolates, and a box of cocoa
 * that arrives and leaves by flight. Stack tests put items on with IsCarryChocolate and take them
 * off with RemoveChocolate or through the CarriedStack interface; box tests launch a flight with
 * AddBox and step frames until it lands. Both change playerCondition and tell the HUD over the
 * message bus, and a BusRecorder catches the messages sent after it is created.
 */
#include "player/PlayerControl.h"

#include <gtest/gtest.h>

#include "framework/WindowMgr.h"
#include "hud/BattleWindow.h"
#include "player/AttrackControl.h"
#include "player/ChocolateEndControl.h"
#include "support/BusRecorder.h"
#include "support/PlayerWorld.h"

namespace {

using PlayerControlTest = PlayerWorld;

TEST_F(PlayerControlTest, AFullStackTakesNothingAndSendsNothing) {
    for (int i = 0; i < 5; ++i) Control().IsCarryChocolate(3);
    // Created after the stack is full, so the five messages of filling it are left out and the
    // list must stay empty.
    BusRecorder<SendType::ChocolateNumChange> bus;
    EXPECT_TRUE(Control().SearchChocolateMax());
    Control().IsCarryChocolate(5);
    EXPECT_EQ(Control().nowChocolateNum(), 5);
    EXPECT_EQ(Control().chocoNum.size(), 5u);
    EXPECT_TRUE(bus.messages.empty());
}

// Codes 3, 5 and 7 are kinds 1, 2 and 3. From 3, 5, 3 the lowest 3 is taken, leaving 5, 3. The
// message lists the kind in each slot from the bottom, with 0 for an empty one: 2, 1, 0, 0, 0.
TEST_F(PlayerControlTest, RemovingAnItemShiftsTheRestDownAndTellsTheHudTheKinds) {
    for (int code : {3, 5, 3}) Control().IsCarryChocolate(code);
    for (int i = 0; i < 3; ++i)
        Control().ChocolateEnds[static_cast<size_t>(i)]->SetActive(true);  // flights landed
    EXPECT_FALSE(Control().axe->ActiveSelf());
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CarryChocolate);
    BusRecorder<SendType::ChocolateNumChange> bus;
    Control().RemoveChocolate(3);
    EXPECT_EQ(Control().chocoNum, (std::vector<int>{5, 3}));
    EXPECT_EQ(Control().chocolateEndControls[0]->bh, 5);
    EXPECT_EQ(Control().chocolateEndControls[1]->bh, 3);
    EXPECT_FALSE(Control().ChocolateEnds[2]->ActiveSelf());
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(bus.messages[0].kinds, (std::vector<int>{2, 1, 0, 0, 0}));
    EXPECT_TRUE(Control().GetEndChocolatebh2D(5));
    EXPECT_FALSE(Control().GetEndChocolatebh2D(7));
}

TEST_F(PlayerControlTest, AsACarriedStackThePlayerGivesAnyCarriedKindFromTheTopSlot) {
    for (int code : {3, 5}) Control().IsCarryChocolate(code);
    CarriedStack& stack = Control();
    EXPECT_TRUE(stack.HandsOver());
    EXPECT_TRUE(stack.CarriesFor(1)) << "kind 1 lies under the top item";
    EXPECT_TRUE(stack.CarriesFor(2));
    EXPECT_FALSE(stack.CarriesFor(3));
    // With two items carried the top slot is index 1, so the position comes from there even when
    // the item given lies lower down.
    EXPECT_EQ(stack.TopPosition(), Control().ChocolateEnds[1]->Position());
    stack.GiveFor(1);
    EXPECT_EQ(Control().chocoNum, std::vector<int>{5});
    stack.GiveFor(1);  // none left of that kind
    EXPECT_EQ(Control().nowChocolateNum(), 1);
}

// The condition returns to CutTree with the last item, but the axe stays hidden. UseBox differs
// here, as it shows the axe again.
TEST_F(PlayerControlTest, RemovingTheLastItemFreesTheHandsButLeavesTheAxeAway) {
    Control().IsCarryChocolate(9);
    Control().RemoveChocolate(9);
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CutTree);
    EXPECT_EQ(Control().nowChocolateNum(), 0);
    EXPECT_FALSE(Control().axe->ActiveSelf());
    Control().RemoveChocolate(9);  // nothing left: nothing happens
    EXPECT_EQ(Control().nowChocolateNum(), 0);
}

// The count and the list of codes are read separately, so a removal that lowered the count without
// finding the code would leave them at 1 and 2.
TEST_F(PlayerControlTest, RemovingACodeThatIsNotCarriedKeepsTheCountInStepWithTheStack) {
    Control().IsCarryChocolate(3);
    Control().IsCarryChocolate(5);
    Control().RemoveChocolate(7);
    EXPECT_EQ(Control().nowChocolateNum(), 2);
    EXPECT_EQ(Control().chocoNum.size(), 2u);
}

TEST_F(PlayerControlTest, TheHudCountsTheCarriedChocolateByKind) {
    WindowMgr::Instance().OpenWindow("BattleWindow");
    BattleWindow* hud = BattleWindow::Instance();
    ASSERT_NE(hud, nullptr);
    for (int code : {3, 7, 3}) Control().IsCarryChocolate(code);  // kinds 1, 3, 1
    // The counts by kind start at index 2 of SourceNum, so kind k is at index k + 1. Two of kind 1
    // and one of kind 3 give 2, 0, 1, 0, 0.
    EXPECT_EQ(std::vector<int>(hud->SourceNum.begin() + 2, hud->SourceNum.end()),
              (std::vector<int>{2, 0, 1, 0, 0}));
}

TEST_F(PlayerControlTest, TheStackOfTheCurrentWorldIsShown) {
    Control().IsCarryChocolate(3);
    EXPECT_TRUE(Control().ChocolateSum->ActiveSelf());
    EXPECT_FALSE(Control().ChocolateSum1->ActiveSelf());
}

TEST_F(PlayerControlTest, ABoxFliesOntoThePlayerAndLandsWithItsCount) {
    BusRecorder<SendType::ChocoaCarryChange> bus;
    Control().AddBox(glm::vec3(3, 0, -15), 7);
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CarryFlyCocoa);
    EXPECT_TRUE(Control().JudgeCarry() == false);
    // The flight takes about half a second. Until it lands the condition is CarryFlyCocoa and
    // JudgeCarry is false; the count, the visible box and the bus message come with the landing.
    StepFrames(31);
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CarryCocoa);
    EXPECT_EQ(Control().cocoaNum, 7);
    EXPECT_TRUE(Control().Box->ActiveSelf());
    int shown = 0;
    for (const auto& c : Control().cocoaSum) shown += c->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 7);
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(bus.messages[0].cocoa, 7);
    EXPECT_TRUE(Control().JudgeCarry());
    EXPECT_FALSE(Control().attrackControl->CanAttrack);
    // The box that flew goes back to the pool; the one now shown is the player's own Box node.
    EXPECT_EQ(ObjectPool::Instance().poolDic["woodBacket(Clone)"].size(), 1u);
}

// The second box starts 10 frames after the first, while that is still in the air. The counts 4
// and 6 must reach their own landings, and the later one replaces the earlier: the player ends
// with 6, not 10.
TEST_F(PlayerControlTest, TwoOverlappingBoxFlightsEachLandWithTheirOwnCount) {
    BusRecorder<SendType::ChocoaCarryChange> bus;
    Control().AddBox(glm::vec3(3, 0, -15), 4);
    StepFrames(10);
    Control().AddBox(glm::vec3(3, 0, -15), 6);
    StepFrames(40);
    ASSERT_EQ(bus.messages.size(), 2u);
    EXPECT_EQ(bus.messages[0].cocoa, 4);
    EXPECT_EQ(bus.messages[1].cocoa, 6);
    EXPECT_EQ(Control().cocoaNum, 6);
}

TEST_F(PlayerControlTest, UsingTheBoxFliesEveryCocoaAndFreesTheHands) {
    Control().AddBox(glm::vec3(0, 0, -15), 3);
    StepFrames(31);
    // Created after the landing, so the one message it holds is the 0 sent by UseBox.
    BusRecorder<SendType::ChocoaCarryChange> bus;
    Control().UseBox(glm::vec3(2, 0, -17));
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CutTree);
    EXPECT_FALSE(Control().Box->ActiveSelf());
    EXPECT_TRUE(Control().axe->ActiveSelf());
    EXPECT_TRUE(Control().attrackControl->CanAttrack);
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(bus.messages[0].cocoa, 0);
    StepFrames(31);
    // The message and the free hands come at once, but the three cocoas reach the pool when their
    // flights end.
    EXPECT_EQ(ObjectPool::Instance().poolDic["cocoa(Clone)"].size(), 3u);
}

TEST_F(PlayerControlTest, UsingAnEmptyBoxFliesNothingAndOnlyResets) {
    BusRecorder<SendType::ChocoaCarryChange> bus;
    Control().UseBox(glm::vec3(2, 0, -17));
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CutTree);
    EXPECT_TRUE(bus.messages.empty());
    EXPECT_EQ(ObjectPool::Instance().PoolTrans()->ChildCount(), 0u);
}

}  // namespace
