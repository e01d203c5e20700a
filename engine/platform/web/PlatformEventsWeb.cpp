// The web side of PlatformEvents: the page's queued events into the backend-neutral calls.
#include "engine/core/Log.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/WebInput.h"

namespace engine {

PlatformRequests PlatformEvents::Poll(Window& window) {
    WebInput& web = WebInput::Instance();
    web.FitCanvas();
    SetGeometry(window.Size(), window.DrawableSize());
    // The insets are measured on the page; the picture may sit inside bars of its own.
    const glm::vec4 insets = web.SafeInsets();
    const glm::vec2 lo(viewport_.origin);
    const glm::vec2 hi(glm::vec2(drawable_) - glm::vec2(viewport_.origin + viewport_.size));
    input_->safeInsets = glm::max(insets - glm::vec4(lo.x, lo.y, hi.x, hi.y), glm::vec4(0.0f));
    PlatformRequests requests;
    for (const WebEvent& e : web.Take()) {
        switch (e.kind) {
            case WebEvent::Kind::PointerDown:
                PointerDown(e.source, e.id, e.point);
                break;
            case WebEvent::Kind::PointerMove:
                PointerMove(e.source, e.id, e.point);
                break;
            case WebEvent::Kind::PointerUp:
                PointerUp(e.source, e.id, e.point);
                break;
            case WebEvent::Kind::KeyChange:
                KeyChanged(e.key, e.on);
                break;
            case WebEvent::Kind::Visibility:
                // A hidden tab stops the game's clock, as a desktop window losing focus does.
                FocusChanged(e.on);
                break;
            case WebEvent::Kind::ContextLost:
                Log::Warning("drawing context lost; the game goes on undrawn until it is back");
                requests.contextLost = true;
                break;
            case WebEvent::Kind::ContextRestored:
                requests.contextRestored = true;
                break;
        }
    }
    return requests;
}

}  // namespace engine
