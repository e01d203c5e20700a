#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "player/PayPad.h"

class DisplayGoodsControl;

/// The unlock pad of a shelf ("sign"), shown while the shelf is offered: paying its price opens
/// the shelf and offers the next kind.
class DisplayGoodsSignTrigger : public engine::Behaviour {
public:
    static constexpr float LabelSeconds = PayPad::LabelSeconds;

    int bh = 0;
    int num = 0;
    engine::Handle<DisplayGoodsControl> displayGoodsControl;
    /// The price label "Unlock/num".
    engine::Handle<engine::Node> txtMoney;
    /// The shelf's preview, shown while the player stands on the pad.
    engine::Handle<engine::Node> modelA;

    DisplayGoodsSignTrigger();
    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The label counts to the kind's price.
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
    bool KindOk() const;
    bool collected_ = false;
    PayPad pad_;
};
