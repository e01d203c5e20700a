/*
 * Keeps the player at a counter by restarting the time stood whenever a glance finds a queue at a
 * counter within reach.
 */
#include "devtools/bot/ServeErrand.h"

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotScreen.h"
#include "devtools/bot/BotSight.h"
#include "devtools/bot/Glance.h"

namespace devtools {

void ServeErrand::Begin(BotFrame& frame) {
    WalkTo(frame, work_);
}

bool ServeErrand::Stand(BotFrame& frame) {
    if (frame.glance.Due(frame.seconds))
        for (const BotSight::Counter& c : BotSight::Look(frame.scene).counters)
            if (BotScreen::GroundDistance(c.work, frame.player) <= BotSight::StaffReach && c.queue > 0)
                standTime_ = 0.0;
    // With a 3 second limit, a queue last seen at a glance 2 seconds ago still holds the bot here.
    return standTime_ < (waiting_ ? IdleServeSeconds : EmptyQueueSeconds);
}

}  // namespace devtools
