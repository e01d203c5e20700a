/*
 * Checks the sway of a carried stack while its carrier walks and stops. Walk moves the character
 * frame by frame, the view shifts the slots in response, and the tests read the slots' local
 * positions, so the walk itself does not show in the numbers.
 */
#include "player/CarryStackView.h"

#include <gtest/gtest.h>

#include <string>

#include "support/FreshGame.h"

namespace {

/// A character with a five-slot stack, every slot shown, standing still until moved.
class CarryStackViewTest : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        player = scene->CreateNode("Char");
        engine::Node* boxSum = player->CreateChild("BoxSum");
        engine::Node* stack = boxSum->CreateChild("ChocolateSum");
        for (int i = 0; i < 5; ++i)
            stack->CreateChild(std::to_string(i))
                ->SetLocalPosition({0.0f, 0.13f * static_cast<float>(i), 0.0f});
        top = stack->Child(4);
        view = boxSum->AddComponent<CarryStackView>();
        StepFrames(1);
    }
    /// Walks the character along world +z (its forward) at `speed` m/s for `seconds`.
    void Walk(float speed, float seconds) {
        // Uses 60 frames per second. A speed of 0 still steps frames, which makes Walk(0, t) a
        // plain wait.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            player->SetPosition(player->Position() + glm::vec3(0.0f, 0.0f, speed / 60.0f));
            StepFrames(1);
        }
    }

    engine::Node* player = nullptr;
    engine::Node* top = nullptr;
    CarryStackView* view = nullptr;
};

TEST_F(CarryStackViewTest, TheStackTopTrailsTheWalkAndSettlesBackWhenThePlayerStops) {
    Walk(5.6f, 0.6f);
    EXPECT_LT(top->LocalPosition().z, -0.1f) << "the top leans back against the walk";
    // Slot 4 was built at 4 * 0.13 = 0.52; the lean may change x and z but not y.
    EXPECT_NEAR(top->LocalPosition().y, 0.52f, 1e-6f) << "slots keep their heights";
    // Short enough to catch the top swinging past its rest position, before the longer wait lets
    // it settle.
    Walk(0.0f, 0.25f);
    EXPECT_GT(top->LocalPosition().z, 0.0f) << "a stop swings it through";
    Walk(0.0f, 2.0f);
    EXPECT_NEAR(top->LocalPosition().z, 0.0f, 1e-3f);
    EXPECT_NEAR(top->LocalPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(top->LocalScale(), glm::vec3(1.0f)) << "the pop of the slot that appeared is over";
}

TEST_F(CarryStackViewTest, TheBottomSlotStaysInTheHands) {
    Walk(5.6f, 0.6f);
    // Compared exactly, because the lowest slot must not sway at all.
    EXPECT_EQ(top->Parent()->Child(0)->LocalPosition(), glm::vec3(0.0f));
}

}  // namespace
