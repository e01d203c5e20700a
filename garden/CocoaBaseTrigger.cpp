/*
 * Looks up the tree on its parent node once in Awake and passes each trigger contact on to it
 * unfiltered.
 */
#include "garden/CocoaBaseTrigger.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "garden/cocoaControl.h"

CL_REGISTER_COMPONENT(CocoaBaseTrigger);

void CocoaBaseTrigger::Awake() {
    engine::Node* parent = GetNode()->Parent();
    _cocoaControl = parent ? parent->GetComponent<cocoaControl>() : nullptr;
    if (!_cocoaControl)
        engine::Log::Warningf("CocoaBaseTrigger: {} is not under a cocoaControl", GetNode()->Path());
}

void CocoaBaseTrigger::OnTriggerEnter(engine::Node& other) {
    // The handle is resolved at each contact, so without a tree the contact is simply dropped.
    if (cocoaControl* tree = _cocoaControl.Get()) tree->OnTriggerEnterDemo(other);
}

void CocoaBaseTrigger::OnTriggerExit(engine::Node& other) {
    if (cocoaControl* tree = _cocoaControl.Get()) tree->OnTriggerExitDemo(other);
}
