#include "devtools/bot/WakeErrand.h"

#include "devtools/bot/BotFrame.h"

namespace devtools {

void WakeErrand::Begin(BotFrame& frame) {
    engine::Node* worker = worker_.Get();
    if (!worker) return;
    // The slap comes as the axe's reach meets the worker: step back first if already there.
    glm::vec3 away = frame.player - worker->Position();
    away.y = 0.0f;
    if (glm::length(away) < BackOff) {
        away = glm::length(away) > 0.01f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, 1.0f);
        backingOff_ = true;
        WalkTo(frame, worker->Position() + away * BackOff);
        if (Walking()) return;
    }
    backingOff_ = false;
    WalkTo(frame, worker->Position(), worker);
}

bool WakeErrand::Stand(BotFrame& frame) {
    if (backingOff_ && worker_) {
        backingOff_ = false;
        WalkTo(frame, worker_->Position(), worker_.Get());
        return Walking();
    }
    return standTime_ < WakeSeconds;
}

}  // namespace devtools
