#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

class Factory0Control;

/// The first hall's lock pad (a child of the hall): a quarter second on it opens the hall and
/// line 1 for free. It acts only while the factory is closed.
class FactoryLockTrigger : public engine::Behaviour {
public:
    static constexpr float Delay = 0.25f;

    engine::Handle<Factory0Control> factory0Control;
    /// Price label "Unlock/num".
    engine::Handle<engine::Node> UnlockText;

    FactoryLockTrigger();
    void Start() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    /// The delayed call: opens the hall and line 1.
    void UnLock();
};
