/*
 * Shows or hides a seller's sweat effect in response to a broadcast. Start hides the effect before
 * subscribing, each message then sets its active state, and OnDestroy unsubscribes with the same
 * object and method pair.
 */
#include "market/SellerControl.h"

#include <any>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/Send.h"

CL_REGISTER_COMPONENT(SellerControl);

void SellerControl::Start() {
    Sweat = GetNode()->Find("Sweat");
    if (!Sweat) engine::Log::Warningf("SellerControl: {} has no \"Sweat\"", GetNode()->Path());
    if (engine::Node* sweat = Sweat.Get()) sweat->SetActive(false);
    Send::RegisterMsg(SendType::SellerSpeed, BroadcastCallBack(this, &SellerControl::GetSpeedChange));
}

void SellerControl::OnDestroy() {
    Send::UnregisterMsg(SendType::SellerSpeed, BroadcastCallBack(this, &SellerControl::GetSpeedChange));
}

void SellerControl::GetSpeedChange(const MsgArgs& args) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an empty
    // message or a non-bool argument hides the effect.
    const bool* on = !args.empty() ? std::any_cast<bool>(&args[0]) : nullptr;
    if (engine::Node* sweat = Sweat.Get()) sweat->SetActive(on && *on);
}
