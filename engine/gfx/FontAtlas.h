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
/// interface) with y down, and atlas coordinates. The rectangle includes a margin of atlas
/// around the glyph's ink so outlines have room.
struct GlyphQuad {
    glm::vec2 p0, p1;
    glm::vec2 uv0, uv1;
};

/// A font (ASCII and Latin-1) as a signed distance field packed into one 8-bit texture, with
/// metrics for measuring and laying out text. One bilinear sample of the field gives the
/// distance to the ink's edge at any size, so text draws sharp from small labels to large
/// titles, and an outline is the same distance moved outwards. Pure CPU: the renderer uploads
/// `Pixels()` once.
class FontAtlas {
public:
    /// Pixel height of one atlas texel's glyph scale (and of the layout metrics); text of any
    /// size scales from it.
    static constexpr float BakeSize = 48.0f;
    /// Margin of a glyph quad beyond the glyph's ink, atlas texels (room for the outline).
    static constexpr int Margin = 5;
    /// Field texels kept around a glyph's ink box: the margin and a texel for the bilinear
    /// filter, so a quad never samples past its own glyph.
    static constexpr int FieldPadding = Margin + 1;
    /// Distance, atlas texels, from the ink's edge (byte 128) to either end of the byte range:
    /// byte 0 lies this far outside the ink or farther, 255 this far inside.
    static constexpr float FieldRange = 8.0f;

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
    /// Distance bytes, row 0 at the top, Width() x Height(): 128 on the ink's edge, rising
    /// by 128 / FieldRange per texel inwards and falling as much outwards.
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
        float x0, y0, x1, y1;            // ink box, atlas texels (the field reaches FieldPadding beyond)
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
