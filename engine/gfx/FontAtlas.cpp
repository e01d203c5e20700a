/*
 * Bakes a TrueType font into a one-byte-per-texel signed distance field atlas and lays out text as
 * quads that sample it. Loading tries candidate paths in turn; for a readable font it measures the
 * glyphs present from kFirst to kLast, packs their padded boxes on shelves, then bakes each
 * outline into its block. Packing has to come before baking, because it decides the atlas height
 * and where each block lies. Metrics are kept in texels at BakeSize, so measuring and layout scale
 * them by size / BakeSize and one atlas serves different text sizes.
 */
#include "engine/gfx/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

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
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte. For 0xC3 0xA9 the length is 2, the lead leaves
        // 3, and (3 << 6) | 0x29 gives 0xE9.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The length test comes first so that a sequence cut off by the end of the text is
        // rejected before the loop reads past it.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Stepping one byte, not `len`, lets a valid character that follows a broken lead byte
            // still be decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// An empty file counts as a failure too, so on success `out` holds at least one byte.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

/// A straight piece of a glyph's outline, field texels (y down).
struct Edge {
    // The order matters: BakeField takes the winding direction from whether the edge runs down or
    // up from a to b.
    glm::vec2 a, b;
};

// Curves are cut into chords that stray at most about 1/40 texel from them, finer than the
// field's byte steps (1/16 texel): k chords of a quadratic stray bend / (4 k^2), where bend is
// the length of its second difference, so k = sqrt(10 bend).
constexpr float kChordsPerRootBend = 3.2f;
// The cap is reached at a bend of 400 texels (sqrt 20, times 3.2); beyond that the 1/40 texel
// bound no longer holds.
constexpr int kMostChords = 64;

// A bend of 4 gives 2 * 3.2 = 6.4, so 7 chords, which stray 4 / (4 * 49), about 0.02 texel. A bend
// of 0 still gives one chord, so a straight curve does not leave a gap in the contour.
int ChordsFor(float bend) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(bend) * kChordsPerRootBend)), 1, kMostChords);
}

/// The glyph's outline as straight edges in its field's texels: font units scaled by `scale`,
/// y turned downwards and `origin` added (the font's origin in the field).
std::vector<Edge> GlyphEdges(const stbtt_fontinfo& info, int glyph, float scale, glm::vec2 origin) {
    std::vector<Edge> edges;
    stbtt_vertex* v = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &v);
    auto at = [&](float x, float y) { return origin + glm::vec2(x * scale, -y * scale); };
    glm::vec2 pen(0.0f);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 to = at(v[i].x, v[i].y);
        // A move starts a new contour: it sets the pen without an edge, otherwise separate
        // contours would be joined by a line.
        if (v[i].type == STBTT_vmove) {
            pen = to;
            continue;
        }
        if (v[i].type == STBTT_vline) {
            edges.push_back({pen, to});
        } else if (v[i].type == STBTT_vcurve) {
            const glm::vec2 c = at(v[i].cx, v[i].cy);
            // The second difference of the control points: for (0,0), (2,2), (4,0) it is (0,-4), a
            // bend of 4. At k = n, t is exactly 1 and the last chord ends on `to`, so the contour
            // stays closed for the winding count.
            const int n = ChordsFor(glm::length(pen - 2.0f * c + to));
            glm::vec2 last = pen;
            for (int k = 1; k <= n; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(n), u = 1.0f - t;
                const glm::vec2 p = u * u * pen + 2.0f * u * t * c + t * t * to;
                edges.push_back({last, p});
                last = p;
            }
        } else if (v[i].type == STBTT_vcubic) {
            const glm::vec2 c0 = at(v[i].cx, v[i].cy), c1 = at(v[i].cx1, v[i].cy1);
            // A cubic strays at most 3/4 of its larger second difference over k^2 from its chords.
            const float bend =
                3.0f * std::max(glm::length(pen - 2.0f * c0 + c1), glm::length(c0 - 2.0f * c1 + to));
            // ChordsFor assumes a stray of bend / (4 k^2); the factor 3 in the bend turns that
            // into the cubic's 3/4 over k^2.
            const int n = ChordsFor(bend);
            glm::vec2 last = pen;
            for (int k = 1; k <= n; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(n), u = 1.0f - t;
                const glm::vec2 p =
                    u * u * u * pen + 3.0f * u * u * t * c0 + 3.0f * u * t * t * c1 + t * t * t * to;
                edges.push_back({last, p});
                last = p;
            }
        }
        pen = to;
    }
    stbtt_FreeShape(&info, v);
    return edges;
}

