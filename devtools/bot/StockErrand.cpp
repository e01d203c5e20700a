/*
 * Ends a drop when the load stays unchanged for SettleSeconds, reaches zero or finds no shelf
 * room, or when the whole turn runs past StockSeconds.
 */
#include "devtools/bot/StockErrand.h"

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotScreen.h"
#include "devtools/bot/BotSight.h"
#include "devtools/bot/Glance.h"

namespace devtools {

void StockErrand::Begin(BotFrame& frame) {
    load_ = BotScreen::ChocolateCarried(frame.scene, kind_);
    WalkTo(frame, spot_);
}

bool StockErrand::Stand(BotFrame& frame) {
    const int load = BotScreen::ChocolateCarried(frame.scene, kind_);
    if (load != load_) {
        load_ = load;
        standTime_ = 0.0;
    }
    // Unlike standTime_, this is not restarted when the load changes, so it bounds the whole turn.
    turn_ += frame.seconds;
    if (load == 0 || turn_ > StockSeconds) return false;
    // A shelf that is full takes no more: stop at once.
    if (frame.glance.Due(frame.seconds) && BotSight::Look(frame.scene).ShelfRoom(kind_) == 0) return false;
    return standTime_ < SettleSeconds;
}

}  // namespace devtools
