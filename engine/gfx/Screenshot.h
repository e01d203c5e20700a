#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/GlFunctions.h"
#include "engine/platform/Letterbox.h"

namespace engine {

/// An RGBA picture, 8 bits a channel, row 0 at the top.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// The pixel at (x, y) from the top-left; {0,0,0,0} outside.
    std::array<uint8_t, 4> At(int x, int y) const;
};

/// Reads the drawn frame back and saves pictures as PNG.
class Screenshot {
public:
    /// The game picture of the current framebuffer (call after drawing, before swapping).
    static ScreenImage Capture(const GlFunctions& gl, const Viewport& viewport, int drawableHeight);
    /// Writes a PNG, creating missing folders; false (logged) on failure.
    static bool WritePng(const ScreenImage& image, const std::string& path);
    /// Capture + WritePng.
    static bool Save(const GlFunctions& gl, const Viewport& viewport, int drawableHeight,
                     const std::string& path);
    /// A new file name in `folder` ("screenshot-YYYYMMDD-HHMMSS.png", numbered if taken).
    static std::string NextPath(const std::string& folder);
};

}  // namespace engine
