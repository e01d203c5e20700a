#pragma once
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/InputState.h"
#include "engine/ui/UiSystem.h"
#include "framework/WindowMgr.h"
#include "hud/BattleWindow.h"
#include "support/BusRecorder.h"
#include "support/FreshGame.h"

/// A fresh game with the HUD opened on a 540x960 screen, and helpers to touch the screen and
/// to record the joystick's bus messages.
class HudFixture : public FreshGame {
protected:
    static constexpr glm::vec2 Screen{540.0f, 960.0f};

    void SetUp() override {
        FreshGame::SetUp();
        scene->GetOrAddSystem<engine::InputState>().screenSize = Screen;
    }
    void TearDown() override {
        joystick.reset();
        BattleWindow::ShowDebugButton(false);
        FreshGame::TearDown();
    }

    /// Opens the HUD as the Battle state does; fails the test when it cannot be made.
    BattleWindow& OpenHud() {
        WindowMgr::Instance().OpenWindow("BattleWindow");
        BattleWindow* hud = BattleWindow::Instance();
        EXPECT_NE(hud, nullptr);
        if (!hud) throw std::runtime_error("no HUD");
        return *hud;
    }

    void Push(engine::PointerPhase phase, glm::vec2 p) {
        scene->GetOrAddSystem<engine::InputState>().PushPointer({phase, p});
    }
    /// Presses and releases at `p` over two frames.
    void Tap(glm::vec2 p) {
        Push(engine::PointerPhase::Down, p);
        StepFrames(1);
        Push(engine::PointerPhase::Up, p);
        StepFrames(1);
    }
    /// The centre of `node` on screen (pixels, top-left origin).
    glm::vec2 CentreOf(const engine::Node* node) {
        EXPECT_NE(node, nullptr);
        if (!node) return {};
        auto rect = engine::UiSystem::ScreenRectOf(*node, Screen);
        EXPECT_TRUE(rect.has_value()) << node->Path();
        return rect ? rect->Center() : glm::vec2(-1.0f);
    }

    /// The joystick messages sent since `RecordJoystick`.
    struct JoystickMessages {
        BusRecorder<SendType::CtrlDown> downs;
        BusRecorder<SendType::CtrlDrag> drags;
        BusRecorder<SendType::CtrlUp> ups;
    };
    /// Starts recording the joystick messages into `joystick`.
    void RecordJoystick() { joystick.emplace(); }
    std::optional<JoystickMessages> joystick;
};
