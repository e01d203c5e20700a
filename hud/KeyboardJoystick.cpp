#include "hud/KeyboardJoystick.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/InputState.h"
#include "engine/core/Scene.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiSystem.h"
#include "framework/Send.h"

CL_REGISTER_COMPONENT(KeyboardJoystick);

namespace {

/// Whether a press at `point` would reach a touch area (the joystick's): false when something
/// else covers it, such as the dim behind a modal panel.
bool ReachesJoystick(engine::Scene& scene, const engine::UiSystem& ui, glm::vec2 point,
                     glm::vec2 screenSize) {
    engine::Node* blocker = nullptr;
    const engine::Node* taker = ui.HitTest(scene, point, screenSize, &blocker);
    if (!blocker) return true;  // no interface there at all
    return taker && taker->GetComponent<engine::TouchArea>();
}

}  // namespace

glm::vec2 KeyboardJoystick::KeyDirection(const engine::InputState& input) {
    using engine::Key;
    glm::vec2 d(0.0f);
    if (input.IsKeyDown(Key::W) || input.IsKeyDown(Key::Up)) d.y += 1.0f;
    if (input.IsKeyDown(Key::S) || input.IsKeyDown(Key::Down)) d.y -= 1.0f;
    if (input.IsKeyDown(Key::D) || input.IsKeyDown(Key::Right)) d.x += 1.0f;
    if (input.IsKeyDown(Key::A) || input.IsKeyDown(Key::Left)) d.x -= 1.0f;
    // W and D together give (1, 1), scaled to about (0.71, 0.71), so diagonals deflect no further
    // than straight directions. The zero case must skip the division.
    const float length = glm::length(d);
    return length > 0.0f ? d / length : d;
}

glm::vec2 KeyboardJoystick::Anchor(glm::vec2 screenSize) {
    return {screenSize.x * 0.5f, screenSize.y * (5.0f / 6.0f)};
}

void KeyboardJoystick::Update() {
    engine::Scene* scene = GetScene();
    const engine::InputState* input = scene ? scene->GetSystem<engine::InputState>() : nullptr;
    if (!input) return;
    const engine::UiSystem* ui = scene->GetSystem<engine::UiSystem>();
    if (ui && ui->PressedNode()) {
        // The touch's own press has reset the joystick; sending a release now would stop it.
        steering_ = false;
        return;
    }
    glm::vec2 direction = KeyDirection(*input);
    const glm::vec2 anchor = Anchor(input->screenSize);
    if (direction != glm::vec2(0.0f) && ui && !ReachesJoystick(*scene, *ui, anchor, input->screenSize))
        direction = glm::vec2(0.0f);  // a modal panel or window covers the joystick: the keys rest
    if (direction == glm::vec2(0.0f)) {
        if (steering_) Send::SendMsg<SendType::CtrlUp>({.position = point_});
        steering_ = false;
        return;
    }
    if (!steering_) {
        press_ = point_ = anchor;
        Send::SendMsg<SendType::CtrlDown>({.position = point_});
        steering_ = true;
        direction_ = glm::vec2(0.0f);
    }
    if (direction != direction_) {
        // Pointer y grows downwards; the keys' y is screen-up.
        point_ = press_ + glm::vec2(direction.x, -direction.y) * Radius;
        Send::SendMsg<SendType::CtrlDrag>({.position = point_});
        direction_ = direction;
    }
}
