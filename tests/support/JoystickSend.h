#pragma once
#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "framework/Send.h"

/// Sends joystick message `type` (CtrlDown, CtrlDrag or CtrlUp) with the pointer at `at`
/// (viewport pixels, y down), as the HUD's joystick area does.
inline void SendJoystick(SendType type, glm::vec2 at) {
    switch (type) {
        case SendType::CtrlDown:
            Send::SendMsg<SendType::CtrlDown>({.position = at});
            return;
        case SendType::CtrlDrag:
            Send::SendMsg<SendType::CtrlDrag>({.position = at});
            return;
        case SendType::CtrlUp:
            Send::SendMsg<SendType::CtrlUp>({.position = at});
            return;
        default:
            ADD_FAILURE() << "message " << static_cast<int>(type) << " is not a joystick message";
    }
}
