/*
 * Lets a marker with a 0.5 s lifetime run out twice and checks that it turns inactive, reports its
 * slot number and can be fetched from the pool again.
 */
#include "framework/AutoRecycleObj.h"

#include <gtest/gtest.h>

#include "framework/ObjectPool.h"
#include "support/FreshGame.h"

namespace {

using AutoRecycleObjTest = FreshGame;

TEST_F(AutoRecycleObjTest, TheMarkerReturnsToThePoolAfterItsTimeAndFreesItsTipSlot) {
    ObjectPool::Instance().Init();
    int cleared = -1;
    AutoRecycleObj::ClearTipSlot = [&](int bh) { cleared = bh; };
    engine::Node* hud = scene->CreateNode("hud");
    engine::Node* tip = hud->CreateChild("TipMarker(Clone)");
    auto* rec = tip->AddComponent<AutoRecycleObj>();
    rec->bh = 3;
    rec->Time = 0.5f;
    StepFrames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(tip->ActiveSelf());
    StepFrames(10, 0.02f);
    EXPECT_FALSE(tip->ActiveSelf());
    EXPECT_EQ(tip->Parent(), hud);
    EXPECT_EQ(cleared, 3);
    // The pool knows the node by its name without "(Clone)". Fetching it also shows it again,
    // which restarts the countdown.
    EXPECT_EQ(ObjectPool::Instance().Get("TipMarker", false), tip);
    cleared = -1;
    StepFrames(30, 0.02f);  // shown again: counts down again
    EXPECT_FALSE(tip->ActiveSelf());
    EXPECT_EQ(cleared, 3);
    // The callback is static and refers to a local variable, so it is cleared before that variable
    // goes away.
    AutoRecycleObj::ClearTipSlot = nullptr;
}

}  // namespace
