#pragma once
#include <functional>
#include <string>

/// Entry point of the advertising bundle. This build has no ad networks: no rewarded ad is
/// ever ready, and interstitial requests are only counted.
class AdManager {
public:
    /// A rewarded ad is loaded and can be shown now (never, in this build).
    static bool IsRewardADReady();
    /// Shows a rewarded ad for placement `_adName`; `doneCallBack` runs once, on a later frame,
    /// after the reward is earned. With no ad loaded nothing is shown and nothing runs.
    static void ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack);
    /// Requests an interstitial; returns at once. The bundle alone decides whether one shows.
    static void ShowInterstitialAD();
    /// Interstitial requests made since start-up (or the last reset).
    static int InterstitialRequests();
    /// Forgets the request count.
    static void ResetStatistics();
};
