#include "engine/platform/PlatformEvents.h"

#include <SDL.h>

#include "engine/platform/Window.h"

namespace engine {
namespace {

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

void PlatformEvents::SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    drawable_ = glm::max(drawableSize, glm::ivec2(1));
    viewport_ = Letterbox::Fit(drawable_);
    input_->screenSize = glm::vec2(viewport_.size);
}

PlatformRequests PlatformEvents::Poll(Window& window) {
    SetGeometry(window.Size(), window.DrawableSize());
    PlatformRequests requests;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            SetGeometry(window.Size(), window.DrawableSize());
        const bool toggledBefore = requests.toggleFullscreen;
        Handle(e, requests);
        if (requests.toggleFullscreen && !toggledBefore) {
            window.ToggleFullscreen();
            SetGeometry(window.Size(), window.DrawableSize());
        }
    }
    return requests;
}

glm::vec2 PlatformEvents::ToViewport(glm::vec2 windowPoint) const {
    return Letterbox::WindowToViewport(windowPoint, windowSize_, drawable_, viewport_);
}

void PlatformEvents::PointerDown(Source source, int64_t finger, glm::vec2 windowPoint) {
    if (source_ != Source::None) return;  // one pointer at a time: later fingers are ignored
    const glm::vec2 p = ToViewport(windowPoint);
    // A touch on the bars beside the picture is not a touch of the game.
    if (p.x < 0 || p.y < 0 || p.x >= viewport_.size.x || p.y >= viewport_.size.y) return;
    source_ = source;
    finger_ = finger;
    last_ = p;
    input_->PushPointer({PointerPhase::Down, p});
}

void PlatformEvents::PointerMove(glm::vec2 windowPoint) {
    // A drag may leave the picture; the game still sees it at the picture's edge.
    last_ = glm::clamp(ToViewport(windowPoint), glm::vec2(0.0f), glm::vec2(viewport_.size - 1));
    input_->PushPointer({PointerPhase::Move, last_});
}

void PlatformEvents::PointerUp(glm::vec2 windowPoint) {
    last_ = glm::clamp(ToViewport(windowPoint), glm::vec2(0.0f), glm::vec2(viewport_.size - 1));
    input_->PushPointer({PointerPhase::Up, last_});
    source_ = Source::None;
}

void PlatformEvents::ReleaseAll() {
    // Losing focus swallows the matching key-up and finger-up events: end them here so the
    // joystick and keys do not stay held when the player comes back.
    if (source_ != Source::None) {
        input_->PushPointer({PointerPhase::Up, last_});
        source_ = Source::None;
    }
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) input_->SetKey(static_cast<Key>(k), false);
}

void PlatformEvents::Handle(const SDL_Event& e, PlatformRequests& requests) {
    switch (e.type) {
        case SDL_QUIT:
            requests.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) requests.quit = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                time_->paused = true;
                ReleaseAll();
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) time_->paused = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12)
                requests.screenshot = true;
            if (down && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11)
                requests.toggleFullscreen = true;
            Key key;
            if (KeyFor(e.key.keysym.scancode, key)) input_->SetKey(key, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            PointerDown(Source::Mouse, 0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) break;
            PointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (source_ != Source::Mouse) break;
            PointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const glm::vec2 p = glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(windowSize_);
            const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                PointerDown(Source::Finger, id, p);
            } else if (source_ == Source::Finger && finger_ == id) {
                if (e.type == SDL_FINGERMOTION)
                    PointerMove(p);
                else
                    PointerUp(p);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
