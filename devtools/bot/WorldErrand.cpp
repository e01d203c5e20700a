/*
 * Buys and enters the second world by tapping through the map, one step per call, then checks the
 * world number to learn whether it worked.
 */
#include "devtools/bot/WorldErrand.h"

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotHands.h"
#include "devtools/bot/BotScreen.h"

namespace devtools {

void WorldErrand::Begin(BotFrame& frame) {
    frame.Note("opening the map to buy the second world");
}

bool WorldErrand::Tap(BotFrame& frame) {
    switch (step_++) {
        case 0:
            return frame.hands.Tap(frame.scene, BotScreen::MapButton);
        case 1:
            // The result is ignored: when this tap fails, the select button is still tried.
            frame.hands.Tap(frame.scene, BotScreen::WorldOption + "btn_unlockEnough");
            return true;
        case 2:
            if (!frame.hands.Tap(frame.scene, BotScreen::WorldOption + "btn_select")) return false;
            // Replaces the usual pause, giving the switch 3 seconds before the world is checked
            // below.
            WaitLonger(SwitchSeconds);
            return true;
        default:
            if (BotScreen::World(frame.scene) == 1) {
                entered_ = true;
                frame.Bought("the second world");
                frame.Note("entered the second world");
            }
            return false;
    }
}

}  // namespace devtools
