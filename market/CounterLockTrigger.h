#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "player/PayPad.h"

class CounterOne;

/// The purchase pad of a counter ("Lock"): paying its price opens the counter and offers the
/// next one.
class CounterLockTrigger : public engine::Behaviour {
public:
    static constexpr float LabelSeconds = PayPad::LabelSeconds;

    engine::Handle<CounterOne> counterOne;
    /// Price label "Sign/Unlock/num".
    engine::Handle<engine::Node> txtMoney;
    /// Preview of the counter, shown while the player stands on the pad.
    engine::Handle<engine::Node> modelA;

    CounterLockTrigger();
    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The label counts to the counter's price.
    void ReSetUI();
    /// The label counts to 0.
    void ReSetUI0();
    /// One paying tick.
    void DecreaseMoney();
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;

private:
    void Collect();
    void Unlock();
    bool collected_ = false;
    PayPad pad_;
};
