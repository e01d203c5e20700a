#pragma once
#include "devtools/bot/WalkingErrand.h"

namespace devtools {

/// Walks to a line's output table and stands in front of it while its chocolate comes onto
/// the player's back, until the load the HUD shows has settled.
class FetchErrand : public WalkingErrand {
public:
    /// A pick-up is over once the load has not changed for this long, game seconds.
    static constexpr double SettleSeconds = 1.5;

    explicit FetchErrand(glm::vec3 spot) : spot_(spot) {}
    const char* Name() const override { return "fetch chocolate"; }
    void Begin(BotFrame& frame) override;

private:
    bool Stand(BotFrame& frame) override;

    glm::vec3 spot_;
    int load_ = 0;  ///< chocolate carried, last frame
};

}  // namespace devtools
