#pragma once
#include "devtools/bot/WalkingErrand.h"

namespace devtools {

/// Carries the cocoa on the player's back to the grinder's drop-off and stands there until
/// the HUD shows none carried.
class CarryErrand : public WalkingErrand {
public:
    /// Longest stand at the drop-off, game seconds.
    static constexpr double StandSeconds = 8.0;

    explicit CarryErrand(engine::Node* dropOff) : dropOff_(dropOff) {}
    const char* Name() const override { return "carry cocoa"; }
    void Begin(BotFrame& frame) override;

private:
    bool Stand(BotFrame& frame) override;

    engine::Handle<engine::Node> dropOff_;
};

}  // namespace devtools
