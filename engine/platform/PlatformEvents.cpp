#include "engine/platform/PlatformEvents.h"

namespace engine {

void PlatformEvents::SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    windowSize_ = glm::max(windowSize, glm::ivec2(1));
    drawable_ = glm::max(drawableSize, glm::ivec2(1));
    viewport_ = Letterbox::ForScreen(drawable_);
    input_->screenSize = glm::vec2(viewport_.size);
}

glm::vec2 PlatformEvents::ToViewport(glm::vec2 windowPoint) const {
    return Letterbox::WindowToViewport(windowPoint, windowSize_, drawable_, viewport_);
}

void PlatformEvents::PointerDown(PointerSource source, int64_t id, glm::vec2 windowPoint) {
    if (held_) return;  // one pointer at a time: later fingers are ignored
    const glm::vec2 p = ToViewport(windowPoint);
    // A touch on the bars beside the picture is not a touch of the game.
    if (p.x < 0 || p.y < 0 || p.x >= viewport_.size.x || p.y >= viewport_.size.y) return;
    held_ = true;
    source_ = source;
    id_ = id;
    last_ = p;
    input_->PushPointer({PointerPhase::Down, p});
}

void PlatformEvents::PointerMove(PointerSource source, int64_t id, glm::vec2 windowPoint) {
    if (!Follows(source, id)) return;
    // A drag may leave the picture; the game still sees it at the picture's edge.
    last_ = glm::clamp(ToViewport(windowPoint), glm::vec2(0.0f), glm::vec2(viewport_.size - 1));
    input_->PushPointer({PointerPhase::Move, last_});
}

void PlatformEvents::PointerUp(PointerSource source, int64_t id, glm::vec2 windowPoint) {
    if (!Follows(source, id)) return;
    last_ = glm::clamp(ToViewport(windowPoint), glm::vec2(0.0f), glm::vec2(viewport_.size - 1));
    input_->PushPointer({PointerPhase::Up, last_});
    held_ = false;
}

void PlatformEvents::FocusChanged(bool focused) {
    time_->paused = !focused;
    if (!focused) ReleaseAll();
}

void PlatformEvents::ReleaseAll() {
    // Losing focus swallows the matching key-up and finger-up events: end them here so the
    // joystick and keys do not stay held when the player comes back.
    if (held_) {
        input_->PushPointer({PointerPhase::Up, last_});
        held_ = false;
    }
    for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k) input_->SetKey(static_cast<Key>(k), false);
}

}  // namespace engine
