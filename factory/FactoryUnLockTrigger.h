#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"

class Factory0Control;

/// The grinder's drop-off zone (a grandchild of the first hall): forwards entering bodies to the hall.
class FactoryUnLockTrigger : public engine::Behaviour {
public:
    engine::Handle<Factory0Control> factory0Control;

    void Awake() override;
    void OnTriggerEnter(engine::Node& other) override;
};
