/*
 * Takes pooled effects through play, expiry and return to ObjectPool, one simulated frame at a
 * time. RecycleFxTest fills the pool before each test. The parameterised suite built on it shows
 * effects under a parent node, both with and without a RecycleFx of their own.
 */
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
    // A scale the effect would not have by itself, so the later check for 1 proves that the return
    // resets it.
    fx->SetLocalScale(glm::vec3(5.0f));
    auto* r = fx->GetComponent<RecycleFx>();
    ASSERT_TRUE(r);
    r->OnceDemo(2.0f);
    StepFrames(2);
    ASSERT_EQ(r->particleSystems.size(), 3u) << "its own effect and its two children's";
    EXPECT_TRUE(r->particleSystems[0]->IsPlaying());
    // With the two frames above this makes 122, about 2.03 s at 60 frames a second, just past the
    // 2 s asked for.
    StepFrames(60 * 2);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_EQ(fx->LocalScale(), glm::vec3(1.0f));
    engine::Node* again = ObjectPool::Instance().Get("Fx", "levelUp", false);
    EXPECT_EQ(again, fx);
    StepFrames(1);
    EXPECT_TRUE(r->particleSystems[0]->IsPlaying()) << "plays again when taken again";
}

struct ShowOnceCase {
    const char* name;  // an effect of the "Fx" folder
    bool ownReturn;    // it carries a RecycleFx
};

class RecycleFxShowOnceTest : public RecycleFxTest, public ::testing::WithParamInterface<ShowOnceCase> {};

TEST_P(RecycleFxShowOnceTest, AnEffectShownOnceStandsAtItsParentsFeetAndGoesBackAfterItsSeconds) {
    engine::Node* parent = scene->CreateNode("worker");
    parent->SetPosition({3.0f, 0.0f, -2.0f});
    engine::Node* fx = RecycleFx::ShowOnce(GetParam().name, parent, 1.0f);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->Parent(), parent);
    EXPECT_EQ(fx->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(fx->GetComponent<RecycleFx>() != nullptr, GetParam().ownReturn);
    // 50 frames are about 0.83 s, short of the 1 s asked for; the 20 after them make 1.17 s, past
    // it.
    StepFrames(50);
    EXPECT_TRUE(fx->ActiveSelf());
    StepFrames(20);
    EXPECT_FALSE(fx->ActiveSelf()) << "back in the pool";
    EXPECT_NE(fx->Parent(), parent);
}

INSTANTIATE_TEST_SUITE_P(Effects, RecycleFxShowOnceTest,
                         ::testing::Values(ShowOnceCase{"levelUp", true}, ShowOnceCase{"SleepFX", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
