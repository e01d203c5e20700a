#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "player/PayPad.h"

class FactoryControl;

/// A line's lock pad (a child of the line node): a one-shot pay-in pad for the factory's owed
/// line price that opens this line. It sells only while its line is locked and is the next one.
class FactoryLockTriggerNormal : public engine::Behaviour {
public:
    engine::Handle<FactoryControl> factoryControl;
    /// Price label "newlineMesh/Unlock/num".
    engine::Handle<engine::Node> UnlockText;
    /// Where the coins fly.
    engine::Handle<engine::Node> MoneyEndPos;
    PayPad pad;

    FactoryLockTriggerNormal();
    void Start() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    /// One paying tick.
    void DecreaseMoney() { pad.Tick(); }
    /// Whether the pad sells its line now.
    bool CanPay() const;
};
