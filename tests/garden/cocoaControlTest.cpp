/*
 * Follows one cocoa tree from its locked pad to a full box in the player's hands. Standing on the
 * pad pays gold in timed ticks until the price is met; the unlocked tree then grows pods, hits
 * send them flying to the box, and leaving hands the contents over. Two counts matter throughout:
 * nowBoxNumTrue rises at the hit and nowBoxNum at the landing, so they differ while pods are in
 * the air. Frame counts are chosen to fall just after a timed event.
 */
#include "garden/cocoaControl.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider.h"
#include "framework/LocalSave.h"
#include "player/LabelText.h"
#include "sdkbundle/AdManager.h"
#include "support/BusRecorder.h"
#include "support/GardenWorld.h"

namespace {

using cocoaControlTest = GardenWorld;

std::string Label(const engine::Handle<engine::Node>& n) {
    return LabelText::Get(n.Get()).value_or("<none>");
}

// Coins that have come home stay in the pool as inactive nodes, so the active flag tells the
// flying ones apart.
int FlyingCoins() {
    int n = 0;
    for (const auto& c : ObjectPool::Instance().PoolTrans()->Children())
        n += c->Name() == "money(Clone)" && c->ActiveSelf() ? 1 : 0;
    return n;
}

int Shown(const std::vector<engine::Handle<engine::Node>>& list) {
    int n = 0;
    for (const auto& h : list) n += h && h->ActiveSelf() ? 1 : 0;
    return n;
}

TEST_F(cocoaControlTest, ALockedTreeShowsOnlyItsPadWithThePrice) {
    cocoaControl& t = Tree(0);
    EXPECT_FALSE(t.isUnlock);
    EXPECT_FALSE(t.cocoaTree->ActiveSelf());
    EXPECT_TRUE(t.Unlock->ActiveSelf());
    StepFrames(31);
    EXPECT_EQ(Label(t.text), "5");
    // Two seconds are longer than the 1.33 s a pod needs, so an unlocked tree would have grown one
    // by now.
    StepFrames(120);
    EXPECT_EQ(t.nowCocoaNum, 0);  // no growth while locked
}

struct PayCase {
    int gold, price;
    int wantGold, wantRemaining;
    bool coins;
};

TEST_F(cocoaControlTest, EachPayingTickTakesWhatThePlayerCanPay) {
    const PayCase cases[] = {
        {120, 500, 0, 380, true},
        {500, 500, 0, 0, true},
        {0, 500, 0, 500, false},
        {30, 50, 0, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " into " << c.price);
        // The last tree is the one still locked. Its index is worked out afresh because the case
        // that pays in full adds a tree.
        cocoaControl& t = Tree(Garden().cocoaControls.size() - 1);
        // The price lives in three places, the tree, the save and the label, and all are set so
        // that the case starts consistent.
        t.money = c.price;
        Garden().LockMoney(c.price);
        LabelText::Set(t.text.Get(), std::to_string(c.price));
        CurrencyMgr::Instance().Gold(c.gold);
        // The request counter keeps running from case to case, so the difference is compared.
        const int ads = AdManager::InterstitialRequests();
        Enter(Garden().cocoaControls.size() - 1);
        StepFrames(16);  // the first tick comes after 0.25 s
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.wantGold);
        EXPECT_EQ(AdManager::InterstitialRequests() - ads, c.coins ? 1 : 0);
        // The number of coins does not depend on the sum: 30 and 500 gold both send four.
        EXPECT_EQ(FlyingCoins(), c.coins ? 4 : 0);
        if (c.wantRemaining == 0) {
            EXPECT_TRUE(t.isUnlock);
            EXPECT_EQ(Garden().GardenLv(), 1);
        } else {
            EXPECT_EQ(t.money, c.wantRemaining);
            EXPECT_EQ(LocalSave::GetInt("LOCKMONEY0", -1), c.wantRemaining);
            // Still on the pad, but the gold is at 0 in the cases that come here, so the remaining
            // price holds while the label catches up.
            StepFrames(31);
            EXPECT_EQ(Label(t.text), std::to_string(c.wantRemaining));
        }
        Leave(Garden().cocoaControls.size() - 1);
        StepFrames(80);  // every coin home
    }
}

TEST_F(cocoaControlTest, LaterTicksWithNoGoldLeftFlyNoCoins) {
    CurrencyMgr::Instance().Gold(2);
    Enter(0);
    StepFrames(16);
    // Read after the first tick, which took the 2 gold and left 3 of the price of 5; what follows
    // must add nothing.
    const int ads = AdManager::InterstitialRequests();
    StepFrames(60);
    EXPECT_EQ(AdManager::InterstitialRequests(), ads);
    EXPECT_EQ(Tree(0).money, 3);
}

TEST_F(cocoaControlTest, WalkingOnThePadPaysNothingUntilThePlayerStops) {
    CurrencyMgr::Instance().Gold(3);
    Enter(0);
    Drag(40, 0);
    Walk(30);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 3);
    // Releasing the joystick stops the player on the pad. The next tick then takes all 3 gold,
    // leaving 2 of 5.
    Touch(SendType::CtrlUp, 0, 0);
    Walk(16);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(Tree(0).money, 2);
    Leave(0);
    StepFrames(30);
    CurrencyMgr::Instance().Gold(10);
    StepFrames(30);  // off the pad: nothing taken
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 10);
}

