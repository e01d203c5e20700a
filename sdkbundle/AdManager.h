#pragma once
#include <functional>
#include <optional>
#include <string>

#include "sdkbundle/AdMode.h"

/// Entry point of the advertising bundle. The ad network is simulated: a rewarded ad is a modal
/// countdown window ("ui/Win_RewardAd"), an interstitial a short full-screen overlay
/// ("ui/Win_InterstitialAd"). Ad callbacks always run on the main thread on a later frame.
class AdManager {
public:
    /// A rewarded ad is loaded and can be shown now (not while another ad is on screen).
    static bool IsRewardADReady();
    /// Shows a rewarded ad for placement `_adName`; `doneCallBack` runs once, on a later frame,
    /// after the reward is earned. Closing the ad early never runs it (`failedCallBack` runs
    /// instead, when given). With no ad loaded nothing is shown and nothing runs.
    static void ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack);
    /// Requests an interstitial; returns at once. One shows only after the save's first five
    /// minutes of play (NewSaveGrace), when the interval since the previous interstitial or
    /// rewarded ad (before any: since the session began) has passed and no other ad is on screen.
    static void ShowInterstitialAD();

    /// Selects the network's behaviour (default Ready).
    static void SetMode(AdMode mode);
    static AdMode Mode();
    /// "ready", "never" or "instant" (any letter case); nothing for another word.
    static std::optional<AdMode> ParseMode(const std::string& text) { return ParseAdMode(text); }
    /// The mode's name as ParseMode reads it.
    static const char* ModeName(AdMode mode) { return AdModeName(mode); }

    /// Seconds a rewarded ad counts down before the reward is earned (default 3).
    static void SetRewardSeconds(float seconds);
    static float RewardSeconds();
    /// Shortest time between two interstitials, seconds (default 180).
    static void SetInterstitialInterval(float seconds);
    static float InterstitialInterval();
    /// Seconds of play a save has before its first interstitial (default 300).
    static void SetNewSaveGrace(float seconds);
    static float NewSaveGrace();
    /// Seconds of play of this save counted towards the grace so far.
    static double PlaySeconds();
    /// How long an interstitial stays up unless closed, seconds (default 2).
    static void SetInterstitialSeconds(float seconds);
    static float InterstitialSeconds();

    /// Interstitial requests made since start-up (or the last reset).
    static int InterstitialRequests();
    /// Interstitials put on screen.
    static int InterstitialsShown();
    /// Interstitial requests dropped (interval not over, ad on screen, no ad in this mode).
    static int InterstitialsDropped();
    /// Rewarded ads whose reward was earned.
    static int RewardsGranted();
    /// Forgets the counts.
    static void ResetStatistics();
};
