/*
 * Joins a PayPad to a derived class that knows the price, the sale state and the purchase. Trigger
 * events go to the pad, its ticks come back through DecreaseMoney, and the pad reaches the owner
 * through the hooks bound in the constructor.
 */
#include "market/UnlockPadTrigger.h"

#include "engine/core/Tween.h"
#include "player/LabelText.h"

UnlockPadTrigger::UnlockPadTrigger() {
    PayPad::Config config;
    config.kind = PayPadKind::OneShot;
    config.method = "DecreaseMoney";
    PayPad::Hooks hooks;
    // The hooks call pure virtual methods, so they must not run until the derived object is fully
    // constructed.
    hooks.getRemaining = [this] { return Price(); };
    hooks.setRemaining = [this](int v) { SetPrice(v); };
    hooks.canPay = [this] { return ForSale(); };
    hooks.onComplete = [this] { Unlock(); };
    // A part payment shows what is still owed; a completed one counted down to 0 already.
    hooks.onTicked = [this] {
        if (ForSale()) ReSetUI();
    };
    pad_.Bind(*this, config, hooks);
}

void UnlockPadTrigger::Start() {
    Collect();
    ShowPreview(false);
    ReSetUI();
}

void UnlockPadTrigger::OnEnable() {
    // Start and OnEnable both call this, so an implementation of Collect must tolerate repeated
    // calls.
    Collect();
    ReSetUI();
}

void UnlockPadTrigger::OnDisable() {
    // Disabling ends the payment and hides the preview here, without relying on an exit event.
    pad_.Stop();
    ShowPreview(false);
}

void UnlockPadTrigger::ShowPreview(bool shown) {
    if (engine::Node* m = modelA.Get()) m->SetActive(shown);
}

void UnlockPadTrigger::ReSetUI() {
    LabelText::CountTo(txtMoney.Get(), Price(), LabelSeconds);
}

void UnlockPadTrigger::ReSetUI0() {
    LabelText::CountTo(txtMoney.Get(), 0, LabelSeconds);
}

void UnlockPadTrigger::DecreaseMoney() {
    pad_.Tick();
}

void UnlockPadTrigger::OnTriggerEnter(engine::Node& other) {
    // The preview follows the pad's answer, so a node the pad does not accept leaves it unchanged.
    if (pad_.OnEnter(other)) ShowPreview(true);
}

void UnlockPadTrigger::OnTriggerExit(engine::Node& other) {
    if (pad_.OnExit(other)) ShowPreview(false);
}
