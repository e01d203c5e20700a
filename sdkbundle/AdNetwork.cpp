#include "sdkbundle/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "framework/LocalSave.h"
#include "framework/SavedInt.h"

bool AdNetwork::AdOnScreen() const {
    return rewardShowing || interstitialShowing;
}

double AdNetwork::Now() {
    const engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->Time().unscaledTime : 0.0;
}

bool AdNetwork::IntervalPassed() const {
    if (playSeconds_ < newSaveGrace) return false;
    // Before any ad the interval counts from the start of the session: no interstitial greets
    // a player who has just come back.
    const double since = hasLastAd_ ? lastAdTime_ : 0.0;
    return Now() - since >= interstitialInterval;
}

void AdNetwork::LoadPlayTime() {
    const int grace = static_cast<int>(std::ceil(newSaveGrace));
    savedPlaySeconds_ = SavedInt("AdNetwork", ADPLAYSECONDS).Range(0, std::max(grace, 0)).Load();
    playSeconds_ = savedPlaySeconds_;
}

void AdNetwork::AddPlayTime(double seconds) {
    if (playSeconds_ >= newSaveGrace || seconds <= 0.0) return;
    playSeconds_ = std::min<double>(playSeconds_ + seconds, newSaveGrace);
    // Whole seconds, written now and then rather than every frame: a crash forgets a few
    // seconds of grace at most, which only ever means an ad later.
    const int whole = static_cast<int>(playSeconds_);
    if (whole / PlaySaveStep > savedPlaySeconds_ / PlaySaveStep || playSeconds_ >= newSaveGrace) {
        if (whole != savedPlaySeconds_) LocalSave::SetInt(ADPLAYSECONDS, whole);
        savedPlaySeconds_ = whole;
    }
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
    engine::Scene* scene = GetScene();
    if (!scene) return;
    AdNetwork& network = AdNetwork::Instance();
    network.AddPlayTime(scene->Time().deltaTime);
    network.Tick(*scene);
}
