#pragma once

namespace devtools {

/// How often the bot looks over the whole scene while it stands at a shelf or a counter: a
/// look costs about as much as a frame of the game, and a person glances a few times a second.
/// One clock for the whole bot, running only while an errand asks.
class Glance {
public:
    /// Seconds between looks.
    static constexpr double EverySeconds = 0.25;

    /// Adds `frameSeconds`; true (and the clock restarts) when a look is due.
    bool Due(double frameSeconds) {
        since_ += frameSeconds;
        if (since_ < EverySeconds) return false;
        since_ = 0.0;
        return true;
    }

private:
    double since_ = 0.0;
};

}  // namespace devtools
