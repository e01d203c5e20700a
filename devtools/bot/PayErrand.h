#pragma once
#include <string>

#include "devtools/bot/WalkingErrand.h"

namespace devtools {

/// Walks onto a price pad and stands on it while it takes gold, until the purchase is made
/// (the pad goes), the pad stops taking or the gold runs out.
class PayErrand : public WalkingErrand {
public:
    /// Standing on a pad this long without its price moving ends the errand, game seconds.
    static constexpr double PatienceSeconds = 4.0;
    /// Some pads hide their sign while stood on (a preview of the purchase shows): a sign
    /// hidden this long means the purchase is made, game seconds.
    static constexpr double HiddenSeconds = 1.0;

    /// `what` names the pad for the choice's rests; `price` is its price as last seen.
    PayErrand(engine::Node* pad, std::string what, int price)
        : pad_(pad), what_(std::move(what)), price_(price) {}
    const char* Name() const override { return "pay into a pad"; }
    void Begin(BotFrame& frame) override;
    /// A pad that took nothing is rested.
    void End(BotFrame& frame) override;

private:
    bool Stand(BotFrame& frame) override;

    engine::Handle<engine::Node> pad_;
    std::string what_;
    int price_;
    int startGold_ = 0;
    double hidden_ = 0.0;  ///< how long the sign has been hidden
};

}  // namespace devtools
