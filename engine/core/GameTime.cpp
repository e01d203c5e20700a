/*
 * Turns each raw frame duration into clamped steps that move both clocks.
 */
#include "engine/core/GameTime.h"

#include <algorithm>

namespace engine {

void GameTime::Advance(float rawSeconds) {
    ++frameCount;
    // The negated test also catches NaN, which would otherwise poison both totals.
    if (paused || !(rawSeconds > 0.0f)) {
        deltaTime = 0.0f;
        unscaledDeltaTime = 0.0f;
        return;
    }
    unscaledDeltaTime = std::min(rawSeconds, MaxDeltaTime);
    deltaTime = unscaledDeltaTime * std::max(0.0f, timeScale);
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
}

}  // namespace engine
