#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/InputState.h"
#include "engine/platform/PlatformEvents.h"

namespace engine {

/// One browser event as the web backend keeps it until the next frame polls.
struct WebEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyChange,
        Visibility,
        ContextLost,
        ContextRestored
    };
    Kind kind = Kind::PointerDown;
    PointerSource source = PointerSource::Mouse;
    int64_t id = 0;
    glm::vec2 point{0.0f};  ///< CSS pixels from the canvas's top-left (window points)
    Key key = Key::W;
    bool on = false;  ///< key down, or page visible
};

/// The page's events, from emscripten's html5.h callbacks on the canvas and the window, queued
/// between frames (the browser calls them between animation frames, on the one thread). Touches
/// are taken from the page (no scrolling, zooming or synthetic mouse events); the game's keys
/// are taken, all others (reload, developer tools) are left to the browser.
class WebInput {
public:
    /// The page's one instance.
    static WebInput& Instance();

    /// Listens to the canvas `selector` and the window.
    void Install(const char* selector);
    /// Stops listening.
    void Uninstall();
    /// Takes the queued events in arrival order.
    std::vector<WebEvent> Take();
    /// Makes the canvas's drawing buffer match its CSS box times the device pixel ratio (after
    /// a resize, rotation or zoom). Returns the CSS size (window points).
    glm::ivec2 FitCanvas();
    /// The page's safe-area insets (notch, rounded corners, home bar) in canvas pixels: left,
    /// top, right, bottom; 0 where the browser reports none.
    glm::vec4 SafeInsets() const;
    /// The drawing buffer's size in pixels.
    glm::ivec2 CanvasPixels() const;
    /// The CSS size of the canvas, points.
    glm::ivec2 CanvasPoints() const;

    bool ContextLost() const { return contextLost_; }

    void Push(const WebEvent& e) { queue_.push_back(e); }
    void SetContextLost(bool lost) { contextLost_ = lost; }
    /// Where the last mouse event was (for a release outside the canvas).
    glm::vec2 lastMouse{0.0f};

private:
    WebInput() = default;
    const char* selector_ = nullptr;
    std::vector<WebEvent> queue_;
    bool contextLost_ = false;
};

}  // namespace engine
