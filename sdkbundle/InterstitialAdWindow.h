#pragma once
#include "engine/core/LifeToken.h"
#include "engine/ui/Button.h"
#include "framework/BaseWindow.h"

/// The simulated interstitial: a full-screen overlay ("ui/Win_InterstitialAd") that closes
/// itself after a short time on unscaled time, or on its close button. Game time stands still
/// while it is up.
class InterstitialAdWindow : public BaseWindow {
public:
    /// Name the window manager knows it by (the asset "ui/Win_InterstitialAd").
    static constexpr const char* WindowName = "InterstitialAd";

    engine::Handle<engine::Button> btnClose;  ///< "Panel/Close"

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreClose() override;
    /// The display timer (windows keep Update for their animations).
    void LateUpdate() override;

private:
    float elapsed_ = 0.0f;
    float savedTimeScale_ = 1.0f;
    int closeListener_ = 0;
};
