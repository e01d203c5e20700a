#pragma once
#include "devtools/bot/BotErrand.h"

namespace devtools {

/// An errand of taps on the HUD (the map, the staff panel, the flying reward): one step at a
/// time, with a pause between steps for the interface to answer.
class TappingErrand : public BotErrand {
public:
    /// Between taps on the HUD the bot waits this long for the interface to answer, game seconds.
    static constexpr double TapSeconds = 0.3;

    explicit TappingErrand(double pauseSeconds = TapSeconds) : pause_(pauseSeconds) {}

protected:
    /// The next step; false when the errand is over.
    virtual bool Tap(BotFrame& frame) = 0;
    /// Makes the pause before the next step longer (a window's opening).
    void WaitLonger(double seconds) { wait_ = seconds; }

private:
    bool Step(BotFrame& frame) final;

    double pause_;
    double wait_ = 0.0;
};

}  // namespace devtools
