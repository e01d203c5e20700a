/*
 * Checks how a particle effect emits, ages and clears its particles, by reading its live particle
 * list after Play, Stop and scene steps. Effects are configured from JSON, through the component
 * registry or directly with Load. A burst appears within Play itself, while aging, motion and
 * emission by rate need the scene to step.
 */
#include "engine/anim/ParticleEffect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

struct ParticleFixture : ::testing::Test {
    Scene scene;
    Node* node = scene.CreateNode("hitFX");

    // The registry returns a base pointer, hence the cast. A failed cast is reported here, but the
    // null still goes back to the caller.
    ParticleEffect* Make(const nlohmann::json& params) {
        auto* e = dynamic_cast<ParticleEffect*>(
            ComponentRegistry::Instance().Create("ParticleEffect", *node, params));
        EXPECT_NE(e, nullptr);
        return e;
    }
    // Steps the scene for about the given time. The small slack keeps rounding in the sum of dt
    // from adding a step: 0.4 s at 0.05 is 8 steps, not 9.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) scene.Step(dt);
    }
};

TEST_F(ParticleFixture, BurstEmitsItsCountAtOnceAndExpiresAfterTheLifetime) {
    ParticleEffect* e = Make({{"burst", 12}, {"lifetime", 0.5}, {"seed", 7}});
    e->Play();
    EXPECT_EQ(e->Particles().size(), 12u);
    EXPECT_TRUE(e->IsPlaying());
    Run(0.4f);
    EXPECT_EQ(e->Particles().size(), 12u);
    // Brings the age to 0.55 s, past the 0.5 s lifetime. With no rate and no particles left the
    // effect also stops counting as playing.
    Run(0.15f);
    EXPECT_TRUE(e->Particles().empty());
    EXPECT_FALSE(e->IsPlaying());
}

// The second call comes while the first burst is alive; a restart would give 10 particles or begin
// their lives again.
TEST_F(ParticleFixture, PlayWhilePlayingDoesNotBurstAgain) {
    ParticleEffect* e = Make({{"burst", 5}, {"lifetime", 2.0}});
    e->Play();
    scene.Step(0.1f);
    e->Play();
    EXPECT_EQ(e->Particles().size(), 5u);
}

TEST_F(ParticleFixture, ContinuousRateEmitsOverTheDurationAndLoopsRestartTheBurst) {
    struct Case {
        bool loop;
        size_t afterOneAndAHalfSeconds;
    };
    // rate 10/s for a 1 s cycle with 3 at each cycle start; particles live 5 s, so none die.
    for (const Case& c : std::vector<Case>{{false, 13}, {true, 21}}) {
        SCOPED_TRACE(c.loop);
        Scene local;
        Node* n = local.CreateNode("smoke");
        auto* e = n->AddComponent<ParticleEffect>();
        e->Load({{"rate", 10}, {"burst", 3}, {"duration", 1.0}, {"loop", c.loop}, {"lifetime", 5.0}});
        e->Play();
        for (int i = 0; i < 30; ++i) local.Step(0.05f);
        // Thirty steps make 1.5 s. Without the loop that is 3 + 10 = 13; with it, a second burst
        // and half a cycle more give 13 + 3 + 5 = 21. The tolerance of 1 allows for a particle
        // that falls on the edge of a step.
        EXPECT_NEAR(static_cast<double>(e->Particles().size()),
                    static_cast<double>(c.afterOneAndAHalfSeconds), 1.0);
        EXPECT_EQ(e->IsEmitting(), c.loop);
    }
}

TEST_F(ParticleFixture, StopEndsEmissionAndLetsParticlesLiveOutUnlessCleared) {
    ParticleEffect* e = Make({{"rate", 20}, {"loop", true}, {"lifetime", 0.5}});
    e->Play();
    Run(0.5f);
    const size_t alive = e->Particles().size();
    ASSERT_GT(alive, 0u);
    e->Stop();
    // Playing ends at once although particles are still alive.
    EXPECT_FALSE(e->IsPlaying());
    scene.Step(0.05f);
    // Emission ran for a whole lifetime, so the oldest particles are due to expire in this step
    // and no new ones replace them.
    EXPECT_LT(e->Particles().size(), alive);
    Run(0.5f);
    EXPECT_TRUE(e->Particles().empty());

    e->Play();
    Run(0.2f);
    // Passing true removes the living particles in the call itself, without a step.
    e->Stop(true);
    EXPECT_TRUE(e->Particles().empty());
}