TEST_F(cocoaControlTest, AnUnlockedTreeGrowsAPodEveryFourThirdsOfASecondUpToTen) {
    Buy(0);
    cocoaControl& t = Tree(0);
    ASSERT_TRUE(t.isUnlock);
    EXPECT_TRUE(t.cocoaTree->ActiveSelf());
    // 79 frames are 1.317 s, just short of the 1.333 s for a pod.
    StepFrames(79);
    EXPECT_EQ(t.nowCocoaNum, 0);
    StepFrames(4);  // 1.33 s and a frame or two of accumulated rounding
    EXPECT_EQ(t.nowCocoaNum, 1);
    // Ten pods take 13.33 s and an eleventh would be due at 14.67 s. About 15.4 s have passed
    // after this step, so the limit itself is tested.
    StepFrames(60 * 14);
    EXPECT_EQ(t.nowCocoaNum, 10);
    EXPECT_TRUE(t.isCocoaMax);
    EXPECT_EQ(Shown(t.cocoaSum), 10);
}

TEST_F(cocoaControlTest, TenQuickHitsCountTheBoxFullBeforeThePodsLand) {
    Buy(0);
    Grow(0, 10);
    cocoaControl& t = Tree(0);
    for (int i = 0; i < 10; ++i) t.DecreaseCocoa(glm::vec3(0, 0, 0));
    EXPECT_EQ(t.nowBoxNumTrue, 10);
    EXPECT_TRUE(t.isFull);
    EXPECT_EQ(Label(t.cocoatxt), "Max");
    EXPECT_EQ(t.nowBoxNum, 0);
    t.DecreaseCocoa(glm::vec3(0, 0, 0));  // full box: the tree only shakes
    EXPECT_EQ(t.nowCocoaNum, 0);
    StepFrames(31);
    EXPECT_EQ(t.nowBoxNum, 10);
    EXPECT_EQ(Shown(t.BoxCocoaSum), 10);
    EXPECT_TRUE(t.boxControl->isFull);
    EXPECT_TRUE(t.flycocoa.empty());
}

TEST_F(cocoaControlTest, AHitWithTheBoxFullKeepsThePods) {
    Buy(0);
    Grow(0, 3);
    cocoaControl& t = Tree(0);
    t.isFull = true;
    // Growth may have gone past the three asked for, so the actual number is kept for comparison.
    const int pods = t.nowCocoaNum;
    t.DecreaseCocoa(glm::vec3(1, 0, 0));
    EXPECT_EQ(t.nowCocoaNum, pods);
    EXPECT_EQ(t.nowBoxNumTrue, 0);
}

TEST_F(cocoaControlTest, LeavingWithThreeLandedAndTwoInFlightHandsOverFive) {
    Buy(0);
    Grow(0, 5);
    cocoaControl& t = Tree(0);
    Enter(0);
    for (int i = 0; i < 3; ++i) t.DecreaseCocoa(glm::vec3(0));
    // Lets the first three land. The next two are hit without a further frame, so they are in
    // flight when the player leaves.
    StepFrames(31);
    for (int i = 0; i < 2; ++i) t.DecreaseCocoa(glm::vec3(0));
    ASSERT_EQ(t.nowBoxNum, 3);
    Leave(0);
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CarryFlyCocoa);
    EXPECT_EQ(t.nowBoxNum, 0);
    EXPECT_EQ(t.nowBoxNumTrue, 0);
    EXPECT_EQ(Shown(t.BoxCocoaSum), 0);
    EXPECT_TRUE(t.flycocoa.empty());
    EXPECT_FALSE(Control().axe->ActiveSelf());
    StepFrames(31);
    EXPECT_EQ(Control().cocoaNum, 5);
}

TEST_F(cocoaControlTest, NothingIsHandedOverBeforeALandingOrWhileCarryingChocolate) {
    Buy(0);
    Grow(0, 3);
    cocoaControl& t = Tree(0);
    Enter(0);
    t.DecreaseCocoa(glm::vec3(0));
    Leave(0);  // the pod is still in flight
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CutTree);
    StepFrames(31);
    ASSERT_EQ(t.nowBoxNum, 1);
    Control().IsCarryChocolate(3);
    Enter(0);
    Leave(0);
    EXPECT_EQ(Control().playerCondition, PlayerCondition::CarryChocolate);
    EXPECT_EQ(t.nowBoxNum, 1);
}

TEST_F(cocoaControlTest, ATreeUnlockedWhileTheReachIsInsideStartsChoppingAtOnce) {
    CurrencyMgr::Instance().Gold(5);
    Enter(0);
    EXPECT_FALSE(Mgr().attrackControl->IsIn);  // a locked tree is not chopped
    StepFrames(16);
    ASSERT_TRUE(Tree(0).isUnlock);
    EXPECT_TRUE(Mgr().attrackControl->IsIn);
    EXPECT_TRUE(Mgr().attrackControl->IsInvoking("AniAttackCocoaTree"));
}

TEST_F(cocoaControlTest, APlayerPayingFromWhereTheTrunkGrowsStepsOutOfIt) {
    // Solid trunk and body as the game's assets have them.
    for (engine::Node* n : {&TreeVolume(0), &Character()})
        n->AddComponent<engine::CircleCollider>()->radius = 0.35f;
    const glm::vec3 trunk = TreeVolume(0).Position();
    const glm::vec3 offset(0.2f, 0.0f, 0.1f);  // half a body from the trunk's middle
    // The character has to stand there before Buy, since the unlocking is what brings the trunk up
    // around it.
    Character().SetPosition(trunk + offset);
    Buy(0);
    ASSERT_TRUE(Tree(0).isUnlock);
    glm::vec3 off = Character().Position() - trunk;
    off.y = 0.0f;
    EXPECT_GE(glm::length(off), 0.7f) << "trunk 0.35 + body 0.35";
    // A dot product above 0.99 allows a turn of about 8 degrees from the original direction.
    EXPECT_GT(glm::dot(glm::normalize(off), glm::normalize(offset)), 0.99f) << "straight away from it";
}

}  // namespace
