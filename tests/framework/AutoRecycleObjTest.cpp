/*
 * Lets a marker run out its time and checks that it is switched off, announced to the ClearTipSlot
 * listeners by its number and handed back by the pool for a second run.
 */
#include "framework/AutoRecycleObj.h"

#include <gtest/gtest.h>

#include "framework/ObjectPool.h"
#include "support/FreshGame.h"

namespace {

using AutoRecycleObjTest = FreshGame;

TEST_F(AutoRecycleObjTest, TheMarkerReturnsToThePoolAfterItsTimeAndFreesItsTipSlot) {
    ObjectPool::Instance().Init();
    int cleared = -1, alsoTold = 0;
    const engine::Connection hud = AutoRecycleObj::ClearTipSlot.Connect([&](int bh) { cleared = bh; });
    const engine::Connection other = AutoRecycleObj::ClearTipSlot.Connect([&](int) { ++alsoTold; });
    engine::Node* hudNode = scene->CreateNode("hud");
    engine::Node* tip = hudNode->CreateChild("TipMarker(Clone)");
    auto* rec = tip->AddComponent<AutoRecycleObj>();
    rec->bh = 3;
    rec->Time = 0.5f;
    StepFrames(20, 0.02f);  // 0.4 s
    EXPECT_TRUE(tip->ActiveSelf());
    // Ten more frames make 0.6 s, past the 0.5 s limit.
    StepFrames(10, 0.02f);
    EXPECT_FALSE(tip->ActiveSelf());
    EXPECT_EQ(tip->Parent(), hudNode);
    EXPECT_EQ(cleared, 3);
    EXPECT_EQ(alsoTold, 1) << "a second listener is told as well";
    // The pool finds the node under "TipMarker", without the "(Clone)" ending that its own name
    // carries.
    EXPECT_EQ(ObjectPool::Instance().Get("TipMarker", false), tip);
    cleared = -1;
    StepFrames(30, 0.02f);  // shown again: counts down again
    EXPECT_FALSE(tip->ActiveSelf());
    EXPECT_EQ(cleared, 3);
}

}  // namespace
