#pragma once
#include <glm/glm.hpp>

#include <string>

#include "app/GameBoot.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "framework/LevelMgr.h"
#include "hud/BattleWindow.h"
#include "player/PlayerMgr.h"
#include "support/FreshGame.h"
#include "support/JoystickSend.h"

/// The whole game booted from the manifest on a 540x960 screen, with the real assets: seed the
/// store, then Boot(). Helpers tap interface nodes and play world switches to their end.
class WholeGame : public FreshGame {
protected:
    static constexpr glm::vec2 Screen{540.0f, 960.0f};

    /// Boots into `saves` (the fixture's store by default) and plays the first frame.
    void Boot(engine::KeyValueStore* saves = nullptr) {
        scene->GetOrAddSystem<engine::InputState>().screenSize = Screen;
        scene->GetOrAddSystem<engine::UiSystem>();
        GameBoot::Install(*scene, saves ? *saves : store);
        StepFrames(1);
    }
    BattleWindow& Hud() { return *BattleWindow::Instance(); }
    WorldSelectPanel& Panel() { return *BattleWindow::Instance()->worldPanel.Get(); }
    /// The HUD node at `path` below the window's root.
    engine::Node* HudNode(const std::string& path) { return Hud().GetNode()->Find(path); }

    /// Presses and releases at the centre of `node` over two frames; false (test failed) when
    /// the node is not on screen.
    bool Tap(const engine::Node* node) {
        EXPECT_NE(node, nullptr);
        if (!node) return false;
        const auto rect = engine::UiSystem::ScreenRectOf(*node, Screen);
        EXPECT_TRUE(rect.has_value()) << node->Path();
        if (!rect) return false;
        auto& input = scene->GetOrAddSystem<engine::InputState>();
        input.PushPointer({engine::PointerPhase::Down, rect->Center()});
        StepFrames(1);
        input.PushPointer({engine::PointerPhase::Up, rect->Center()});
        StepFrames(1);
        return true;
    }
    bool Tap(const std::string& hudPath) { return Tap(HudNode(hudPath)); }

    /// The player arrives at `where` mid-stride and stops there: a step onto whatever lies
    /// there (a pad sleeps under a player put there standing still). Three frames.
    void StepOnto(const glm::vec3& where) {
        auto stick = [](SendType type, float dy) { SendJoystick(type, {200.0f, 600.0f - dy}); };
        stick(SendType::CtrlDown, 0.0f);
        stick(SendType::CtrlDrag, 60.0f);
        StepFrames(1);
        PlayerMgr::Instance().Player->SetPosition(where);
        StepFrames(1);
        stick(SendType::CtrlUp, 60.0f);
        StepFrames(1);
    }

    /// Frames until the running world switch has ended (at most `seconds` of game time).
    void FinishSwitch(float seconds = 3.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && LevelMgr::Instance().IsSwitching(); ++i)
            StepFrames(1);
        EXPECT_FALSE(LevelMgr::Instance().IsSwitching());
    }

    /// Warnings and worse logged since the test began, one per line.
    static std::string Complaints() {
        std::string out;
        for (const auto& e : engine::Log::Ring().Entries())
            if (e.level >= 3) out += e.text + "\n";
        return out;
    }

    /// Nodes in the scene, the root excluded.
    size_t NodeCount() const { return CountBelow(scene->Root()); }
    /// `n` and the nodes below it (0 for none).
    static size_t NodeCount(const engine::Node* n) { return n ? 1 + CountBelow(*n) : 0; }

private:
    static size_t CountBelow(const engine::Node& n) {
        size_t count = 0;
        for (const auto& c : n.Children()) count += 1 + CountBelow(*c);
        return count;
    }
};
