#pragma once
#include <cstdint>

#include "engine/ui/Text.h"
#include "hud/FlyRewardDialog.h"

/// The flying reward's gold offer ("ui/Win_FlyRewardWindow"): "Free Cash" of `reward` gold
/// for watching a rewarded ad.
class FlyRewardWindow : public FlyRewardDialog<FlyRewardWindow> {
public:
    int32_t reward = 0;                      ///< gold offered
    engine::Handle<engine::Text> txtTitle;   ///< "Root/BG/top/Text"
    engine::Handle<engine::Text> txtReward;  ///< "Root/BG/Sum/txtCount"

    /// Opens the window offering `_reward` gold; false (logged) when it cannot be opened.
    static bool OpenWindow(int32_t _reward);

    void InitCtrl() override;

    /// The gold, written straight to the balance (no income multiplier).
    void Grant() override;
};