// Only the parent is told to play and stop. The child is loaded directly and has its own burst
// count, so its 4 particles show that it ran its own settings.
TEST_F(ParticleFixture, ChildEffectsPlayAndStopWithTheParent) {
    ParticleEffect* parent = Make({{"burst", 2}, {"lifetime", 1.0}});
    auto* child = node->CreateChild("sparks")->AddComponent<ParticleEffect>();
    child->Load({{"burst", 4}, {"lifetime", 1.0}});
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(child->Particles().size(), 4u);
    parent->Stop(true);
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(child->Particles().empty());
}

// With no start speed, gravity alone moves the particle, so x must stay where it was emitted.
TEST_F(ParticleFixture, ParticlesFallAndChangeSizeAndColourOverTheirLife) {
    node->SetLocalPosition({1, 2, 3});
    ParticleEffect* e = Make({{"burst", 1},
                              {"lifetime", 1.0},
                              {"startSpeed", 0.0},
                              {"gravity", {0, -10, 0}},
                              {"size", {0.2, 0.6, 0.0}},
                              {"color", {"#ffffff", "#ff000000"}}});
    e->Play();
    ASSERT_EQ(e->Particles().size(), 1u);
    EXPECT_EQ(e->Particles()[0].position, glm::vec3(1, 2, 3));
    // Five steps of 0.1 s take the particle to half of its 1 s life.
    for (int i = 0; i < 5; ++i) scene.Step(0.1f);
    const Particle& p = e->Particles()[0];
    EXPECT_NEAR(p.size, 0.6f, 1e-4f);  // middle key at half life
    // Green goes from ff to 00 and alpha from opaque, as the first colour gives none, to 00, so
    // both are at one half.
    EXPECT_NEAR(p.color.y, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.w, 0.5f, 1e-4f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    EXPECT_LT(p.position.y, 2.0f - 1.0f);  // fell by about g t^2 / 2 = 1.25 (explicit steps)
}

TEST_F(ParticleFixture, NarrowConeSendsParticlesAlongTheRotatedAxis) {
    node->SetLocalEulerAngles({0, 0, -90});  // local +y turns to world +x
    ParticleEffect* e = Make({{"burst", 20}, {"coneAngle", 0.0}, {"startSpeed", {2.0, 4.0}}});
    e->Play();
    for (const Particle& p : e->Particles()) {
        // A cone angle of 0 leaves no sideways spread, so the whole speed lies on x. The bound
        // sits just under the lowest start speed of 2 to allow for rounding in the rotation.
        EXPECT_GT(p.velocity.x, 1.99f);
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 0.0f, 1e-4f);
    }
}

TEST_F(ParticleFixture, SameSeedGivesTheSameParticlesAndDeactivationClearsThem) {
    ParticleEffect* e = Make({{"burst", 8}, {"coneAngle", 60.0}, {"seed", 42}, {"startSpeed", {1.0, 3.0}}});
    Node* twin = scene.CreateNode("twin");
    auto* f = twin->AddComponent<ParticleEffect>();
    f->Load({{"burst", 8}, {"coneAngle", 60.0}, {"seed", 42}, {"startSpeed", {1.0, 3.0}}});
    e->Play();
    f->Play();
    // Equality is exact because both effects draw the same sequence from the same seed, under the
    // same settings and an equal rotation.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(e->Particles()[i].velocity, f->Particles()[i].velocity);
    node->SetActive(false);
    EXPECT_TRUE(e->Particles().empty());
    EXPECT_FALSE(e->IsPlaying());
    e->Play();  // an inactive effect does not start
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleFixture, PlayOnEnableStartsWhenTheNodeIsShown) {
    // Hidden before the effect is made, so that making it cannot start it and showing the node is
    // what does.
    node->SetActive(false);
    ParticleEffect* e = Make({{"burst", 3}, {"playOnEnable", true}});
    EXPECT_FALSE(e->IsPlaying());
    node->SetActive(true);
    EXPECT_TRUE(e->IsPlaying());
    // The burst is there as soon as the node is shown, before any step.
    EXPECT_EQ(e->Particles().size(), 3u);
}

}  // namespace
}  // namespace engine
