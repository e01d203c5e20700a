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
/// Interstitial policy: none in a save's first `newSaveGrace` seconds of play, and after that at
/// most one per `interstitialInterval`, counted from the last interstitial or rewarded ad (a
/// rewarded ad restarts it) or, before any in this session, from the start of play. The interval
/// is unscaled time, so it runs on while the game stands still under an ad; the play time is game
/// time and is kept in the save ("ADPLAYSECONDS", whole seconds, up to the grace) so that quitting
/// early does not start the grace again. The interval itself lasts only as long as the session.
class AdNetwork : public Singleton<AdNetwork> {
public:
    AdMode mode = AdMode::Ready;
    float rewardSeconds = 3.0f;
    /// Key of the save's play time counted towards the grace (the bundle's own; no world suffix).
    static constexpr const char* ADPLAYSECONDS = "ADPLAYSECONDS";
    /// Play time of the grace is saved whenever it passes a multiple of this, seconds.
    static constexpr int PlaySaveStep = 10;

    float interstitialInterval = 180.0f;
    float newSaveGrace = 300.0f;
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
    /// Whether the save's grace is over and the interval since the last ad (or, before any, since
    /// the session began) has passed.
    bool IntervalPassed() const;
    /// Seconds of play of this save counted towards the grace (stops counting at the grace).
    double PlaySeconds() const { return playSeconds_; }
    /// Reads the save's play time (a new save has none).
    void LoadPlayTime();
    /// Counts `seconds` of play, saving the count at every PlaySaveStep and at the grace.
    void AddPlayTime(double seconds);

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
    double playSeconds_ = 0.0;
    int savedPlaySeconds_ = 0;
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
