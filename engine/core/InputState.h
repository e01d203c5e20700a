#pragma once
#include <glm/glm.hpp>

#include <array>
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

/// Pointer phases of the single touch the game follows.
enum class PointerPhase { Down, Move, Up };

/// One pointer event in screen pixels of the game's viewport (top-left origin).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f};
};

/// Keys the game reads (desktop players steer with WASD or the arrows).
enum class Key { W, A, S, D, Up, Down, Left, Right, Escape, Count };

/// Input of the current frame, filled by the platform (or a script) before the scene steps.
/// Pointer events queue up between frames and are handed to the interface once per frame.
class InputState : public SceneSystem {
public:
    /// Queues a pointer event for the next frame.
    void PushPointer(PointerEvent e) { pending_.push_back(e); }
    /// Takes the queued pointer events in arrival order (the interface calls this once a frame).
    std::vector<PointerEvent> TakePointerEvents() {
        std::vector<PointerEvent> out;
        out.swap(pending_);
        return out;
    }
    /// The pointer events queued for the next frame, oldest first (recorders read them).
    const std::vector<PointerEvent>& PendingPointers() const { return pending_; }
    void SetKey(Key key, bool down) { keys_[static_cast<size_t>(key)] = down; }
    bool IsKeyDown(Key key) const { return keys_[static_cast<size_t>(key)]; }
    /// Viewport size in pixels; the headless default is the portrait reference window.
    glm::vec2 screenSize{540.0f, 960.0f};
    /// Bands along the screen's edges where a phone's notch, rounded corners or home bar may
    /// cover the picture, pixels: left, top, right, bottom (the platform sets them; 0 elsewhere).
    glm::vec4 safeInsets{0.0f};

    void OnPhase(FramePhase, Scene&) override {}

private:
    std::vector<PointerEvent> pending_;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
};

}  // namespace engine
