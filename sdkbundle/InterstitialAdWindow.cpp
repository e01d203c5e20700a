/*
 * Freezes game time while the overlay is up and counts its display time on the unscaled clock.
 * Opening sets the on-screen flag that blocks other ads; closing, by button or by timer, clears it
 * and restarts the interval.
 */
#include "sdkbundle/InterstitialAdWindow.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/Util.h"
#include "sdkbundle/AdNetwork.h"

CL_REGISTER_COMPONENT(InterstitialAdWindow);

void InterstitialAdWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::Button>(GetNode(), "Panel/Close");
    if (!btnClose) engine::Log::Error("InterstitialAd: no close button at Panel/Close");
}

void InterstitialAdWindow::OnPreOpen() {
    elapsed_ = 0.0f;
    AdNetwork::Instance().interstitialShowing = true;
    if (engine::Scene* scene = GetScene()) {
        // Saved rather than assumed to be 1, so a game that was already paused or slowed returns
        // to that same scale.
        savedTimeScale_ = scene->Time().timeScale;
        scene->Time().timeScale = 0.0f;
    }
}

void InterstitialAdWindow::InitMsg() {
    if (engine::Button* b = btnClose.Get())
        closeListener_ = b->onClick.AddListener([this] { CloseWindow(); });
}

void InterstitialAdWindow::ClearMsg() {
    if (engine::Button* b = btnClose.Get()) b->onClick.RemoveListener(closeListener_);
    closeListener_ = 0;
}

void InterstitialAdWindow::OnPreClose() {
    AdNetwork& network = AdNetwork::Instance();
    network.interstitialShowing = false;
    // The interval runs from the end of the ad, so display time does not use it up.
    network.RestartInterval();
    if (engine::Scene* scene = GetScene()) scene->Time().timeScale = savedTimeScale_;
}

void InterstitialAdWindow::LateUpdate() {
    if (!hasOpen) return;
    const engine::Scene* scene = GetScene();
    if (!scene) return;
    // Scaled time would stand still here, since opening set the time scale to 0.
    elapsed_ += scene->Time().unscaledDeltaTime;
    if (elapsed_ >= AdNetwork::Instance().interstitialSeconds) CloseWindow();
}
