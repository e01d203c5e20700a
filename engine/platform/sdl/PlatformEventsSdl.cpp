// The SDL2 side of PlatformEvents: SDL's event queue into the backend-neutral calls.
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Window.h"
#include "engine/platform/sdl/SdlLibrary.h"

namespace engine {
namespace {

// Maps physical key positions, not the characters they type, so WASD keeps its shape on other
// keyboard layouts. `out` is written only when the result is true.
bool KeyFor(SDL_Scancode code, Key& out) {
    switch (code) {
        case SDL_SCANCODE_W:
            out = Key::W;
            return true;
        case SDL_SCANCODE_A:
            out = Key::A;
            return true;
        case SDL_SCANCODE_S:
            out = Key::S;
            return true;
        case SDL_SCANCODE_D:
            out = Key::D;
            return true;
        case SDL_SCANCODE_UP:
            out = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            out = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            out = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            out = Key::Right;
            return true;
        case SDL_SCANCODE_ESCAPE:
            out = Key::Escape;
            return true;
        default:
            return false;
    }
}

}  // namespace

PlatformRequests PlatformEvents::Poll(Window& window) {
    // Pointer events are mapped with the stored geometry, so it is refreshed before the first one
    // is handled.
    SetGeometry(window.Size(), window.DrawableSize());
    PlatformRequests requests;
    SDL_Event e;
    const SdlLibrary& sdl = SdlLibrary::Loaded();
    while (sdl.PollEvent(&e)) {
        // Updated inside the loop, so that pointer events queued behind the resize are mapped with
        // the new size.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            SetGeometry(window.Size(), window.DrawableSize());
        // Requests add up over the whole poll, so the flag is compared with its state before this
        // event: the window toggles at the event that raised it, not again for every later event
        // in the queue.
        const bool toggledBefore = requests.toggleFullscreen;
        Handle(e, requests);
        if (requests.toggleFullscreen && !toggledBefore) {
            window.ToggleFullscreen();
            SetGeometry(window.Size(), window.DrawableSize());
        }
    }
    return requests;
}

// Flags in `requests` are only ever set here, never cleared, so one struct can collect the
// requests of many events.
void PlatformEvents::Handle(const SDL_Event& e, PlatformRequests& requests) {
    switch (e.type) {
        case SDL_QUIT:
            requests.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) requests.quit = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusChanged(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FocusChanged(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Key repeats are left out, so holding F12 down asks for one picture, not one for each
            // repeat.
            if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12)
                requests.screenshot = true;
            if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11)
                requests.toggleFullscreen = true;
            Key key;
            // Repeats do get this far and just set a held key to down again. `key` has no value
            // unless KeyFor returned true; F11 and F12 have no mapping and end as requests only.
            if (KeyFor(e.key.keysym.scancode, key)) KeyChanged(key, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // The mouse is a single pointer, so its id is a constant 0; the source keeps it apart
            // from a finger with the same id.
            PointerDown(PointerSource::Mouse, 0,
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Motion also arrives with no button held; PointerMove drops it unless a mouse press
            // is being followed.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerMove(PointerSource::Mouse, 0,
                        {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            PointerUp(PointerSource::Mouse, 0,
                      {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        // In a 540x960 window a touch at (0.5, 0.25) becomes (270, 240), the same points the mouse
        // reports, so both share one mapping into the picture.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const glm::vec2 p = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(windowSize_);
            const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                PointerDown(PointerSource::Finger, id, p);
            else if (e.type == SDL_FINGERMOTION)
                PointerMove(PointerSource::Finger, id, p);
            else
                PointerUp(PointerSource::Finger, id, p);
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
