/*
 * Walks to the spot and stands there; each change in the load restarts standTime_, so chocolate
 * arriving piece by piece prolongs the stand.
 */
#include "devtools/bot/FetchErrand.h"

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotScreen.h"

namespace devtools {

void FetchErrand::Begin(BotFrame& frame) {
    load_ = BotScreen::ChocolateCarried(frame.scene);
    WalkTo(frame, spot_);
}

bool FetchErrand::Stand(BotFrame& frame) {
    const int load = BotScreen::ChocolateCarried(frame.scene);
    if (load != load_) {
        load_ = load;
        standTime_ = 0.0;
    }
    return standTime_ < SettleSeconds;
}

}  // namespace devtools
