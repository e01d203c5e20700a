#pragma once
#include <glm/glm.hpp>

namespace engine {

/// The game picture's rectangle inside the window's drawable, in pixels, top-left origin.
struct Viewport {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
    /// Whether a pixel position (same space as `origin`) lies inside the picture.
    bool Contains(glm::vec2 p) const {
        return p.x >= origin.x && p.y >= origin.y && p.x < origin.x + size.x && p.y < origin.y + size.y;
    }
};

/// Fits the game's fixed aspect into any window with bars left and right (pillarbox) or top
/// and bottom (letterbox), and maps window positions into the picture.
class Letterbox {
public:
    /// Width over height of the game picture: portrait 9:16.
    static constexpr float GameAspect = 9.0f / 16.0f;

    /// The largest centred rectangle of `aspect` inside a drawable of `drawable` pixels (at
    /// least 1x1 so a minimised window never yields a zero-sized picture).
    static Viewport Fit(glm::ivec2 drawable, float aspect = GameAspect);
    /// The game picture on this platform. In a browser a screen taller than 9:16 (a phone of any
    /// shape) is filled whole, the world seen as wide as at 9:16 and the interface anchored to
    /// the screen's edges; a wider one is pillarboxed. A desktop window keeps the 9:16 picture.
    static Viewport ForScreen(glm::ivec2 drawable);
    /// The same rule for a platform that fills tall screens (`fillTall`) or not.
    static Viewport ForScreen(glm::ivec2 drawable, bool fillTall);
    /// A window position in points (what SDL reports for mice) to picture pixels: scaled by
    /// the drawable/window ratio (high-DPI), then relative to the picture's top-left.
    static glm::vec2 WindowToViewport(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawable,
                                      const Viewport& viewport);
};

}  // namespace engine
