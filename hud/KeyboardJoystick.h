#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

namespace engine {
class InputState;
}

/// Desktop steering: while WASD or the arrow keys are held and no touch is active, drives the
/// player through the same bus messages the joystick area sends (CtrlDown, CtrlDrag, CtrlUp),
/// with a synthetic pointer at a full deflection in the keys' direction.
///
/// A touch that starts while keys are held takes over (its own press resets the joystick);
/// keys still held when it ends start steering again. While a modal panel or window covers the
/// joystick area the keys do nothing, as a touch there would (a steer under way is released).
class KeyboardJoystick : public engine::Behaviour {
public:
    /// Deflection of a key press, pixels: the joystick's full radius.
    static constexpr float Radius = 40.0f;

    /// Prefab parameters: none.
    void Load(const nlohmann::json& params) { (void)params; }

    /// The held keys' direction, screen-up positive: unit length, or zero when no key is held
    /// or opposite keys cancel.
    static glm::vec2 KeyDirection(const engine::InputState& input);
    /// Where the synthetic press lands for a screen of `screenSize` pixels: the centre of the
    /// lower third, inside the joystick area.
    static glm::vec2 Anchor(glm::vec2 screenSize);

    void Update() override;

private:
    bool steering_ = false;
    glm::vec2 direction_{0.0f};  ///< the direction of the last drag sent
    glm::vec2 press_{0.0f};      ///< where the synthetic press began
    glm::vec2 point_{0.0f};      ///< the synthetic pointer's position now
};
