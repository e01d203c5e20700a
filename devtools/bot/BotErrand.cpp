/*
 * Charges each frame to an errand's time limit before its own step runs.
 */
#include "devtools/bot/BotErrand.h"

#include "devtools/bot/BotFrame.h"

namespace devtools {

bool BotErrand::Continue(BotFrame& frame) {
    seconds_ += frame.seconds;
    if (TimedOut()) return false;
    return Step(frame);
}

}  // namespace devtools
