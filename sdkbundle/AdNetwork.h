#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "framework/Singleton.h"
#include "sdkbundle/AdManager.h"

namespace engine {
class Scene;
}

/// State of the simulated ad network behind AdManager: mode, settings, statistics, the
/// interstitial clock and the callbacks waiting for a later frame.
///
/// Time is the current scene's unscaled clock, so ads behave the same while the game is paused.
class AdNetwork : public Singleton<AdNetwork> {
public:
    AdMode mode = AdMode::Ready;
    float rewardSeconds = 3.0f;
    float interstitialInterval = 30.0f;
    float interstitialSeconds = 2.0f;

    int interstitialRequests = 0;
    int interstitialsShown = 0;
    int interstitialsDropped = 0;
    int rewardsGranted = 0;

    /// Whether an ad window (rewarded or interstitial) is on screen now.
    bool AdOnScreen() const;
    /// Unscaled seconds of the current scene (0 without one).
    static double Now();
    /// Restarts the interstitial interval now (an ad ended, or play started).
    void RestartInterval() {
        lastAdTime_ = Now();
        hasLastAd_ = true;
    }
    /// Whether the interval since the last ad (or, before any, since the session began) has passed.
    bool IntervalPassed() const;

    /// Runs `fn` on a frame after the current one (driven by the scene's AdNetworkTicker).
    void RunLater(std::function<void()> fn);
    /// Runs the callbacks queued before this frame.
    void Tick(engine::Scene& scene);

    /// The rewarded ad that is counting down, if any (set by its window).
    bool rewardShowing = false;
    bool interstitialShowing = false;

private:
    struct Pending {
        long long queuedFrame = 0;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
    double lastAdTime_ = 0.0;
    bool hasLastAd_ = false;
};

/// Drives AdNetwork once a frame from inside the scene; made on demand on a node "AdNetwork".
class AdNetworkTicker : public engine::Behaviour {
public:
    /// The ticker of the current scene, created when missing; null without a scene.
    static AdNetworkTicker* Ensure();
    void Update() override;

private:
    static inline engine::Handle<AdNetworkTicker> live_;
};
