/*
 * Runs one rewarded ad from Begin to close: Begin stores the callbacks, stops game time and opens
 * the window, and LateUpdate counts down on unscaled time. A held done_ means the reward is still
 * open. Finishing the count takes it out before closing and then calls it, while closing earlier
 * drops it and queues failed_ instead. OnPreClose serves both ways out, restoring the time scale
 * and restarting the interstitial interval.
 */
#include "sdkbundle/RewardAdWindow.h"

#include <cmath>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"
#include "framework/WindowMgr.h"
#include "sdkbundle/AdNetwork.h"

CL_REGISTER_COMPONENT(RewardAdWindow);

std::string RewardAdWindow::PlacementWords(const std::string& adName) {
    struct Placement {
        const char* key;
        const char* words;
    };
    static constexpr Placement kPlacements[] = {
        {"DoubleIncome", "Double income"},    {"HirePromotion", "Faster workers"},
        {"PowerFree", "Free capacity level"}, {"SpeedFree", "Free speed level"},
        {"FarmerFree", "Free farmer level"},  {"PorterFree", "Free porter level"},
        {"SellerFree", "Free seller level"},  {"FlyObj", "Flying reward"},
    };
    // The match is exact and case-sensitive; an unlisted name gets the general word below.
    for (const Placement& p : kPlacements)
        if (adName == p.key) return p.words;
    return "Reward";
}

void RewardAdWindow::InitCtrl() {
    engine::Node* root = GetNode();
    txtTitle = Util::GetChildControl<engine::Text>(root, "Panel/Header/Title");
    txtPlacement = Util::GetChildControl<engine::Text>(root, "Panel/Placement");
    txtCountdown = Util::GetChildControl<engine::Text>(root, "Panel/Countdown");
    btnClose = Util::GetChildControl<engine::Button>(root, "Panel/Close");
    if (!btnClose) engine::Log::Error("RewardAd: no close button at Panel/Close");
}

void RewardAdWindow::Begin(const std::string& adName, std::function<void()> done,
                           std::function<void()> failed) {
    done_ = std::move(done);
    failed_ = std::move(failed);
    // Copied once, so changing the setting does not alter a count already running.
    remaining_ = AdNetwork::Instance().rewardSeconds;
    engine::Scene* scene = GetScene();
    openFrame_ = scene ? scene->Time().frameCount : 0;
    if (engine::Text* t = txtPlacement.Get()) t->text = PlacementWords(adName);
    RefreshCountdown();
    // Set before opening, so code that runs during the opening already sees an ad on screen.
    AdNetwork::Instance().rewardShowing = true;
    if (scene) {
        // The previous scale is kept instead of assuming 1, as the game may have been slowed or
        // paused already.
        savedTimeScale_ = scene->Time().timeScale;
        scene->Time().timeScale = 0.0f;
    }
    WindowMgr::Instance().OpenWindow(WindowName);
    if (!hasOpen) {
        // The manager would not open it (it may have been forgotten): nothing is shown, nothing runs.
        done_ = nullptr;
        // Dropping the callbacks also releases whatever they captured; the lines below undo the
        // flag and the stopped time.
        failed_ = nullptr;
        AdNetwork::Instance().rewardShowing = false;
        if (scene) scene->Time().timeScale = savedTimeScale_;
    }
}

void RewardAdWindow::InitMsg() {
    if (engine::Button* b = btnClose.Get())
        closeListener_ = b->onClick.AddListener([this] { CloseWindow(); });
}

void RewardAdWindow::ClearMsg() {
    if (engine::Button* b = btnClose.Get()) b->onClick.RemoveListener(closeListener_);
    // Cleared so that a later call does not pass on the id of a listener already removed.
    closeListener_ = 0;
}

void RewardAdWindow::OnPreClose() {
    AdNetwork& network = AdNetwork::Instance();
    network.rewardShowing = false;
    // Closing early restarts the interval too, so an interstitial does not follow directly on a
    // cancelled ad.
    network.RestartInterval();
    if (engine::Scene* scene = GetScene()) scene->Time().timeScale = savedTimeScale_;
    // Still holding the reward: the ad was closed before the count ended.
    if (done_) {
        done_ = nullptr;
        // The exchange leaves failed_ empty, so it cannot run twice; RunLater ignores an empty
        // function.
        network.RunLater(std::exchange(failed_, nullptr));
    }
}

void RewardAdWindow::LateUpdate() {
    if (!hasOpen || !done_) return;
    const engine::Scene* scene = GetScene();
    // The opening frame's time was spent before the ad appeared.
    if (!scene || scene->Time().frameCount <= openFrame_) return;
    // Scaled time stands still under the ad, so only the unscaled delta moves the count.
    remaining_ -= scene->Time().unscaledDeltaTime;
    RefreshCountdown();
    if (remaining_ > 0.0f) return;
    // done_ must be empty before CloseWindow, or OnPreClose would take this for an early close and
    // queue the failure.
    auto done = std::exchange(done_, nullptr);
    failed_ = nullptr;
    ++AdNetwork::Instance().rewardsGranted;
    SoundMgr::Play("reward");
    CloseWindow();
    // Called last, once the window is closed and game time restored, so the reward may itself show
    // another ad.
    done();
}

void RewardAdWindow::RefreshCountdown() {
    engine::Text* t = txtCountdown.Get();
    if (!t) return;
    // Rounding up keeps a started second visible: 2.1 left shows 3, and the earned text appears
    // only at 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, remaining_)));
    t->text = seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned!";
}
