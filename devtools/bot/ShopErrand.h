#pragma once
#include <cstddef>

#include "devtools/bot/TappingErrand.h"

namespace devtools {

/// Looks through the staff panel: opens it, and on each page (the player, farmers, porters,
/// sellers) taps its tab, reads its rows' prices for the choice and buys what is worth it
/// (taking a free level for an ad when a row offers one), then closes it.
class ShopErrand : public TappingErrand {
public:
    /// Most purchases one look makes.
    static constexpr int MaxBuys = 8;

    const char* Name() const override { return "look through the staff panel"; }
    void Begin(BotFrame& frame) override { (void)frame; }

private:
    bool Tap(BotFrame& frame) override;
    /// Reads the rows of the page on show into the choice.
    void ReadPage(BotFrame& frame) const;

    int step_ = 0;
    size_t page_ = 0;
    int buys_ = 0;
};

}  // namespace devtools
