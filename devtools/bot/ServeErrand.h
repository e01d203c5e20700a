#pragma once
#include "devtools/bot/WalkingErrand.h"

namespace devtools {

/// Stands at a counter's work spot, which serves its queue: while customers queue there, and
/// a moment after the last (longer when it came only to wait for customers).
class ServeErrand : public WalkingErrand {
public:
    /// A turn at a counter ends once nobody has queued for this long, game seconds.
    static constexpr double EmptyQueueSeconds = 3.0;
    /// Waiting at an empty counter for customers when nothing else is to be done, game seconds.
    static constexpr double IdleServeSeconds = 10.0;

    /// `waiting`: the bot came to wait for customers, not for a queue it saw.
    ServeErrand(glm::vec3 work, bool waiting) : work_(work), waiting_(waiting) {}
    const char* Name() const override { return waiting_ ? "wait at a counter" : "serve at a counter"; }
    void Begin(BotFrame& frame) override;
    bool OtherThanServing() const override { return false; }
    /// A turn that lasted the whole errand's time.
    bool LongTurnAtCounter() const override { return TimedOut(); }

private:
    bool Stand(BotFrame& frame) override;

    glm::vec3 work_;
    bool waiting_;
};

}  // namespace devtools
