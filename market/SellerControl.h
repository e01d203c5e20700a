#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/MsgArgs.h"

/// The hired cashier at a counter: stands on the counter's work spot for good; sweats while
/// the worker speed boost runs.
class SellerControl : public engine::Behaviour {
public:
    /// "Sweat": the sweat effect, shown exactly while the boost is on.
    engine::Handle<engine::Node> Sweat;

    void Start() override;
    void OnDestroy() override;
    /// `SellerSpeed` [bool].
    void GetSpeedChange(const MsgArgs& args);
};
