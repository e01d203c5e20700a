/*
 * Toggles the cashier's sweat effect: Start looks up the child, hides it and subscribes to speed
 * messages, and each message then sets its visibility.
 */
#include "market/SellerControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/Send.h"

CL_REGISTER_COMPONENT(SellerControl);

void SellerControl::Start() {
    Sweat = GetNode()->Find("Sweat");
    if (!Sweat) engine::Log::Warningf("SellerControl: {} has no \"Sweat\"", GetNode()->Path());
    if (engine::Node* sweat = Sweat.Get()) sweat->SetActive(false);
    speedListener_ = Send::Listen<SendType::SellerSpeed>([this](const auto& p) { GetSpeedChange(p); });
}

void SellerControl::OnDestroy() {
    // The callback captures this, so it must not outlive the component.
    speedListener_.Disconnect();
}

void SellerControl::GetSpeedChange(const SendPayload<SendType::SellerSpeed>& speed) {
    if (engine::Node* sweat = Sweat.Get()) sweat->SetActive(speed.fast);
}
