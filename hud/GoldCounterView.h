#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/core/Tween.h"

namespace engine {
class Text;
}

/// The HUD's gold counter as the player sees it: income arrives as coins that fly from where it
/// was earned (a counter in the world, the Free Cash window) into the counter, which counts up
/// as they land and punches. The balance itself changes at once (CurrencyMgr); only the number
/// shown lags behind it by the gold still in flight, and it jumps to the balance whenever the
/// HUD is hidden or the world changes. Spending shows at once.
///
/// The coins are a fixed pool of interface images under a layer on top of the HUD; at most
/// MaxCoins fly at once, and the gold of a coin that finds no free one rides on another.
class GoldCounterView : public engine::Behaviour {
public:
    /// Coins that can fly at once: the pool never grows past this.
    static constexpr int MaxCoins = 32;
    /// Coins one payment sends (fewer for a small one).
    static constexpr int MaxCoinsPerPayment = 8;
    /// Coins the Free Cash shower sends.
    static constexpr int ShowerCoins = 22;
    /// Seconds from a coin's take-off to its landing (the last of a payment's coins).
    static constexpr float FlightSeconds = 0.7f;
    /// Seconds the number takes to count up to a landing's new value.
    static constexpr float CountSeconds = 0.25f;

    /// Finds the counters of both worlds under `hudRoot` ("SourceRoot/gold", "SourceRoot1/gold")
    /// and makes the coin layer; takes the income of CurrencyMgr from now on.
    void InitCtrl(engine::Node* hudRoot);
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// The live view, or null (the HUD is not built).
    static GoldCounterView* Active();

    /// The number the counter shows: the balance less the gold in flight, or on its way up to
    /// it while a landing counts up.
    int32_t Shown();
    /// Gold on its way to the counter, not shown yet.
    int64_t Pending() const { return pending_; }
    /// Coins flying now, and coins in the pool (flying or not).
    int Flying() const;
    int PoolSize() const { return static_cast<int>(coins_.size()); }

    /// Sends `gained` gold from world point `worldFrom` (projected through the scene camera)
    /// as coins; call before the balance grows.
    void IncomeFrom(int gained, const glm::vec3& worldFrom);
    /// Sends `gained` gold from screen pixel `screenFrom` (top-left origin) as a shower of
    /// coins; call before the balance grows.
    void Shower(int gained, glm::vec2 screenFrom);
    /// Lands everything at once: nothing in flight, the balance shown.
    void Snap();

private:
    struct Coin {
        engine::Handle<engine::Node> node;
        int value = 0;
        float delay = 0.0f;  ///< seconds before it starts
        float age = 0.0f;    ///< seconds since it started
        float seconds = FlightSeconds;
        glm::vec2 from{0.0f}, bend{0.0f};  ///< start and curve control point, layer units
        bool flying = false;
    };
    void Launch(int gained, glm::vec2 fromLayer, int count, float spread);
    Coin* FreeCoin();
    engine::Node* MakeCoin(int index);
    void Land(Coin& c);
    void Punch();
    void Show(int32_t value);
    /// The balance less the gold in flight (never below 0).
    int32_t Goal() const;
    engine::Node* GoldNode() const;
    glm::vec2 Target() const;
    bool ScreenToLayer(glm::vec2 pixel, glm::vec2& out) const;

    engine::Handle<engine::Node> layer_;
    engine::Handle<engine::Node> gold_[2];
    engine::Handle<engine::Text> label_[2];
    std::vector<Coin> coins_;
    int32_t shown_ = 0;
    int64_t pending_ = 0;
    /// The count-up: from `countFrom_` towards the balance less what is in flight.
    int32_t countFrom_ = 0;
    float countAge_ = CountSeconds;
    engine::TweenHandle punch_;
    uint32_t seed_ = 1;
    engine::Connection income_;
};
