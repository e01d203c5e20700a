#include "sdkbundle/AdNetwork.h"

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

bool AdNetwork::AdOnScreen() const {
    return rewardShowing || interstitialShowing;
}

double AdNetwork::Now() {
    const engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->Time().unscaledTime : 0.0;
}

bool AdNetwork::IntervalPassed() const {
    // Before any ad the interval counts from the start of the session: no interstitial greets
    // a player who has just started.
    const double since = hasLastAd_ ? lastAdTime_ : 0.0;
    return Now() - since >= interstitialInterval;
}

void AdNetwork::RunLater(std::function<void()> fn) {
    if (!fn) return;
    AdNetworkTicker::Ensure();
    const engine::Scene* scene = engine::Scene::Current();
    pending_.push_back({scene ? scene->Time().frameCount : 0, std::move(fn)});
}

void AdNetwork::Tick(engine::Scene& scene) {
    const long long frame = scene.Time().frameCount;
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->queuedFrame < frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may queue more (a reward that shows another ad): those wait for the next frame.
    for (auto& p : due) p.fn();
}

AdNetworkTicker* AdNetworkTicker::Ensure() {
    if (AdNetworkTicker* live = live_.Get(); live && !live->IsDestroying()) return live;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    engine::Node* node = scene->CreateNode("AdNetwork");
    live_ = node->AddComponent<AdNetworkTicker>();
    return live_.Get();
}

void AdNetworkTicker::Update() {
    if (engine::Scene* scene = GetScene()) AdNetwork::Instance().Tick(*scene);
}
