// Doors and the player's speech bubble.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "market/AutoDoorControl.h"
#include "market/DiaControl.h"
#include "market/DoorControl.h"
#include "player/PlayerControl.h"
#include "support/MarketWorld.h"

namespace {

class DoorsTest : public MarketWorld {
protected:
    engine::Node& StaffDoor() { return *Market().Market->Find("StaffDoor"); }
    // Reads the bool from the door's Animator component, so a check sees which way the door was
    // told to open and not how far it has swung.
    bool Param(engine::Node& door, const char* name) {
        return door.GetComponent<engine::Animator>()->GetBool(name);
    }
};

TEST_F(DoorsTest, ThePlayerAndAPorterOpenTheStaffDoorOnceAndItClosesThreeSecondsAfterTheLast) {
    engine::Node& door = StaffDoor();
    // Stand-ins (no colliders): the physics reports nothing of its own.
    engine::Node& porter = Body("porter", 7);
    engine::Node& player = Body("Player", 11);
    porter.SetPosition(door.Position() + glm::vec3(0, 0, 1));  // from the north
    player.SetPosition(door.Position() + glm::vec3(0, 0, -1));
    // The porter enters first, from +z, and that picks DownOpen. The player then enters from -z
    // while the door is already open, and UpOpen must stay false or the door would be told to open
    // both ways.
    Enter(door, porter);
    Enter(door, player);
    EXPECT_TRUE(Param(door, "DownOpen"));
    EXPECT_FALSE(Param(door, "UpOpen"));
    Leave(door, porter);
    // Two seconds pass with the player still in the doorway. Time spent here must not count
    // towards closing, because one body is left.
    StepFrames(60 * 2);
    Leave(door, player);
    // Now 240 frames have passed since the porter left but only 120 since the player did, so a
    // countdown started by the first exit would already have closed the door.
    StepFrames(60 * 2);
    EXPECT_TRUE(door.GetComponent<DoorControl>()->isOpen);
    // 120 + 70 = 190 frames since the last exit, just past the 180 that make three seconds at 60
    // frames a second.
    StepFrames(70);
    EXPECT_FALSE(door.GetComponent<DoorControl>()->isOpen);
    EXPECT_FALSE(Param(door, "DownOpen"));
}

TEST_F(DoorsTest, TheStaffDoorIgnoresCustomers) {
    engine::Node& customer = Body("Customer", 9);
    Enter(StaffDoor(), customer);
    EXPECT_FALSE(StaffDoor().GetComponent<DoorControl>()->isOpen);
}

TEST_F(DoorsTest, TheAutomaticDoorStaysOpenForABodyComingBackWithinThreeSeconds) {
    engine::Node* door = scene->Root().FindDeep("door/0(Clone)");
    ASSERT_NE(door, nullptr);
    engine::Node& body = Body("Customer", 9);
    Enter(*door, body);
    EXPECT_TRUE(Param(*door, "Open"));
    Leave(*door, body);
    StepFrames(120);
    // The return comes at frame 120 after the exit, before the close due at 180. The next check is
    // at frame 240, so it fails if re-entering does not cancel the pending close.
    Enter(*door, body);
    StepFrames(120);
    EXPECT_TRUE(Param(*door, "Open"));
    Leave(*door, body);
    StepFrames(60 * 3 + 10);
    EXPECT_FALSE(Param(*door, "Open"));
}

TEST_F(DoorsTest, TheSpeechBubbleShowsForThreeSecondsAndAskingAgainRestartsThem) {
    engine::Node* bubble = Player().Find("dialog_root");
    ASSERT_NE(bubble, nullptr);
    DiaControl* dia = bubble->GetComponent<DiaControl>();
    ASSERT_NE(dia, nullptr);
    dia->ToShow();
    StepFrames(120);
    EXPECT_TRUE(bubble->ActiveSelf());
    // The second call comes at frame 120. At frame 240 the first call's 180 frames are over, so
    // the bubble is still up only if the time was restarted.
    dia->ToShow();
    StepFrames(120);
    EXPECT_TRUE(bubble->ActiveSelf());
    StepFrames(70);
    EXPECT_FALSE(bubble->ActiveSelf());
}

TEST_F(DoorsTest, ThePlayerSaysFullOnceWhenThePickUpFillsTheStack) {
    engine::Node* bubble = Player().Find("dialog_root");
    ASSERT_NE(bubble, nullptr);
    PlayerControl* player = Player().GetComponent<PlayerControl>();
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(bubble->ActiveSelf());
    // Starting at 1 adds Power - 1 pieces; a Power of 4, for example, would give three and leave
    // one slot.
    for (int i = 1; i < player->Power; ++i) player->IsCarryChocolate(3);
    StepFrames(2);
    EXPECT_FALSE(bubble->ActiveSelf()) << "one slot still free";
    player->IsCarryChocolate(3);
    StepFrames(2);
    EXPECT_TRUE(bubble->ActiveSelf());
    // Lets the first bubble run out, so that a bubble seen later can only come from a new request.
    StepFrames(60 * 3 + 10);
    EXPECT_FALSE(bubble->ActiveSelf());
    // Still full: no second word until a delivery has made room and the stack fills again.
    player->IsCarryChocolate(3);
    StepFrames(2);
    EXPECT_FALSE(bubble->ActiveSelf());
    player->RemoveChocolate(3);
    player->IsCarryChocolate(3);
    StepFrames(2);
    EXPECT_TRUE(bubble->ActiveSelf());
}

}  // namespace
