#pragma once

namespace devtools {

struct BotFrame;

/// One errand of the bot: something it set out to do (carry cocoa to the grinder, pay into a
/// pad, serve at a counter, ...), with the state only that errand needs. The bot plays one
/// errand at a time, a frame at a time, until it is over, then chooses the next.
class BotErrand {
public:
    /// Longest time one errand may take before the bot thinks again, game seconds.
    static constexpr double LimitSeconds = 40.0;

    virtual ~BotErrand() = default;

    /// What the errand is, for the debug log.
    virtual const char* Name() const = 0;
    /// Sets out, in the frame the errand is chosen (a walk's first press, a note).
    virtual void Begin(BotFrame& frame) = 0;
    /// One frame of the errand; false when it is over (its time is up, or it is done).
    bool Continue(BotFrame& frame);
    /// Once it is over: what it leaves behind for later errands (a pad to rest).
    virtual void End(BotFrame& frame) { (void)frame; }

    /// The errand ran out of time.
    bool TimedOut() const { return seconds_ > LimitSeconds; }
    /// Whether it is work other than a turn at a counter: after a long turn the queue waits
    /// for one such errand. A wake-up is not (it is on the way).
    virtual bool OtherThanServing() const { return true; }
    /// A turn at a counter that lasted the whole errand's time.
    virtual bool LongTurnAtCounter() const { return false; }
    /// The second world has been entered: the bot's play is over.
    virtual bool EnteredSecondWorld() const { return false; }

protected:
    /// The errand's own frame, within its time.
    virtual bool Step(BotFrame& frame) = 0;

private:
    double seconds_ = 0.0;
};

}  // namespace devtools
