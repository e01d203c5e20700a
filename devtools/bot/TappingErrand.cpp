/*
 * Paces an errand by calling Tap only once the current wait has run out.
 */
#include "devtools/bot/TappingErrand.h"

#include "devtools/bot/BotFrame.h"

namespace devtools {

bool TappingErrand::Step(BotFrame& frame) {
    wait_ -= frame.seconds;
    if (wait_ > 0.0) return true;
    // Set before Tap, so that a WaitLonger call inside it replaces the usual pause.
    wait_ = pause_;
    return Tap(frame);
}

}  // namespace devtools
