/*
 * Walks to the drop-off, then stands until the carried cocoa reads 0 or standTime_ reaches
 * StandSeconds, whichever comes first.
 */
#include "devtools/bot/CarryErrand.h"

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotScreen.h"

namespace devtools {

void CarryErrand::Begin(BotFrame& frame) {
    if (engine::Node* dropOff = dropOff_.Get()) WalkTo(frame, dropOff->Position(), dropOff);
}

bool CarryErrand::Stand(BotFrame& frame) {
    return BotScreen::Carried(frame.scene) > 0 && standTime_ < StandSeconds;
}

}  // namespace devtools
