/*
 * Bakes one range of a TrueType font's characters into a square coverage texture and lays text out
 * as textured quads from it. Load tries candidate files in turn through FromFile, which packs the
 * glyphs at BakeSize and stores their boxes, offsets and advances in baked pixels. Every later
 * measurement scales those numbers by size / BakeSize, so one texture serves all text sizes.
 * Layout decodes and splits the text into lines, then walks a pen along each; the text methods are
 * const and leave the atlas unchanged.
 */
#include "engine/gfx/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Decodes UTF-8; malformed bytes come out as U+FFFD one byte at a time.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead. For 0xC3 0xA9 the length is 2, the lead leaves 3, and (3 << 6) | 0x29
        // gives U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the bad lead is skipped, so a lone 0xC3 before "A" yields U+FFFD and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, so the font parser never gets an empty buffer.
    return !out.empty();
}

}  // namespace

std::vector<std::string> FontAtlas::CandidatePaths(const std::string& preferredPath) {
    std::vector<std::string> paths;
    if (!preferredPath.empty()) paths.push_back(preferredPath);
    const char* folders[] = {"/usr/share/fonts/truetype/dejavu/",
                             "/usr/share/fonts/TTF/",
                             "/usr/share/fonts/dejavu/",
                             "/usr/share/fonts/truetype/",
                             "/usr/local/share/fonts/",
                             "/usr/share/fonts/dejavu-sans-fonts/",
                             "/Library/Fonts/"};
    // The file name is the outer loop: the bold face is looked for in every folder before the
    // regular face is tried at all.
    for (const char* file : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"})
        for (const char* folder : folders) paths.push_back(std::string(folder) + file);
    return paths;
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& preferredPath, std::string* error) {
    std::string tried;
    for (const std::string& path : CandidatePaths(preferredPath)) {
        std::string why;
        // The first file that bakes wins; reasons for earlier failures are dropped then, and
        // reported together only if none works.
        if (auto atlas = FromFile(path, &why)) return atlas;
        tried += "\n  " + path + ": " + why;
    }
    const std::string message =
        "no usable font (install fonts-dejavu-core or pass a font path); tried:" + tried;
    Log::Error(message);
    if (error) *error = message;
    return nullptr;
}

std::unique_ptr<FontAtlas> FontAtlas::FromFile(const std::string& path, std::string* error) {
    auto fail = [error](const char* why) -> std::unique_ptr<FontAtlas> {
        if (error) *error = why;
        return nullptr;
    };
    std::vector<unsigned char> ttf;
    if (!ReadFile(path, ttf)) return fail("cannot read the file");
    // The font info keeps pointing into `ttf`, so those bytes must outlive the last stbtt call
    // below. The finished atlas needs neither.
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return fail("not a TrueType font");

    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->path_ = path;
    constexpr int kCount = static_cast<int>(kLast - kFirst + 1);
    std::vector<stbtt_packedchar> packed(kCount);
    // Grow the texture until every glyph fits; the pack reports glyphs that did not.
    bool done = false;
    // Tries 512, 1024, 2048 and 4096. Each attempt starts from a cleared texture, so nothing of a
    // failed one remains, and width_ and height_ keep the size that succeeded.
    for (int size = 512; size <= 4096 && !done; size *= 2) {
        atlas->width_ = atlas->height_ = size;
        atlas->pixels_.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), size, size, 0, Padding, nullptr))
            return fail("cannot start packing");
        stbtt_PackSetOversampling(&pack, 1, 1);
        stbtt_pack_range range{};
        range.font_size = BakeSize;
        range.first_unicode_codepoint_in_range = static_cast<int>(kFirst);
        range.num_chars = kCount;
        range.chardata_for_range = packed.data();
        done = stbtt_PackFontRanges(&pack, ttf.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!done) return fail("glyphs do not fit a 4096 atlas");

    for (int i = 0; i < kCount; ++i) {
        // x0 to y1 is the glyph's box in texels; the offsets place that box relative to the pen on
        // the baseline, y down.
        const stbtt_packedchar& p = packed[i];
        atlas->glyphs_[i] = {static_cast<float>(p.x0),
                             static_cast<float>(p.y0),
                             static_cast<float>(p.x1),
                             static_cast<float>(p.y1),
                             p.xoff,
                             p.yoff,
                             p.xoff2,
                             p.yoff2,
                             p.xadvance};
        const int codepoint = static_cast<int>(kFirst) + i;
        // Index 0 is the font's missing glyph. Space is always marked present, or GlyphFor would
        // replace it with a question mark.
        atlas->present_[i] = codepoint == ' ' || stbtt_FindGlyphIndex(&info, codepoint) != 0;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, BakeSize);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    // Font descent is normally negative (below the baseline), which is why LineHeight subtracts
    // it.
    atlas->descent_ = static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(gap) * scale;
    return atlas;
}

