#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

/// Relays the contacts of the volume on its node to its owner's handlers, so one behaviour can
/// serve several child volumes (a shelf's pads, a counter's work spot and service volume).
class TriggerProxy : public engine::Behaviour {
public:
    using Action = std::function<void(engine::Node&)>;
    /// Called with the body's scene object when a body enters the volume.
    std::vector<Action> EnterAction;
    /// Called with the body's scene object when a body leaves the volume.
    std::vector<Action> ExitAction;

    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
};
