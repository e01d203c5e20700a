#include "devtools/bot/UpgradeErrand.h"

#include <fmt/format.h>

#include <algorithm>

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotScreen.h"
#include "devtools/bot/PurchaseChoice.h"

namespace devtools {

void UpgradeErrand::Begin(BotFrame& frame) {
    startGold_ = BotScreen::Gold(frame.scene);
    if (engine::Node* pad = pad_.Get()) WalkTo(frame, pad->Position(), pad);
}

void UpgradeErrand::OnTheWay(BotFrame& frame) {
    // The panel shows on stepping onto the pad; no gold is taken while walking.
    engine::Node* pad = pad_.Get();
    if (!levelSeen_.empty() || !pad || BotScreen::GroundDistance(frame.player, pad->Position()) > PadReach)
        return;
    const BotScreen::UpgradePanel panel = BotScreen::ReadUpgradePanel(frame.scene, pad->Position());
    if (panel.shown) levelSeen_ = panel.level;
}

bool UpgradeErrand::Stand(BotFrame& frame) {
    engine::Node* pad = pad_.Get();
    if (!pad || !pad->ActiveInHierarchy()) {
        // Hidden: the last level was bought (the pad had been seen affordable).
        if (price_ >= 0 && price_ <= startGold_) {
            frame.Bought(what_);
            frame.Note(fmt::format("bought the last level of {} for {}", what_, price_));
        }
        frame.choice.SeeLastLevel(key_);
        return false;
    }
    const BotScreen::UpgradePanel panel = BotScreen::ReadUpgradePanel(frame.scene, pad->Position());
    if (panel.atMax) {
        frame.choice.SeeLastLevel(key_);
        return false;
    }
    // No panel: not a pad for the player now; look again later.
    if (!panel.shown) return standTime_ < PatienceSeconds;
    if (levelSeen_.empty()) levelSeen_ = panel.level;
    if (!panel.level.empty() && panel.level != levelSeen_) {
        // The level label moved on: a level is bought (one a visit); its next price is read on
        // the next visit.
        frame.Bought(what_);
        frame.Note(fmt::format("bought {} of {}", panel.level, what_));
        if (panel.price) frame.choice.SeeUpgradePrice(key_, std::max(*panel.price, price_));
        return false;
    }
    // The price label counts to the price for a second after stepping on.
    if (standTime_ < LabelSettleSeconds || !panel.price) return true;
    frame.choice.SeeUpgradePrice(key_, *panel.price);
    if (*panel.price < shownPrice_) patience_ = 0.0;  // being paid
    shownPrice_ = *panel.price;
    price_ = std::max(price_, *panel.price);
    patience_ += frame.seconds;
    const int gold = BotScreen::Gold(frame.scene);
    return patience_ < PatienceSeconds && gold > 0 && (*panel.price <= gold || patience_ < 0.1);
}

void UpgradeErrand::End(BotFrame& frame) {
    if (BotScreen::Gold(frame.scene) >= startGold_)
        frame.choice.Rest(key_, frame.time + PurchaseChoice::RestSeconds);
}

}  // namespace devtools