bool FontAtlas::HasGlyph(uint32_t codepoint) const {
    // The range tests must come first, as they guard the array index.
    return codepoint >= kFirst && codepoint <= kLast && present_[codepoint - kFirst];
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
    if (codepoint == '\t') codepoint = ' ';
    // The fallback is indexed without another check, so the baked range has to contain '?'. A tab
    // has already become a single space.
    if (!HasGlyph(codepoint)) codepoint = '?';
    return glyphs_[codepoint - kFirst];
}

float FontAtlas::LineHeight(float size) const {
    return (ascent_ - descent_ + lineGap_) * size / BakeSize;
}

float FontAtlas::LineWidth(const std::vector<uint32_t>& line, float scale) const {
    float w = 0;
    for (uint32_t cp : line) w += GlyphFor(cp).advance;
    return w * scale;
}

std::vector<std::vector<uint32_t>> FontAtlas::SplitLines(std::string_view text, float size,
                                                         float maxWidth) const {
    const float scale = size / BakeSize;
    // Starts with one line, so even empty text gives one empty line, and each newline opens
    // another, keeping blank lines.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : DecodeUtf8(text)) {
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(cp);
    }
    if (maxWidth <= 0) return lines;
    // Greedy wrapping at spaces; a word longer than the box stays whole on its own line.
    std::vector<std::vector<uint32_t>> wrapped;
    for (auto& line : lines) {
        std::vector<uint32_t> current;
        size_t start = 0;
        // The `<=` gives an empty line one pass and keeps a trailing space: for "a " the last
        // piece is empty and the result is still "a ".
        while (start <= line.size()) {
            size_t end = start;
            while (end < line.size() && line[end] != ' ') ++end;
            std::vector<uint32_t> candidate = current;
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), line.begin() + static_cast<long>(start),
                             line.begin() + static_cast<long>(end));
            // Measures the line with the next word added. If "aa bb" fits but "aa bb cc" does not,
            // "aa bb" is stored and "cc" starts the next line. With nothing on the line yet the
            // word is taken whatever its width.
            if (!current.empty() && LineWidth(candidate, scale) > maxWidth) {
                wrapped.push_back(current);
                current.assign(line.begin() + static_cast<long>(start),
                               line.begin() + static_cast<long>(end));
            } else {
                current = std::move(candidate);
            }
            start = end + 1;
        }
        // The last line is still pending when the words run out; an empty source line is also
        // stored here.
        wrapped.push_back(current);
    }
    return wrapped;
}

float FontAtlas::Measure(std::string_view text, float size) const {
    float widest = 0;
    // A maximum width of 0 turns wrapping off, so only newlines split the text.
    for (const auto& line : SplitLines(text, size, 0))
        widest = std::max(widest, LineWidth(line, size / BakeSize));
    return widest;
}

void FontAtlas::Layout(std::string_view text, float size, glm::vec2 boxPosition, glm::vec2 boxSize,
                       TextAlign align, bool wrap, std::vector<GlyphQuad>& out) const {
    // Quads are appended to `out`, so a caller reusing the vector clears it first.
    if (size <= 0 || text.empty()) return;
    const float scale = size / BakeSize;
    const auto lines = SplitLines(text, size, wrap ? boxSize.x : 0);
    const float lineHeight = LineHeight(size);
    // The line gap counts only between lines: three lines have two gaps, so the one after the last
    // is taken off before centring.
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - lineGap_ * scale;
    // Centres the block vertically, then drops from its top to the first baseline. A block taller
    // than the box overflows equally above and below.
    float baseline = boxPosition.y + (boxSize.y - blockHeight) * 0.5f + ascent_ * scale;
    const glm::vec2 texel(1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    const float m = static_cast<float>(Margin);
    for (const auto& line : lines) {
        const float w = LineWidth(line, scale);
        float pen = boxPosition.x;
        // A 60 wide line in a 100 wide box starts 20 in. With a zero-width box the line is centred
        // on boxPosition.x itself.
        if (align == TextAlign::Center) pen += (boxSize.x - w) * 0.5f;
        if (align == TextAlign::Right) pen += boxSize.x - w;
        for (uint32_t cp : line) {
            const Glyph& g = GlyphFor(cp);
            // A glyph with an empty box, such as a space, adds no quad but still advances the pen.
            if (g.x1 > g.x0) {
                GlyphQuad q;
                // Position and texture box both grow by Margin texels per side, so the glyph keeps
                // its scale and place while the quad gains room for an outline.
                q.p0 = {pen + (g.xoff - m) * scale, baseline + (g.yoff - m) * scale};
                q.p1 = {pen + (g.xoff2 + m) * scale, baseline + (g.yoff2 + m) * scale};
                q.uv0 = glm::vec2(g.x0 - m, g.y0 - m) * texel;
                q.uv1 = glm::vec2(g.x1 + m, g.y1 + m) * texel;
                out.push_back(q);
            }
            pen += g.advance * scale;
        }
        baseline += lineHeight;
    }
}

}  // namespace engine
