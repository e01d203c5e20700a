#pragma once
#include "devtools/bot/TappingErrand.h"

namespace devtools {

/// Opens the map, buys the second world and enters it.
class WorldErrand : public TappingErrand {
public:
    /// Gold the second world costs (the map's price), the bot's cue to open the map.
    static constexpr int Price = 100000;
    /// Between the map's taps, game seconds; the world switch gets longer.
    static constexpr double PauseSeconds = 0.5;
    static constexpr double SwitchSeconds = 3.0;

    WorldErrand() : TappingErrand(PauseSeconds) {}
    const char* Name() const override { return "buy the second world"; }
    void Begin(BotFrame& frame) override;
    bool EnteredSecondWorld() const override { return entered_; }

private:
    bool Tap(BotFrame& frame) override;

    int step_ = 0;
    bool entered_ = false;
};

}  // namespace devtools
