#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// A door that opens for any body and closes 3 s after the last one has left.
class AutoDoorControl : public engine::Behaviour {
public:
    static constexpr float CloseDelay = 3.0f;
    int num = 0;

    AutoDoorControl();
    void Awake() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    void CloseDoor();

private:
    engine::Handle<engine::Node> animator_;
};
