#include "sdkbundle/AdManager.h"

namespace {
int interstitialRequests = 0;
}

bool AdManager::IsRewardADReady() {
    return false;
}

void AdManager::ShowRewardAD(const std::string& _adName, std::function<void()> doneCallBack,
                             std::function<void()> failedCallBack) {
    (void)_adName;
    (void)doneCallBack;
    (void)failedCallBack;
}

void AdManager::ShowInterstitialAD() {
    ++interstitialRequests;
}

int AdManager::InterstitialRequests() {
    return interstitialRequests;
}

void AdManager::ResetStatistics() {
    interstitialRequests = 0;
}
