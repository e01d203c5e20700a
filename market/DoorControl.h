#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// A door that swings open for the player and porters, away from the side the first of them
/// comes from, and closes 3 s after the last has passed.
class DoorControl : public engine::Behaviour {
public:
    static constexpr float CloseDelay = 3.0f;
    /// Bodies inside the volume.
    int num = 0;
    bool isOpen = false;

    DoorControl();
    void Awake() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    void closeDoor();

private:
    engine::Handle<engine::Node> animator_;
};
