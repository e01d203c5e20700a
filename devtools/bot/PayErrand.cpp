#include "devtools/bot/PayErrand.h"

#include "devtools/SceneReading.h"
#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotScreen.h"
#include "devtools/bot/PurchaseChoice.h"

namespace devtools {

void PayErrand::Begin(BotFrame& frame) {
    startGold_ = BotScreen::Gold(frame.scene);
    if (engine::Node* pad = pad_.Get()) WalkTo(frame, pad->Position(), pad);
}

bool PayErrand::Stand(BotFrame& frame) {
    // Only a sign gone for a moment means the purchase is made.
    engine::Node* pad = pad_.Get();
    if (!pad) return false;
    if (!pad->ActiveInHierarchy()) {
        hidden_ += frame.seconds;
        return hidden_ < HiddenSeconds;
    }
    hidden_ = 0.0;
    const auto price = SceneReading::Number(SceneReading::Label(pad->Find("num")));
    if (!price) return false;
    if (*price != price_) {
        price_ = *price;
        standTime_ = 0.0;
    }
    // A free pad opens with nothing in hand; a priced one needs gold to take.
    return standTime_ < PatienceSeconds && (*price == 0 || BotScreen::Gold(frame.scene) > 0);
}

void PayErrand::End(BotFrame& frame) {
    if (BotScreen::Gold(frame.scene) >= startGold_)
        frame.choice.Rest(what_, frame.time + PurchaseChoice::RestSeconds);
}

}  // namespace devtools
