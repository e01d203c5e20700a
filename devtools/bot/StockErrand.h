#pragma once
#include "devtools/bot/WalkingErrand.h"

namespace devtools {

/// Walks to a shelf of the kind of chocolate carried and stands in front of it while the
/// chocolate flies onto it, until none is left, the shelf is full or the load has settled.
class StockErrand : public WalkingErrand {
public:
    /// A drop is over once the load has not changed for this long, game seconds.
    static constexpr double SettleSeconds = 1.5;
    /// Longest turn at a shelf (customers take from it meanwhile, so it could go on for ever),
    /// game seconds.
    static constexpr double StockSeconds = 10.0;

    StockErrand(int kind, glm::vec3 spot) : kind_(kind), spot_(spot) {}
    const char* Name() const override { return "stock a shelf"; }
    void Begin(BotFrame& frame) override;

private:
    bool Stand(BotFrame& frame) override;

    int kind_;
    glm::vec3 spot_;
    int load_ = 0;       ///< chocolate of the kind carried, last frame
    double turn_ = 0.0;  ///< time stood at the shelf in all
};

}  // namespace devtools
