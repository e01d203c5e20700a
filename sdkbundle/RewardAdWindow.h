#pragma once
#include <functional>
#include <string>

#include "engine/core/LifeToken.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"

/// The simulated rewarded ad: a full-screen window ("ui/Win_RewardAd") saying in the player's
/// words what the ad earns and counting down on unscaled time; when the count ends the window
/// closes and the reward is granted. Closing it first grants nothing. Game time stands still
/// while it is up. Covering the whole screen, it leaves nothing of a dialog below showing.
class RewardAdWindow : public BaseWindow {
public:
    /// Name the window manager knows it by (the asset "ui/Win_RewardAd").
    static constexpr const char* WindowName = "RewardAd";

    engine::Handle<engine::Text> txtTitle;      ///< "Panel/Header/Title"
    engine::Handle<engine::Text> txtPlacement;  ///< "Panel/Placement"
    engine::Handle<engine::Text> txtCountdown;  ///< "Panel/Countdown"
    engine::Handle<engine::Button> btnClose;    ///< "Panel/Close"

    /// Opens the window for placement `adName`; `done` runs when the count ends.
    void Begin(const std::string& adName, std::function<void()> done, std::function<void()> failed);
    /// What the ad of placement `adName` earns, as the player reads it ("FarmerFree" is "Free
    /// farmer level"); a placement it does not know is "Reward", never the placement's key.
    static std::string PlacementWords(const std::string& adName);
    /// Seconds left in the count.
    float Remaining() const { return remaining_; }

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreClose() override;
    /// The countdown (windows keep Update for their animations).
    void LateUpdate() override;

private:
    void RefreshCountdown();

    std::function<void()> done_;
    std::function<void()> failed_;
    float remaining_ = 0.0f;
    long long openFrame_ = -1;
    float savedTimeScale_ = 1.0f;
    int closeListener_ = 0;
};
