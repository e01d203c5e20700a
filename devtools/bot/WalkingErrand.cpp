/*
 * Runs an errand as a walk followed by standing, with walking_ choosing the branch each frame.
 * Stand may call WalkTo again, which sends the next Step back to walking; the time already stood
 * is kept.
 */
#include "devtools/bot/WalkingErrand.h"

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotHands.h"
#include "devtools/bot/BotJournal.h"

namespace devtools {

void WalkingErrand::WalkTo(BotFrame& frame, glm::vec3 target, engine::Node* follow) {
    follow_ = follow;
    // False when no walk could be started, so the next Step goes straight to Stand.
    walking_ =
        frame.hands.StartWalk(frame.scene, frame.player, target, Name(), BotJournal::Clock(frame.time));
}

bool WalkingErrand::Step(BotFrame& frame) {
    if (walking_) {
        OnTheWay(frame);
        if (engine::Node* node = follow_.Get()) frame.hands.Retarget(node->Position());
        if (frame.hands.Arrived(frame.player)) {
            walking_ = false;
            frame.hands.Release(frame.scene);
            // The arrival frame is not counted as standing; Stand first runs on the next one.
            return true;
        }
        frame.hands.Steer(frame.scene, frame.player, frame.seconds);
        return true;
    }
    standTime_ += frame.seconds;
    return Stand(frame);
}

}  // namespace devtools
