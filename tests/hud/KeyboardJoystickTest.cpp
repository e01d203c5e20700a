/*
 * Checks that held movement keys produce the same press, drag and release messages as a finger on
 * the joystick, and that they give way to a real touch or a covering panel. The direction table
 * runs on bare InputState objects. The other tests put the component on a scene node, set keys
 * through the scene's InputState, step frames and read what the recorder collected. Messages pile
 * up through a test, so the expected counts are running totals.
 */
#include "hud/KeyboardJoystick.h"

#include <gtest/gtest.h>

#include "engine/ui/TouchArea.h"
#include "hud/HudFixture.h"
#include "player/PlayerMgr.h"

namespace {

using engine::Key;

TEST(KeyboardJoystickDirectionTest, HeldKeysGiveAUnitScreenDirection) {
    struct Case {
        std::vector<Key> keys;
        glm::vec2 direction;
    };
    // Each axis of a unit diagonal: 0.5 + 0.5 under the root gives length 1, so h is about 0.707.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::W}, {0, 1}},
        {{Key::Up}, {0, 1}},
        {{Key::S}, {0, -1}},
        {{Key::Down}, {0, -1}},
        {{Key::A}, {-1, 0}},
        {{Key::Left}, {-1, 0}},
        {{Key::D}, {1, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::W, Key::D}, {h, h}},
        {{Key::Down, Key::A}, {-h, -h}},
        {{Key::W, Key::Up}, {0, 1}},  // the same way twice is still one step
        {{Key::W, Key::S}, {0, 0}},   // opposite keys cancel
        {{Key::W, Key::S, Key::Right}, {1, 0}},
        {{Key::Escape}, {0, 0}},
    };
    for (const Case& c : cases) {
        engine::InputState input;
        for (Key k : c.keys) input.SetKey(k, true);
        const glm::vec2 d = KeyboardJoystick::KeyDirection(input);
        EXPECT_NEAR(d.x, c.direction.x, 1e-6f) << c.keys.size();
        EXPECT_NEAR(d.y, c.direction.y, 1e-6f) << c.keys.size();
    }
}

class KeyboardJoystickTest : public HudFixture {
protected:
    // The base set-up comes first because it provides the scene. Recording starts before any frame
    // is stepped, so a test sees the component's messages from its first frame on.
    void SetUp() override {
        HudFixture::SetUp();
        scene->CreateNode("KeyboardJoystick")->AddComponent<KeyboardJoystick>();
        RecordJoystick();
    }
    void Hold(Key key, bool down) { scene->GetOrAddSystem<engine::InputState>().SetKey(key, down); }
    const auto& Downs() const { return joystick->downs.messages; }
    const auto& Drags() const { return joystick->drags.messages; }
    const auto& Ups() const { return joystick->ups.messages; }
    const glm::vec2 anchor = KeyboardJoystick::Anchor(Screen);
};

TEST_F(KeyboardJoystickTest, KeysPressDragAtFullDeflectionAndReleaseLikeATouch) {
    StepFrames(1);
    EXPECT_TRUE(Downs().empty());

    Hold(Key::W, true);
    StepFrames(3);
    ASSERT_EQ(Downs().size(), 1u);
    EXPECT_EQ(Downs()[0].position, anchor);
    ASSERT_EQ(Drags().size(), 1u);  // a steady key sends no more drags
    // Message positions count y downwards, so the up key, (0, 1) in KeyDirection, lands 40 pixels
    // above the anchor.
    EXPECT_EQ(Drags()[0].position, anchor + glm::vec2(0, -40));

    Hold(Key::Right, true);
    StepFrames(1);
    ASSERT_EQ(Drags().size(), 2u);
    const glm::vec2 diagonal = Drags()[1].position - anchor;
    // Two keys must not push further than one: 40 pixels on both axes would give a length of about
    // 56.6.
    EXPECT_NEAR(glm::length(diagonal), KeyboardJoystick::Radius, 1e-4f);
    EXPECT_NEAR(diagonal.x, -diagonal.y, 1e-4f);
    EXPECT_GT(diagonal.x, 0.0f);

    // Both keys go up before the next frame, so the direction drops straight to zero and a single
    // release is expected over the two frames.
    Hold(Key::W, false);
    Hold(Key::Right, false);
    StepFrames(2);
    ASSERT_EQ(Ups().size(), 1u);
    EXPECT_EQ(Downs().size(), 1u);
}

TEST_F(KeyboardJoystickTest, ThePlayerReadsTheKeysAsAFullDeflection) {
    PlayerMgr& player = PlayerMgr::Instance();
    player.InitMsg();
    Hold(Key::S, true);
    Hold(Key::Left, true);
    StepFrames(1);
    const float h = PlayerMgr::JoystickRadius * std::sqrt(0.5f);
    EXPECT_NEAR(player.nowDirection.x, -h, 1e-3f);
    EXPECT_NEAR(player.nowDirection.y, -h, 1e-3f);  // the player's joystick counts y up
    Hold(Key::S, false);
    Hold(Key::Left, false);
    StepFrames(1);
    EXPECT_EQ(player.nowDirection, glm::vec3(0.0f));
    player.ClearMsg();
}

TEST_F(KeyboardJoystickTest, ATouchOnTheJoystickAreaTakesOverFromTheKeys) {
    OpenHud();
    Hold(Key::A, true);
    StepFrames(1);
    ASSERT_EQ(Downs().size(), 1u);

    // The finger's own press resets the joystick; the keys neither release nor drag under it.
    Push(engine::PointerPhase::Down, {100, 700});
    StepFrames(1);
    Push(engine::PointerPhase::Move, {100, 650});
    StepFrames(3);
    // One press came from the key and one from the finger. The two drags are likewise the key's
    // first and the finger's move, so the three frames with A still held added nothing.
    EXPECT_EQ(Downs().size(), 2u);
    EXPECT_TRUE(Ups().empty());
    ASSERT_EQ(Drags().size(), 2u);
    EXPECT_EQ(Drags()[1].position, glm::vec2(100, 650));

    // Keys still held when the finger lifts steer again from a fresh press.
    Push(engine::PointerPhase::Up, {100, 650});
    StepFrames(2);
    EXPECT_EQ(Ups().size(), 1u);
    // The finger's release is the one Up; the third press comes from the A key, back at the anchor
    // instead of where the finger was.
    ASSERT_EQ(Downs().size(), 3u);
    EXPECT_EQ(Downs()[2].position, anchor);
    EXPECT_EQ(Drags().back().position, anchor + glm::vec2(-40, 0));
}

TEST_F(KeyboardJoystickTest, KeysRestWhileAModalPanelCoversTheJoystick) {
    BattleWindow& hud = OpenHud();
    Hold(Key::W, true);
    StepFrames(1);
    ASSERT_EQ(Downs().size(), 1u);

    // The panel opens under the held key: the steer is released and no new one starts.
    hud.boostPanel->DoubleUI->SetActive(true);
    StepFrames(3);
    EXPECT_EQ(Ups().size(), 1u);
    EXPECT_EQ(Downs().size(), 1u);

    // W was never let go, so closing the panel is enough to start a second press.
    hud.boostPanel->DoubleUI->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(Downs().size(), 2u);
}

}  // namespace
