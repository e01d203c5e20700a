/*
 * Works through a flying reward offer one tap per call: the fly button, then the ad button of an
 * open reward window, then the close button of a window still open. step_ moves on at each call
 * whatever the taps give, so no step is repeated.
 */
#include "devtools/bot/RewardErrand.h"

#include <array>
#include <string>

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotHands.h"
#include "devtools/bot/BotScreen.h"
#include "engine/core/Node.h"

namespace devtools {
namespace {

constexpr std::array<const char*, 2> RewardWindows{"Win_FlyRewardWindow", "Win_FlyReward2Window"};

}  // namespace

bool RewardErrand::Tap(BotFrame& frame) {
    switch (step_++) {
        case 0:
            return frame.hands.Tap(frame.scene, BotScreen::FlyButton);
        case 1:
            for (const char* name : RewardWindows)
                if (engine::Node* w = BotScreen::OpenWindow(frame.scene, name)) {
                    if (frame.hands.Tap(frame.scene, w->Path() + "/Root/BG/Btn"))
                        frame.Note("watching an ad for the flying reward");
                    // True even when the tap failed, so that the next call can close the window.
                    return true;
                }
            return false;
        default:
            // No ad came (the network has none): close the offer.
            for (const char* name : RewardWindows)
                if (engine::Node* w = BotScreen::OpenWindow(frame.scene, name))
                    frame.hands.Tap(frame.scene, w->Path() + "/Root/BG/closeBtn");
            return false;
    }
}

}  // namespace devtools
