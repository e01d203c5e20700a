/*
 * Decides whether an ad may run and passes it to its window, keeping no state of its own: mode,
 * settings, clock and counts live in the AdNetwork singleton. A rewarded ad goes to
 * RewardAdWindow, which takes over both callbacks, or in Instant mode straight to the network's
 * queue. An interstitial request is counted first and then ends as either shown or dropped.
 */
#include "sdkbundle/AdManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "framework/WindowMgr.h"
#include "sdkbundle/AdNetwork.h"
#include "sdkbundle/InterstitialAdWindow.h"
#include "sdkbundle/RewardAdWindow.h"

bool AdManager::IsRewardADReady() {
    const AdNetwork& network = AdNetwork::Instance();
    switch (network.mode) {
        case AdMode::Ready:
            // One ad at a time: a second would save the time scale already stopped by the first
            // and restore that zero on closing.
            return !network.AdOnScreen();
        case AdMode::Instant:
            return true;
        case AdMode::Never:
            return false;
    }
    return false;
}

void AdManager::ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack) {
    // Neither callback runs on this path, so a caller that waits for one has to ask
    // IsRewardADReady first.
    if (!IsRewardADReady()) return;
    AdNetwork& network = AdNetwork::Instance();
    engine::Log::Infof("AdManager: rewarded ad \"{}\"", _adName);
    if (network.mode == AdMode::Instant) {
        ++network.rewardsGranted;
        // An instant reward counts as an ad for the interstitial clock, just like one closed in
        // its window.
        network.RestartInterval();
        // Queued rather than called, so the caller finishes its own frame before the reward
        // arrives.
        network.RunLater(std::move(doneCallBack));
        return;
    }
    auto* window = dynamic_cast<RewardAdWindow*>(WindowMgr::Instance().GetWindow(RewardAdWindow::WindowName));
    if (!window) return;  // the manager logged the missing window; no ad, no callback
    window->Begin(_adName, std::move(doneCallBack), std::move(failedCallBack));
}

void AdManager::ShowInterstitialAD() {
    AdNetwork& network = AdNetwork::Instance();
    ++network.interstitialRequests;
    // The grace is part of IntervalPassed, so a new save fails here even when the interval itself
    // is over.
    if (network.mode != AdMode::Ready || network.AdOnScreen() || !network.IntervalPassed()) {
        ++network.interstitialsDropped;
        return;
    }
    auto* window = dynamic_cast<InterstitialAdWindow*>(
        WindowMgr::Instance().GetWindow(InterstitialAdWindow::WindowName));
    // The cast also gives null for a window of another type, and the request then counts as
    // dropped.
    if (!window) {
        ++network.interstitialsDropped;
        return;
    }
    WindowMgr::Instance().OpenWindow(InterstitialAdWindow::WindowName);
    // The manager may decline to open the window, so the count follows the window's state and not
    // the call.
    if (window->hasOpen)
        ++network.interstitialsShown;
    else
        ++network.interstitialsDropped;
}

void AdManager::SetMode(AdMode mode) {
    AdNetwork::Instance().mode = mode;
}

AdMode AdManager::Mode() {
    return AdNetwork::Instance().mode;
}

void AdManager::SetRewardSeconds(float seconds) {
    // Negative settings are raised to 0 here and in the setters below; a reward time of 0 is
    // earned on the first counted frame.
    AdNetwork::Instance().rewardSeconds = std::max(0.0f, seconds);
}
float AdManager::RewardSeconds() {
    return AdNetwork::Instance().rewardSeconds;
}
void AdManager::SetInterstitialInterval(float seconds) {
    AdNetwork::Instance().interstitialInterval = std::max(0.0f, seconds);
}
float AdManager::InterstitialInterval() {
    return AdNetwork::Instance().interstitialInterval;
}
void AdManager::SetNewSaveGrace(float seconds) {
    // With a grace of 0 even a save without any play time passes the grace check.
    AdNetwork::Instance().newSaveGrace = std::max(0.0f, seconds);
}
float AdManager::NewSaveGrace() {
    return AdNetwork::Instance().newSaveGrace;
}
double AdManager::PlaySeconds() {
    return AdNetwork::Instance().PlaySeconds();
}
void AdManager::SetInterstitialSeconds(float seconds) {
    AdNetwork::Instance().interstitialSeconds = std::max(0.0f, seconds);
}
float AdManager::InterstitialSeconds() {
    return AdNetwork::Instance().interstitialSeconds;
}

int AdManager::InterstitialRequests() {
    return AdNetwork::Instance().interstitialRequests;
}
int AdManager::InterstitialsShown() {
    return AdNetwork::Instance().interstitialsShown;
}
int AdManager::InterstitialsDropped() {
    return AdNetwork::Instance().interstitialsDropped;
}
int AdManager::RewardsGranted() {
    return AdNetwork::Instance().rewardsGranted;
}
void AdManager::ResetStatistics() {
    AdNetwork& network = AdNetwork::Instance();
    // Clears the counts alone; the interval clock, the play time and queued callbacks stay as they
    // are.
    network.interstitialRequests = network.interstitialsShown = network.interstitialsDropped = 0;
    network.rewardsGranted = 0;
}
