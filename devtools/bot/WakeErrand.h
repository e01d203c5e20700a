#pragma once
#include "devtools/bot/WalkingErrand.h"

namespace devtools {

/// Walks up to a worker asleep (its "Zzz" shows) so that the axe's reach meets it, which slaps
/// it awake; when already near, it steps back first.
class WakeErrand : public WalkingErrand {
public:
    /// A sleeping worker is walked up to from at least this far, so that the reach meets it, units.
    static constexpr float BackOff = 2.5f;
    /// Standing by a sleeping worker this long slaps it awake, game seconds.
    static constexpr double WakeSeconds = 1.0;

    explicit WakeErrand(engine::Node* worker) : worker_(worker) {}
    const char* Name() const override { return backingOff_ ? "step back from a sleeper" : "wake a sleeper"; }
    void Begin(BotFrame& frame) override;
    bool OtherThanServing() const override { return false; }

private:
    bool Stand(BotFrame& frame) override;

    engine::Handle<engine::Node> worker_;
    bool backingOff_ = false;
};

}  // namespace devtools
