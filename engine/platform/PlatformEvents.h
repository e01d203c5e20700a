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
    /// The drawing context was lost (browsers drop it under memory pressure): GL objects may be
    /// let go now, which costs nothing and reports no error while it is lost.
    bool contextLost = false;
    /// The drawing context was lost and is back (browsers drop it under memory pressure): every
    /// GL object made before is gone and must be made again before the next draw.
    bool contextRestored = false;
};

/// Where a pointer event comes from.
enum class PointerSource { Mouse, Finger };

/// Turns the platform's events into the game's input: one pointer (the first finger, or the
/// mouse acting as a touch), WASD/arrow keys, focus pausing the clock, and quit/screenshot
/// requests. Positions are delivered in pixels of the letterboxed game picture. The backend
/// (SDL2 on the desktop, the browser on the web) feeds it through the calls below, so both
/// deliver the same input.
class PlatformEvents {
public:
    PlatformEvents(InputState& input, GameTime& time) : input_(&input), time_(&time) {}

    /// Tells where the picture is: window size in points, drawable in pixels. `Poll` keeps
    /// this current from the window; tests set it directly.
    void SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    /// Drains the backend's queue of events into the input; F11 toggles fullscreen.
    PlatformRequests Poll(Window& window);
    /// Applies one SDL event (also for events made up by tests or scripts). Desktop only.
    void Handle(const SDL_Event& event, PlatformRequests& requests);

    /// A press at a window position in points. Only the first pointer down is followed; a
    /// press on the bars beside the picture is ignored.
    void PointerDown(PointerSource source, int64_t id, glm::vec2 windowPoint);
    /// The followed pointer moved (other pointers are ignored).
    void PointerMove(PointerSource source, int64_t id, glm::vec2 windowPoint);
    /// The followed pointer was released (other pointers are ignored).
    void PointerUp(PointerSource source, int64_t id, glm::vec2 windowPoint);
    /// A game key went down or up.
    void KeyChanged(Key key, bool down) { input_->SetKey(key, down); }
    /// The window lost or regained focus (or the page was hidden or shown): the clock stops
    /// while away, and held keys and pointers are released.
    void FocusChanged(bool focused);

    /// The picture inside the drawable as of the last geometry update.
    const Viewport& GameViewport() const { return viewport_; }
    /// Whether a pointer (finger or mouse) is held down.
    bool PointerHeld() const { return held_; }

private:
    glm::vec2 ToViewport(glm::vec2 windowPoint) const;
    bool Follows(PointerSource source, int64_t id) const { return held_ && source_ == source && id_ == id; }
    void ReleaseAll();

    InputState* input_;
    GameTime* time_;
    glm::ivec2 windowSize_{540, 960};
    glm::ivec2 drawable_{540, 960};
    Viewport viewport_{{0, 0}, {540, 960}};
    bool held_ = false;
    PointerSource source_ = PointerSource::Mouse;
    int64_t id_ = 0;
    glm::vec2 last_{0.0f};  ///< last delivered pointer position, picture pixels
};

}  // namespace engine
