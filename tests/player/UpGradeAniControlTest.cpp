/*
 * Takes the upgrade animation from the object pool, starts it with an amount still to pay and a
 * total, and steps frames by hand so that each check falls at a known moment. The bar starts at
 * the paid share and fills towards 1 while the label counts the rest down to 0.
 */
#include "player/UpGradeAniControl.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "framework/ObjectPool.h"
#include "player/LabelText.h"
#include "support/FreshGame.h"

namespace {

class UpGradeAniControlTest : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        ObjectPool::Instance().Init();
    }
};

TEST_F(UpGradeAniControlTest, TheUpgradeAnimationCountsDownWhileTheBarFills) {
    engine::Node* ani = ObjectPool::Instance().Get("Fx", "UpGradeAni", false);
    ASSERT_TRUE(ani);
    auto* c = ani->GetComponent<UpGradeAniControl>();
    ASSERT_TRUE(c);
    // 300 of 1000 is still to pay, so the bar starts at 1 - 300/1000 = 0.7.
    c->OnStart(300, 1000);
    auto* bar = c->percent->GetComponent<engine::Image>();
    StepFrames(1);
    EXPECT_NEAR(bar->fillAmount, 0.7f, 0.02f);
    StepFrames(29);
    // Near halfway: the bar has covered half of 0.7 to 1, and the label half of 300 to 0, about
    // 150.
    EXPECT_NEAR(bar->fillAmount, 0.85f, 0.03f);
    const int shown = LabelText::Number(c->numtxt.Get());
    EXPECT_GT(shown, 100);
    EXPECT_LT(shown, 200);
    StepFrames(35);
    EXPECT_FALSE(ani->ActiveSelf()) << "back in the pool";
    EXPECT_EQ(LabelText::Get(c->numtxt.Get()).value_or(""), "0");
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
}

TEST_F(UpGradeAniControlTest, TheUpgradeAnimationOfALevelWithoutAPriceShowsAFullBar) {
    engine::Node* ani = ObjectPool::Instance().Get("Fx", "UpGradeAni", false);
    auto* c = ani->GetComponent<UpGradeAniControl>();
    c->OnStart(0, 0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(c->percent->GetComponent<engine::Image>()->fillAmount, 1.0f);
}

}  // namespace
