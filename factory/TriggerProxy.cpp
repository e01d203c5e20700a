#include "factory/TriggerProxy.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"

CL_REGISTER_COMPONENT(TriggerProxy);

void TriggerProxy::Load(const nlohmann::json& params) {
    (void)params;
}

void TriggerProxy::OnTriggerEnter(engine::Node& other) {
    // A copy: a handler may subscribe or unsubscribe others while we call.
    const std::vector<Handler> handlers = EnterAction;
    for (const auto& h : handlers)
        if (h) h(other);
}

void TriggerProxy::OnTriggerExit(engine::Node& other) {
    const std::vector<Handler> handlers = ExitAction;
    for (const auto& h : handlers)
        if (h) h(other);
}
