#include "player/RecycleFx.h"

#include <gtest/gtest.h>

#include "engine/anim/ParticleEffect.h"
#include "framework/ObjectPool.h"
#include "support/FreshGame.h"

namespace {

class RecycleFxTest : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        ObjectPool::Instance().Init();
    }
};

TEST_F(RecycleFxTest, ALevelUpBurstPlaysAndReturnsItselfAtScaleOne) {
    engine::Node* fx = ObjectPool::Instance().Get("Fx", "levelUp", false);
    ASSERT_TRUE(fx);
    fx->SetLocalScale(glm::vec3(5.0f));
    auto* r = fx->GetComponent<RecycleFx>();
    ASSERT_TRUE(r);
    r->OnceDemo(2.0f);
    StepFrames(2);
    ASSERT_EQ(r->particleSystems.size(), 2u) << "its own effect and its child's";
    EXPECT_TRUE(r->particleSystems[0]->IsPlaying());
    StepFrames(60 * 2);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(fx->LocalScale(), glm::vec3(1.0f));
    engine::Node* again = ObjectPool::Instance().Get("Fx", "levelUp", false);
    EXPECT_EQ(again, fx);
    StepFrames(1);
    EXPECT_TRUE(r->particleSystems[0]->IsPlaying()) << "plays again when taken again";
}

}  // namespace
