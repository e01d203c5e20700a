#pragma once
#include <glm/glm.hpp>

#include <cstdint>

#include "engine/core/GameTime.h"
#include "engine/core/InputState.h"
#include "engine/platform/Letterbox.h"

union SDL_Event;

namespace engine {

class Window;

/// What the events of one poll ask of the caller.
struct PlatformRequests {
    bool quit = false;              ///< window closed: leave the loop at once
    bool screenshot = false;        ///< F12: save a picture after this frame is drawn
    bool toggleFullscreen = false;  ///< F11 (already applied when polling a Window)
};

/// Turns SDL events into the game's input: one pointer (the first finger, or the mouse acting
/// as a touch), WASD/arrow keys, focus pausing the clock, and quit/screenshot requests.
/// Positions are delivered in pixels of the letterboxed game picture.
class PlatformEvents {
public:
    PlatformEvents(InputState& input, GameTime& time) : input_(&input), time_(&time) {}

    /// Tells where the picture is: window size in points, drawable in pixels. `Poll` keeps
    /// this current from the window; tests set it directly.
    void SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    /// Drains SDL's queue into the input; F11 toggles the window's fullscreen mode.
    PlatformRequests Poll(Window& window);
    /// Applies one event (also for events made up by tests or scripts).
    void Handle(const SDL_Event& event, PlatformRequests& requests);

    /// The picture inside the drawable as of the last geometry update.
    const Viewport& GameViewport() const { return viewport_; }
    /// Whether a pointer (finger or mouse) is held down.
    bool PointerHeld() const { return source_ != Source::None; }

private:
    enum class Source { None, Mouse, Finger };

    glm::vec2 ToViewport(glm::vec2 windowPoint) const;
    void PointerDown(Source source, int64_t finger, glm::vec2 windowPoint);
    void PointerMove(glm::vec2 windowPoint);
    void PointerUp(glm::vec2 windowPoint);
    void ReleaseAll();

    InputState* input_;
    GameTime* time_;
    glm::ivec2 windowSize_{540, 960};
    glm::ivec2 drawable_{540, 960};
    Viewport viewport_{{0, 0}, {540, 960}};
    Source source_ = Source::None;
    int64_t finger_ = 0;
    glm::vec2 last_{0.0f};  ///< last delivered pointer position, picture pixels
};

}  // namespace engine
