#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "framework/SendPayload.h"

/// The hired cashier at a counter: stands on the counter's work spot for good; sweats while
/// the worker speed boost runs.
class SellerControl : public engine::Behaviour {
public:
    /// "Sweat": the sweat effect, shown exactly while the boost is on.
    engine::Handle<engine::Node> Sweat;

    void Start() override;
    void OnDestroy() override;
    /// `SellerSpeed`: the sweat shows while the boost is on.
    void GetSpeedChange(const SendPayload<SendType::SellerSpeed>& speed);

private:
    engine::Connection speedListener_;  ///< from Start to OnDestroy
};
