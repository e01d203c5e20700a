#pragma once
#include "hud/FlyRewardDialog.h"

/// The flying reward's customer offer ("ui/Win_FlyReward2Window"): a bus full of customers
/// for watching a rewarded ad.
class FlyReward2Window : public FlyRewardDialog<FlyReward2Window> {
public:
    /// Opens the window; false (logged) when it cannot be opened.
    static bool OpenWindow();

    /// Sends the bus.
    void Grant() override;
};
