#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "player/PayPad.h"

/// What the market's two unlock pads share (a shelf's "sign", a counter's "Lock"): a price label
/// counting to the price, a preview shown while the player stands on the pad, and the one-shot
/// pay-in protocol. The owner says what is for sale and what buying it does.
class UnlockPadTrigger : public engine::Behaviour {
public:
    static constexpr float LabelSeconds = PayPad::LabelSeconds;

    /// The price label.
    engine::Handle<engine::Node> txtMoney;
    /// The preview, shown while the player stands on the pad.
    engine::Handle<engine::Node> modelA;

    UnlockPadTrigger();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// The label counts to the price.
    void ReSetUI();
    /// The label counts to 0.
    void ReSetUI0();
    /// One paying tick (the scheduled routine "DecreaseMoney").
    void DecreaseMoney();
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;

protected:
    /// Finds the label, the preview and the owner's parts (once).
    virtual void Collect() = 0;
    /// The price still owed.
    virtual int Price() const = 0;
    /// Stores and saves the price still owed.
    virtual void SetPrice(int value) = 0;
    /// Whether the pad sells anything now.
    virtual bool ForSale() const = 0;
    /// The purchase, once the price is paid.
    virtual void Unlock() = 0;
    /// Stops the paying tick.
    void StopPaying() { pad_.Stop(); }
    void ShowPreview(bool shown);

private:
    PayPad pad_;
};
