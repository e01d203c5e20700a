#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

/// One glyph rectangle of laid-out text: positions in the caller's units (pixels for the
/// interface) with y down, and atlas coordinates. The rectangle includes a margin of empty
/// atlas around the glyph so outlines have room.
struct GlyphQuad {
    glm::vec2 p0, p1;
    glm::vec2 uv0, uv1;
};

/// A font packed into one 8-bit coverage texture (ASCII and Latin-1), with metrics for
/// measuring and laying out text. Pure CPU: the renderer uploads `Pixels()` once.
class FontAtlas {
public:
    /// Pixel height the glyphs are rasterised at; text of any size scales from it.
    static constexpr float BakeSize = 48.0f;
    /// Empty atlas texels kept between glyphs.
    static constexpr int Padding = 10;
    /// Margin of a glyph quad beyond the glyph's ink, atlas texels (room for the outline).
    static constexpr int Margin = Padding / 2;

    /// Loads the first font found: `preferredPath` if given, then DejaVu Sans (bold first, for
    /// legibility at phone size) in the usual system folders. Null, with the paths tried in
    /// `error`, when none can be read or packed.
    static std::unique_ptr<FontAtlas> Load(const std::string& preferredPath = "",
                                           std::string* error = nullptr);
    /// Packs one TrueType file; null with the reason in `error` on failure.
    static std::unique_ptr<FontAtlas> FromFile(const std::string& path, std::string* error = nullptr);
    /// The paths `Load` tries, in order.
    static std::vector<std::string> CandidatePaths(const std::string& preferredPath);

    const std::string& Path() const { return path_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Coverage bytes, row 0 at the top, Width() x Height().
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    /// Height of one line of text at `size` pixels (the font's ascent to descent plus gap).
    float LineHeight(float size) const;
    /// Width of the widest line of `text` (UTF-8, lines split at '\n') at `size`.
    float Measure(std::string_view text, float size) const;
    /// Lays `text` out in a box: lines split at '\n' (and at spaces to fit the width when
    /// `wrap`), aligned horizontally, the block centred vertically. Appends to `out`.
    void Layout(std::string_view text, float size, glm::vec2 boxPosition, glm::vec2 boxSize, TextAlign align,
                bool wrap, std::vector<GlyphQuad>& out) const;
    /// Whether a code point has its own glyph (others draw as '?').
    bool HasGlyph(uint32_t codepoint) const;

private:
    struct Glyph {
        float x0, y0, x1, y1;            // atlas texels
        float xoff, yoff, xoff2, yoff2;  // bake pixels from the pen on the baseline
        float advance;
    };
    static constexpr uint32_t kFirst = 32;
    static constexpr uint32_t kLast = 255;

    const Glyph& GlyphFor(uint32_t codepoint) const;
    float LineWidth(const std::vector<uint32_t>& line, float scale) const;
    std::vector<std::vector<uint32_t>> SplitLines(std::string_view text, float size, float maxWidth) const;

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    std::array<bool, kLast - kFirst + 1> present_{};
    float ascent_ = 0;   // bake pixels
    float descent_ = 0;  // bake pixels, negative
    float lineGap_ = 0;
};

}  // namespace engine
