/*
 * Checks how joystick input becomes walking and facing, how upgrade levels set prices and
 * strength, and how coins fly to a pad. Touch messages reach PlayerMgr over the bus and set
 * nowDirection; the following frames move and turn the character. Upgrade levels go through
 * PowerLv and SpeedLv, which load the next price and save it under keys ending in the world
 * number. Since saved values and the world are read when the player is set up, the upgrade
 * fixtures write them in BeforePlayer.
 */
#include "player/PlayerMgr.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"

#include "framework/LocalSave.h"
#include "player/AttrackControl.h"
#include "player/CurrencyMgr.h"
#include "sdkbundle/AdManager.h"
#include "support/PlayerWorld.h"

namespace {

using PlayerMgrTest = PlayerWorld;

constexpr float kDt = 1.0f / 60.0f;

TEST_F(PlayerMgrTest, ThePlayerStartsAtItsWorldSpotWithFreshUpgrades) {
    EXPECT_NEAR(glm::distance(Character().Position(), glm::vec3(0, 0, -21)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Mgr().speed, 0.14f);
    EXPECT_EQ(Control().Power, 5);
    EXPECT_FALSE(Character().Find("GuideArrowRoot")->ActiveSelf());
    EXPECT_EQ(Mgr().attrackControl.Get(), Character().Find("AttrackPos")->GetComponent<AttrackControl>());
}

// The drag is in pixels. A deflection longer than 40 is scaled down to 40 with its direction kept:
// (30, 40) has length 50, so it is multiplied by 0.8 to give (24, 32).
struct DragCase {
    glm::vec2 drag;
    glm::vec2 direction;  // expected joystick deflection
    float a;              // expected squared-deflection share
    PlayerMoveCondition condition;
};

// The condition changes to Move somewhere between a length of 10, as in (6, 8), and 13, as in (12,
// 5).
TEST_F(PlayerMgrTest, TheJoystickClampsItsDeflectionAndWalksOnlyAboveTheThreshold) {
    const DragCase cases[] = {
        {{30, 40}, {24, 32}, 1.0f, PlayerMoveCondition::Move},
        {{6, 8}, {6, 8}, 0.0625f, PlayerMoveCondition::Idle},
        {{12, 5}, {12, 5}, 169.0f / 1600.0f, PlayerMoveCondition::Move},
        {{-400, 0}, {-40, 0}, 1.0f, PlayerMoveCondition::Move},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
        const glm::vec3 before = Character().Position();
        Drag(c.drag.x, c.drag.y);
        EXPECT_NEAR(Mgr().nowDirection.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(Mgr().nowDirection.y, c.direction.y, 1e-4f);
        Walk(60);
        EXPECT_EQ(Mgr().playerMoveCondition, c.condition);
        EXPECT_EQ(Mgr().attrackControl->IsMove, c.condition == PlayerMoveCondition::Move);
        // One second of walking: deflection x speed on (x, z), nothing vertical.
        const glm::vec3 moved = Character().Position() - before;
        // The distance is checked for the Idle case too: (6, 8) at speed 0.14 gives 0.84 and 1.12
        // in a second, while a full (24, 32) gives 3.36 and 4.48.
        EXPECT_NEAR(moved.x, c.direction.x * Mgr().speed * 60 * kDt, 0.05f);
        EXPECT_NEAR(moved.z, c.direction.y * Mgr().speed * 60 * kDt, 0.05f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
        // The release brings the deflection back to zero, so the next case starts from a character
        // at rest.
        Touch(SendType::CtrlUp, 0, 0);
    }
}

struct FacingCase {
    glm::vec2 drag;
    float yaw;
};

// Yaw 0 looks along +z and a drag to the right gives 90. Comparing the forward vector and not the
// angle makes -180 and 180 count as the same facing.
TEST_F(PlayerMgrTest, TheCharacterFacesTheDragAndKeepsItAfterRelease) {
    const FacingCase cases[] = {{{0, 30}, 0.0f}, {{30, 0}, 90.0f}, {{-30, 0}, -90.0f}, {{0, -30}, -180.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
        Drag(c.drag.x, c.drag.y);
        Touch(SendType::CtrlUp, 0, 0);
        const glm::vec3 before = Character().Position();
        Walk(3);
        EXPECT_EQ(Character().Position(), before);  // stops at once
        const glm::vec3 f = Character().Forward();
        const float rad = glm::radians(c.yaw);
        EXPECT_NEAR(f.x, std::sin(rad), 1e-4f);
        EXPECT_NEAR(f.z, std::cos(rad), 1e-4f);
    }
}

TEST_F(PlayerMgrTest, BeforeAnyTouchTheCharacterFacesLeftAndAPressAloneDoesNotMoveIt) {
    Walk(1);
    EXPECT_NEAR(Character().Forward().x, -1.0f, 1e-4f);  // yaw -90 before any drag
    Touch(SendType::CtrlDown, 100, 100);
    const glm::vec3 before = Character().Position();
    Walk(10);
    EXPECT_EQ(Character().Position(), before);
    EXPECT_EQ(Mgr().playerMoveCondition, PlayerMoveCondition::Idle);
}

// The facing is written only when it or the character's rotation changed: a turn made by
// anything else is undone on the next frame, as when it was written every frame.
TEST_F(PlayerMgrTest, AFacingTurnedAwayBySomethingElseIsRestoredOnTheNextFrame) {
    Walk(2);
    const glm::quat facing = Character().LocalRotation();
    // Turned to yaw 10 from outside, with no new drag, so the facing itself has not changed and
    // the character's rotation is the one thing that shows the difference.
    Character().SetLocalEulerAngles({0, 10, 0});
    Walk(1);
    EXPECT_EQ(Character().LocalRotation(), facing);
    EXPECT_NEAR(Character().Forward().x, -1.0f, 1e-4f);
}

TEST_F(PlayerMgrTest, TheJoystickBaseAppearsUnderTheFingerAndTheKnobFollowsTheDrag) {
    engine::Node* hud = scene->CreateNode("MouseControl");
    engine::Node* base = hud->CreateChild("In");
    engine::Node* knob = base->CreateChild("Out");
    hud->SetActive(false);
    Mgr().UseJoystick(hud, base, knob);
    Mgr().SetInterfaceSize(1080, 1920);
    Drag(30, 40, 270, 480);
    EXPECT_TRUE(hud->ActiveSelf());
    // The press at (270, 480) lands at (540, 960) in interface units, a factor of 2. The knob
    // shows the whole drag as (60, 80), while walking uses the drag cut to 40 pixels.
    EXPECT_NEAR(base->LocalPosition().x, 540.0f, 1e-3f);
    EXPECT_NEAR(base->LocalPosition().y, 960.0f, 1e-3f);
    // The knob under the finger in interface units (2 per pixel here); walking takes 40 pixels.
    EXPECT_NEAR(knob->LocalPosition().x, 60.0f, 1e-3f);
    EXPECT_NEAR(knob->LocalPosition().y, 80.0f, 1e-3f);
    EXPECT_NEAR(Mgr().nowDirection.x, 24.0f, 1e-3f);
    EXPECT_NEAR(Mgr().nowDirection.y, 32.0f, 1e-3f);
    Touch(SendType::CtrlUp, 0, 0);
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_EQ(Mgr().nowDirection, glm::vec3(0.0f));
}

TEST_F(PlayerMgrTest, TheKnobStopsAtTheBasesRimWhileWalkingKeepsTheFortyPixelDeflection) {
    engine::Node* hud = scene->CreateNode("MouseControl");
    engine::Node* base = hud->CreateChild("In");
    // A base 300 wide has its rim at 150, and this size is what limits the knob. The base in the
    // test above has no RectTransform, and its knob is not held back.
    base->AddComponent<engine::RectTransform>()->sizeDelta = {300, 300};
    engine::Node* knob = base->CreateChild("Out");
    Mgr().UseJoystick(hud, base, knob);
    Mgr().SetInterfaceSize(1080, 1920);
    Drag(0, 200, 270, 300);  // 400 interface units up: the rim is at 150
    EXPECT_NEAR(knob->LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(knob->LocalPosition().y, 150.0f, 1e-3f);
    // Knob and walking have separate limits: the knob stops at 150 interface units while the same
    // drag of 200 pixels gives a deflection of 40.
    EXPECT_NEAR(glm::length(Mgr().nowDirection), PlayerMgr::JoystickRadius, 1e-3f);
}

TEST_F(PlayerMgrTest, ABarePressKeepsTheFacingUntilTheFirstDrag) {
    Drag(30, 0);  // face right
    Touch(SendType::CtrlUp, 0, 0);
    Walk(2);
    ASSERT_NEAR(Character().Forward().x, 1.0f, 1e-4f);
    // A new press far to the left of the old drag point: no swivel while the finger rests.
    Touch(SendType::CtrlDown, 400, 300);
    Walk(5);
    EXPECT_NEAR(Character().Forward().x, 1.0f, 1e-4f);
    Touch(SendType::CtrlDrag, 400, 330);  // then up
    Walk(1);
    EXPECT_NEAR(Character().Forward().z, 1.0f, 1e-4f);
}

// ---------------------------------------------------------------- upgrades

struct PriceCase {
    int world;
    std::vector<int> power;
    std::vector<int> speed;
};

class PlayerUpgradeTest : public PlayerWorld, public testing::WithParamInterface<PriceCase> {
protected:
    // The world must be chosen before the player is set up, because the test expects the first
    // prices of that world to be loaded already.
    void BeforePlayer() override { LevelMgr::Instance().level(GetParam().world); }
};

// In world 0, power level 1 loads 500 and level 15 loads 0. Strength is the level plus 5, up to
// 20, and speed grows by 0.02 a level, from 0.14 to 0.26 at level 6.
TEST_P(PlayerUpgradeTest, EveryLevelLoadsTheNextPriceOfItsWorld) {
    const PriceCase& c = GetParam();
    EXPECT_EQ(Mgr().PowerMoney(), c.power[0]);
    EXPECT_EQ(Mgr().SpeedMoney(), c.speed[0]);
    for (int lv = 1; lv <= PlayerMgr::PowerLvMax; ++lv) {
        Mgr().PowerLv(lv);
        EXPECT_EQ(Mgr().PowerMoney(), lv < PlayerMgr::PowerLvMax ? c.power[static_cast<size_t>(lv)] : 0)
            << lv;
        EXPECT_EQ(Control().Power, lv + 5);
    }
    for (int lv = 1; lv <= PlayerMgr::SpeedLvMax; ++lv) {
        Mgr().SpeedLv(lv);
        EXPECT_EQ(Mgr().SpeedMoney(), lv < PlayerMgr::SpeedLvMax ? c.speed[static_cast<size_t>(lv)] : 0)
            << lv;
        EXPECT_FLOAT_EQ(Mgr().speed, 0.14f + 0.02f * lv);
    }
    const std::string w = std::to_string(c.world);
    // The default of -1 tells a missing key from a saved 0, which is a real value for the price at
    // the top level.
    EXPECT_EQ(LocalSave::GetInt("POWERLV" + w, -1), 15);
    EXPECT_EQ(LocalSave::GetInt("SPEEDMONEY" + w, -1), 0);
}

// Takes its own copy of the list, so the shared price tables keep their values.
std::vector<int> Times(std::vector<int> v, int k) {
    for (int& x : v) x *= k;
    return v;
}

// After the first entry, index n holds 7000 / (15 - n) without the fraction: 7000 / 14 is 500,
// 7000 / 13 is 538, and the last is 7000 / 1.
const std::vector<int> kPower{100,  500,  538,  583,  636,  700,  777, 875,
                              1000, 1166, 1400, 1750, 2333, 3500, 7000};
const std::vector<int> kSpeed{100, 1000, 2000, 3000, 4000, 5000};

INSTANTIATE_TEST_SUITE_P(Worlds, PlayerUpgradeTest,
                         testing::Values(PriceCase{0, kPower, kSpeed},
                                         PriceCase{1, Times(kPower, 2), Times(kSpeed, 2)}));

// A level set during play that lies outside the track is refused, not clamped: 16 and -1 leave
// power at 3 with its price of 583, and the refused speed level 7 is not saved either.
TEST_F(PlayerMgrTest, ALevelPastTheTopChangesNothing) {
    Mgr().PowerLv(3);
    EXPECT_EQ(Control().Power, 8);
    EXPECT_EQ(Mgr().PowerMoney(), 583);
    Mgr().PowerLv(16);
    Mgr().SpeedLv(7);
    Mgr().PowerLv(-1);
    EXPECT_EQ(Mgr().PowerLv(), 3);
    EXPECT_EQ(Mgr().PowerMoney(), 583);
    EXPECT_EQ(LocalSave::GetInt("POWERLV0", -1), 3);
    EXPECT_FALSE(LocalSave::HasKey("SPEEDLV0"));
}

// The first three values are written to the save and the last three are expected after loading. A
// powerMoney of 0 means that no price is saved.
struct SavedCase {
    int powerLv, speedLv, powerMoney;
    int wantPowerLv, wantSpeedLv, wantPowerMoney;
};

class PlayerSavedUpgradeTest : public PlayerWorld, public testing::WithParamInterface<SavedCase> {
protected:
    void BeforePlayer() override {
        LocalSave::SetInt("POWERLV0", GetParam().powerLv);
        LocalSave::SetInt("SPEEDLV0", GetParam().speedLv);
        if (GetParam().powerMoney != 0) LocalSave::SetInt("POWERMONEY0", GetParam().powerMoney);
    }
};

// Unlike a level set during play, a loaded one is clamped: -4 becomes 0 and 99 becomes 15. With no
// price saved, or a negative one such as -50, the table gives the price for the level, so level 2
// costs 538.
TEST_P(PlayerSavedUpgradeTest, SavedLevelsOutsideTheirTrackAreClampedAndPricesNeverNegative) {
    const SavedCase& c = GetParam();
    EXPECT_EQ(Mgr().PowerLv(), c.wantPowerLv);
    EXPECT_EQ(Mgr().SpeedLv(), c.wantSpeedLv);
    EXPECT_EQ(Mgr().PowerMoney(), c.wantPowerMoney);
    EXPECT_EQ(Control().Power, c.wantPowerLv + 5);
    EXPECT_FLOAT_EQ(Mgr().speed, 0.14f + 0.02f * c.wantSpeedLv);
}

INSTANTIATE_TEST_SUITE_P(Saves, PlayerSavedUpgradeTest,
                         testing::Values(SavedCase{3, 2, 0, 3, 2, 583}, SavedCase{-4, -1, 0, 0, 0, 100},
                                         SavedCase{99, 40, 0, 15, 6, 0}, SavedCase{2, 0, -50, 2, 0, 538}));

// ---------------------------------------------------------------- coin flights

TEST_F(PlayerMgrTest, APayingTickFliesFourCoinsToThePadAndRequestsOneInterstitial) {
    const int before = AdManager::InterstitialRequests();
    const glm::vec3 pad(5, 0, -10);
    Mgr().ShowDecreaseGold(pad);
    EXPECT_EQ(AdManager::InterstitialRequests(), before + 1);
    engine::Node* pool = ObjectPool::Instance().PoolTrans();
    ASSERT_EQ(pool->ChildCount(), 4u);
    for (const auto& coin : pool->Children())
        EXPECT_NEAR(glm::distance(coin->Position(), glm::vec3(0, 0.7f, -21)), 0.0f, 1e-4f);
    StepFrames(15, kDt);  // 0.25 s: every coin is tossed up over the player's head first
    for (const auto& coin : pool->Children()) EXPECT_GT(coin->Position().y, 1.5f);
    StepFrames(21, kDt);  // 0.6 s: the first coin has landed
    EXPECT_EQ(ObjectPool::Instance().poolDic["money(Clone)"].size(), 1u);
    StepFrames(40, kDt);  // 1.27 s: all four
    EXPECT_EQ(ObjectPool::Instance().poolDic["money(Clone)"].size(), 4u);
    for (const auto& coin : pool->Children()) {
        EXPECT_FALSE(coin->ActiveSelf());
        EXPECT_NEAR(glm::distance(coin->Position(), pad), 0.0f, 1e-4f);
    }
}

TEST_F(PlayerMgrTest, ClearRemovesThePlayerAndStopsListeningToTheJoystick) {
    engine::Node* root = Mgr().PlayerF.Get();
    Mgr().Clear();
    // One frame passes before the scene is searched, so that the removal of the player's nodes has
    // taken effect.
    StepFrames(1);
    EXPECT_EQ(scene->Find("PlayerF"), nullptr);
    EXPECT_FALSE(Mgr().Player);
    (void)root;
    // The same drag set a deflection in the earlier tests; after Clear it must leave nowDirection
    // at zero.
    Drag(30, 40);
    EXPECT_EQ(Mgr().nowDirection, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(Mgr().speed, 0.14f);
}

}  // namespace
