/*
 * Relays bodies that enter its zone to the Factory0Control two levels up, which Awake looks up
 * once; with no such control it logs a warning and later entries do nothing.
 */
#include "factory/FactoryUnLockTrigger.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "factory/Factory0Control.h"
#include "factory/FactoryUtil.h"

CL_REGISTER_COMPONENT(FactoryUnLockTrigger);

void FactoryUnLockTrigger::Awake() {
    engine::Node* hall = FactoryUtil::Ancestor(GetNode(), 2);
    factory0Control = hall ? hall->GetComponent<Factory0Control>() : nullptr;
    if (!factory0Control)
        engine::Log::Warningf("FactoryUnLockTrigger: {} is not two levels under a Factory0Control",
                              GetNode()->Path());
}

// The handle is resolved again on each entry, so a null hall is skipped.
void FactoryUnLockTrigger::OnTriggerEnter(engine::Node& other) {
    if (Factory0Control* hall = factory0Control.Get()) hall->OnTriggerEnterUnLock(other);
}
