#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"

class cocoaControl;

/// The tree's area volume (a child of the tree base): forwards its contacts to the tree.
class CocoaBaseTrigger : public engine::Behaviour {
public:
    engine::Handle<cocoaControl> _cocoaControl;

    void Awake() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
};
