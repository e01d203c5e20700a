/*
 * Computes where the game picture sits in the drawable and maps window points into it; nothing is
 * stored, so callers pass back the viewport made for the same drawable.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Viewport Letterbox::Fit(glm::ivec2 drawable, float aspect) {
    const int w = std::max(drawable.x, 1);
    const int h = std::max(drawable.y, 1);
    Viewport v;
    // At 1920x1080 and 9:16 the width is 607.5, rounded to 608, and the origin becomes (656, 0).
    if (static_cast<float>(w) / static_cast<float>(h) > aspect) {
        // Window wider than the picture: bars left and right.
        v.size = {std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * aspect))), h};
    } else {
        v.size = {w, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) / aspect)))};
    }
    v.size = glm::min(v.size, glm::ivec2(w, h));
    // Integer division leaves an odd spare pixel on the right or bottom bar.
    v.origin = (glm::ivec2(w, h) - v.size) / 2;
    return v;
}

Viewport Letterbox::ForScreen(glm::ivec2 drawable) {
#ifdef __EMSCRIPTEN__
    return ForScreen(drawable, true);
#else
    return ForScreen(drawable, false);
#endif
}

Viewport Letterbox::ForScreen(glm::ivec2 drawable, bool fillTall) {
    const glm::ivec2 d = glm::max(drawable, glm::ivec2(1));
    if (fillTall && static_cast<float>(d.x) / static_cast<float>(d.y) <= GameAspect) return {{0, 0}, d};
    return Fit(d);
}

glm::vec2 Letterbox::WindowToViewport(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawable,
                                      const Viewport& viewport) {
    const glm::vec2 scale = glm::vec2(std::max(drawable.x, 1), std::max(drawable.y, 1)) /
                            glm::vec2(std::max(windowSize.x, 1), std::max(windowSize.y, 1));
    // Not clamped: points on the left or top bar come out negative, which
    // PlatformEvents::PointerDown relies on to reject them.
    return windowPoint * scale - glm::vec2(viewport.origin);
}

}  // namespace engine
