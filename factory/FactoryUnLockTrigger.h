#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"

class Factory0Control;

/// The grinder's drop-off zone (a grandchild of the first hall): forwards entering bodies to the hall.
class FactoryUnLockTrigger : public engine::Behaviour {
public:
    engine::Handle<Factory0Control> factory0Control;

    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    void Awake() override;
    void OnTriggerEnter(engine::Node& other) override;
};
