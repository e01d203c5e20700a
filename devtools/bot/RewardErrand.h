#pragma once
#include "devtools/bot/TappingErrand.h"

namespace devtools {

/// Taps the flying reward and watches its ad (the gold or the bus); closes the offer when no
/// ad comes.
class RewardErrand : public TappingErrand {
public:
    const char* Name() const override { return "take the flying reward"; }
    void Begin(BotFrame& frame) override { (void)frame; }

private:
    bool Tap(BotFrame& frame) override;

    int step_ = 0;
};

}  // namespace devtools
