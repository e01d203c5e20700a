#include "player/TriggerProxy.h"

#include "engine/assets/ComponentRegistry.h"

CL_REGISTER_COMPONENT(TriggerProxy);

void TriggerProxy::Load(const nlohmann::json& params) {
    (void)params;
}

void TriggerProxy::OnTriggerEnter(engine::Node& other) {
    // A handler may add or drop handlers (a shelf rebuilding itself): walk a copy.
    const std::vector<Action> actions = EnterAction;
    for (const auto& a : actions)
        if (a) a(other);
}

void TriggerProxy::OnTriggerExit(engine::Node& other) {
    const std::vector<Action> actions = ExitAction;
    for (const auto& a : actions)
        if (a) a(other);
}