/// Writes the signed distance field of one glyph's `edges` into a w x h block of `out` (rows
/// `stride` bytes apart): at each texel centre the exact distance to the nearest edge, up to
/// the field's range, positive inside by the non-zero winding rule (as the rasteriser fills).
/// `scratch` keeps its memory from glyph to glyph.
void BakeField(const std::vector<Edge>& edges, int w, int h, uint8_t* out, int stride,
               std::vector<float>& scratch) {
    constexpr float range = FontAtlas::FieldRange;
    std::vector<float>& nearest = scratch;  // squared distance per texel
    // Starting at the squared range both caps the distance and gives texels that no edge visits
    // their final value: fully inside or fully outside.
    nearest.assign(static_cast<size_t>(w) * static_cast<size_t>(h), range * range);
    // Each edge visits only the texels within the range of it.
    for (const Edge& e : edges) {
        const glm::vec2 d = e.b - e.a;
        const float length2 = glm::dot(d, d);
        // An edge of no length gets 0 here, so t is 0 below and the distance is taken to its point
        // a, without a division by zero.
        const float inverse = length2 > 0.0f ? 1.0f / length2 : 0.0f;
        const glm::vec2 lo = glm::min(e.a, e.b) - range, hi = glm::max(e.a, e.b) + range;
        // Clamping to the block keeps the writes inside `nearest`; an edge wholly outside it can
        // give x1 < x0, and the loop then does nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(hi.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(hi.y)));
        for (int y = y0; y <= y1; ++y) {
            float* row = &nearest[static_cast<size_t>(y) * static_cast<size_t>(w)];
            const float py = static_cast<float>(y) + 0.5f - e.a.y;
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f - e.a.x;
                // The texel centre is projected on the edge and held between its ends. For the
                // edge (0,0) to (4,0) and the texel (5,1), t = 22/16 is clamped to 1, leaving
                // (1.5, 1.5) and a squared distance of 4.5.
                const float t = std::clamp((px * d.x + py * d.y) * inverse, 0.0f, 1.0f);
                const float ex = px - t * d.x, ey = py - t * d.y;
                row[x] = std::min(row[x], ex * ex + ey * ey);
            }
        }
    }
    // Inside or out along each row of texel centres: the edges crossing it, in order, each
    // adding its direction to the winding.
    std::vector<std::pair<float, int>> crossings;
    for (int y = 0; y < h; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (const Edge& e : edges) {
            // An end exactly on the row counts as above it, for both edges that share it, so an
            // outline passing through a corner there is counted once. Level edges are skipped as
            // well, which keeps the division below from being by zero.
            if ((e.a.y <= cy) == (e.b.y <= cy)) continue;
            const float t = (cy - e.a.y) / (e.b.y - e.a.y);
            crossings.emplace_back(e.a.x + t * (e.b.x - e.a.x), e.b.y > e.a.y ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        size_t next = 0;
        int winding = 0;
        for (int x = 0; x < w; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            // `next` and `winding` carry on from texel to texel, so each crossing is added once as
            // the row is walked left to right; this is why the crossings must be sorted.
            for (; next < crossings.size() && crossings[next].first < cx; ++next)
                winding += crossings[next].second;
            float distance =
                std::sqrt(nearest[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
            // An inner contour running the opposite way brings the winding back to 0, which makes
            // it a hole.
            if (winding == 0) distance = -distance;
            // The outline lies at 128. Half the range inside gives 192 and half outside gives 64;
            // the full range inside would give 256 and is clamped to 255. The added 0.5 rounds to
            // the nearest step.
            const float value = 128.0f + distance * (128.0f / range);
            out[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
        }
    }
}

/// A glyph's field block in the atlas.
struct FieldBox {
    int index;  // into the glyph table
    int w, h;
    // Top left corner in atlas texels, set by PackShelves.
    int x = 0, y = 0;
};

/// Places the boxes on shelves across an atlas `width` wide, tallest first; the height used,
/// or -1 when a box is wider than the atlas.
int PackShelves(std::vector<FieldBox>& boxes, int width) {
    // Sorting pointers leaves `boxes` in its own order while the positions are written into it.
    // The stable sort keeps equal heights in glyph order.
    std::vector<FieldBox*> order;
    for (FieldBox& b : boxes) order.push_back(&b);
    std::stable_sort(order.begin(), order.end(),
                     [](const FieldBox* a, const FieldBox* b) { return a->h > b->h; });
    int x = 0, y = 0, shelf = 0;
    for (FieldBox* b : order) {
        if (b->w > width) return -1;
        // With a width of 512, a box 20 wide at x = 500 would end at 520, so it opens a new shelf
        // below the tallest box of the current one.
        if (x + b->w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        b->x = x;
        b->y = y;
        x += b->w;
        shelf = std::max(shelf, b->h);
    }
    // The last shelf has not been added to y yet. Without boxes the result is 0.
    return y + shelf;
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
    // The bold face is looked for in every folder before the regular one is tried in any.
    for (const char* file : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"})
        for (const char* folder : folders) paths.push_back(std::string(folder) + file);
    return paths;
}

// The first font that loads wins, and `error` is then left untouched even if earlier paths failed.
// Only when all fail are the paths and their reasons logged and copied to `error`, which may be
// null.
std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& preferredPath, std::string* error) {
    std::string tried;
    for (const std::string& path : CandidatePaths(preferredPath)) {
        std::string why;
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
    // `info` points into `ttf` rather than copying it, so the bytes must stay alive and unmoved
    // until the last stbtt call below.
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return fail("not a TrueType font");

    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->path_ = path;
    // Makes the distance from ascent to descent exactly BakeSize texels.
    const float scale = stbtt_ScaleForPixelHeight(&info, BakeSize);
    constexpr int kCount = static_cast<int>(kLast - kFirst + 1);
    constexpr int pad = FieldPadding;
    std::vector<FieldBox> boxes;
    std::array<glm::ivec4, kCount> ink{};  // ink box per glyph, texels from the pen on the baseline
    for (int i = 0; i < kCount; ++i) {
        const int codepoint = static_cast<int>(kFirst) + i;
        const int glyph = stbtt_FindGlyphIndex(&info, codepoint);
        atlas->present_[i] = codepoint == ' ' || glyph != 0;
        if (!atlas->present_[i]) continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        glm::ivec4& b = ink[static_cast<size_t>(i)];
        // The box is in whole texels with y down, so what rises above the baseline has a negative
        // y.
        stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &b.x, &b.y, &b.z, &b.w);
        Glyph& g = atlas->glyphs_[static_cast<size_t>(i)];
        g.xoff = static_cast<float>(b.x);
        g.yoff = static_cast<float>(b.y);
        g.xoff2 = static_cast<float>(b.z);
        g.yoff2 = static_cast<float>(b.w);
        g.advance = scale * static_cast<float>(advance);
        // The padding on each side leaves room for the field to fall off outside the ink. Glyphs
        // without ink, such as a space, take no room in the atlas but keep their advance.
        if (b.z > b.x && b.w > b.y) boxes.push_back({i, b.z - b.x + 2 * pad, b.w - b.y + 2 * pad});
    }
    constexpr int kWidth = 512;
    constexpr int kTallest = 4096;
    const int used = PackShelves(boxes, kWidth);
    if (used < 0 || used > kTallest) return fail("glyphs do not fit a 512 x 4096 atlas");
    atlas->width_ = kWidth;
    // At least one row, so that the division by the height in Layout stays finite.
    atlas->height_ = std::max(used, 1);
    atlas->pixels_.assign(static_cast<size_t>(atlas->width_) * static_cast<size_t>(atlas->height_), 0);
    std::vector<float> scratch;
    for (const FieldBox& box : boxes) {
        const glm::ivec4& b = ink[static_cast<size_t>(box.index)];
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(kFirst) + box.index);
        // The ink box's corner lands `pad` texels into the block.
        const glm::vec2 origin(static_cast<float>(pad - b.x), static_cast<float>(pad - b.y));
        uint8_t* block = atlas->pixels_.data() + static_cast<size_t>(box.y) * static_cast<size_t>(kWidth) +
                         static_cast<size_t>(box.x);
        BakeField(GlyphEdges(info, glyph, scale, origin), box.w, box.h, block, kWidth, scratch);
        Glyph& g = atlas->glyphs_[static_cast<size_t>(box.index)];
        // The stored rectangle is the ink alone, without padding. Layout widens it by Margin,
        // which must not exceed `pad`, or a quad would sample the neighbouring block.
        g.x0 = static_cast<float>(box.x + pad);
        g.y0 = static_cast<float>(box.y + pad);
        g.x1 = g.x0 + static_cast<float>(b.z - b.x);
        g.y1 = g.y0 + static_cast<float>(b.w - b.y);
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(gap) * scale;
    return atlas;
}

bool FontAtlas::HasGlyph(uint32_t codepoint) const {
    // The range test must come first, as it guards the index into present_.
    return codepoint >= kFirst && codepoint <= kLast && present_[codepoint - kFirst];
}

// Maps any code point to a table entry: a tab becomes one space, and whatever the atlas lacks
// becomes '?'. This relies on '?' lying between kFirst and kLast.
const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
    if (codepoint == '\t') codepoint = ' ';
    if (!HasGlyph(codepoint)) codepoint = '?';
    return glyphs_[codepoint - kFirst];
}

float FontAtlas::LineHeight(float size) const {
    // The descent is negative below the baseline, so subtracting it adds to the height.
    return (ascent_ - descent_ + lineGap_) * size / BakeSize;
}

// Sums advances without kerning, just as Layout moves its pen; the two must stay alike or centred
// and right-aligned lines would shift.
float FontAtlas::LineWidth(const std::vector<uint32_t>& line, float scale) const {
    float w = 0;
    for (uint32_t cp : line) w += GlyphFor(cp).advance;
    return w * scale;
}

std::vector<std::vector<uint32_t>> FontAtlas::SplitLines(std::string_view text, float size,
                                                         float maxWidth) const {
    const float scale = size / BakeSize;
    // Starting with one line means empty text gives one empty line, and "a\n" gives two.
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
        // `<=` lets an empty line run once and come out as an empty line, so blank lines survive
        // wrapping. Between words, double spaces are kept as empty words; at the start of a line
        // spaces are dropped, because `current` is still empty.
        while (start <= line.size()) {
            size_t end = start;
            while (end < line.size() && line[end] != ' ') ++end;
            std::vector<uint32_t> candidate = current;
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), line.begin() + static_cast<long>(start),
                             line.begin() + static_cast<long>(end));
            // With a limit of 100, "hello" at 50, a space at 10 and "world" at 45 make 105, so
            // "hello" is finished and "world" starts the next line. The first word is not tested,
            // which is how an overlong one stays whole.
            if (!current.empty() && LineWidth(candidate, scale) > maxWidth) {
                wrapped.push_back(current);
                current.assign(line.begin() + static_cast<long>(start),
                               line.begin() + static_cast<long>(end));
            } else {
                current = std::move(candidate);
            }
            start = end + 1;
        }
        wrapped.push_back(current);
    }
    return wrapped;
}

// Only line breaks in the text split it here, since a width of 0 turns wrapping off.
float FontAtlas::Measure(std::string_view text, float size) const {
    float widest = 0;
    for (const auto& line : SplitLines(text, size, 0))
        widest = std::max(widest, LineWidth(line, size / BakeSize));
    return widest;
}

// Appends to `out` without clearing it, so several texts can share one list.
void FontAtlas::Layout(std::string_view text, float size, glm::vec2 boxPosition, glm::vec2 boxSize,
                       TextAlign align, bool wrap, std::vector<GlyphQuad>& out) const {
    if (size <= 0 || text.empty()) return;
    const float scale = size / BakeSize;
    const auto lines = SplitLines(text, size, wrap ? boxSize.x : 0);
    const float lineHeight = LineHeight(size);
    // The gap belongs between lines, so the one after the last is taken off. With a line height of
    // 24 and a gap of 4, two lines make 44, and in a box 100 high they start 28 from the top. A
    // block taller than the box sticks out equally above and below.
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - lineGap_ * scale;
    float baseline = boxPosition.y + (boxSize.y - blockHeight) * 0.5f + ascent_ * scale;
    const glm::vec2 texel(1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    const float m = static_cast<float>(Margin);
    for (const auto& line : lines) {
        const float w = LineWidth(line, scale);
        float pen = boxPosition.x;
        if (align == TextAlign::Center) pen += (boxSize.x - w) * 0.5f;
        if (align == TextAlign::Right) pen += boxSize.x - w;
        for (uint32_t cp : line) {
            const Glyph& g = GlyphFor(cp);
            if (g.x1 > g.x0) {
                GlyphQuad q;
                // The corners and the texture coordinates grow by the same m texels, so the glyph
                // keeps its size and place while the quad gains room for the field around the
                // outline.
                q.p0 = {pen + (g.xoff - m) * scale, baseline + (g.yoff - m) * scale};
                q.p1 = {pen + (g.xoff2 + m) * scale, baseline + (g.yoff2 + m) * scale};
                q.uv0 = glm::vec2(g.x0 - m, g.y0 - m) * texel;
                q.uv1 = glm::vec2(g.x1 + m, g.y1 + m) * texel;
                out.push_back(q);
            }
            // The pen moves on even when no quad was added, which is what makes spaces take up
            // width.
            pen += g.advance * scale;
        }
        baseline += lineHeight;
    }
}

}  // namespace engine
