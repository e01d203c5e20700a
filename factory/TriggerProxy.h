#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

/// Forwards the contacts of its node's trigger volume to the handlers of the behaviour that
/// listens to it (a machine's pad or its item zone on a child node).
class TriggerProxy : public engine::Behaviour {
public:
    using Handler = std::function<void(engine::Node&)>;
    /// Called with the body that entered, in order.
    std::vector<Handler> EnterAction;
    /// Called with the body that left, in order.
    std::vector<Handler> ExitAction;

    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
};
