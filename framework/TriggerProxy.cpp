#include "framework/TriggerProxy.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"

CL_REGISTER_COMPONENT(TriggerProxy);

void TriggerProxy::Load(const nlohmann::json& params) {
    (void)params;
}
