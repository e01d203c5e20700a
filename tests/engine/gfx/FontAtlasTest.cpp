#include "engine/gfx/FontAtlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = FontAtlas::Load().release(); }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(font_, nullptr) << "DejaVu Sans is needed (fonts-dejavu-core)"; }
    static FontAtlas* font_;
};
FontAtlas* FontAtlasTest::font_ = nullptr;

TEST_F(FontAtlasTest, PacksAsciiAndLatin1IntoInkedAtlas) {
    for (uint32_t cp :
         {uint32_t('A'), uint32_t('z'), uint32_t('0'), 0xE9u /* é */, 0xFCu /* ü */, 0xA3u /* £ */})
        EXPECT_TRUE(font_->HasGlyph(cp)) << cp;
    EXPECT_FALSE(font_->HasGlyph(0x4E2Du));
    size_t inked = 0;
    for (uint8_t p : font_->Pixels()) inked += p > 128;
    EXPECT_GT(inked, 10000u);
    EXPECT_EQ(font_->Pixels().size(),
              static_cast<size_t>(font_->Width()) * static_cast<size_t>(font_->Height()));
}

// The field byte at a texel of the atlas.
int FieldAt(const FontAtlas& font, glm::vec2 texel) {
    const auto x = static_cast<size_t>(texel.x), y = static_cast<size_t>(texel.y);
    return font.Pixels()[y * static_cast<size_t>(font.Width()) + x];
}

TEST_F(FontAtlasTest, FieldIsInsideOnInkOutsideInCountersAndFallsByTheRangeOutwards) {
    const glm::vec2 size(static_cast<float>(font_->Width()), static_cast<float>(font_->Height()));
    // At the bake size a quad's atlas rectangle is its glyph's ink box and margin in texels.
    auto quad = [&](const char* text) {
        std::vector<GlyphQuad> quads;
        font_->Layout(text, FontAtlas::BakeSize, {0, 0}, {0, 0}, TextAlign::Left, false, quads);
        EXPECT_EQ(quads.size(), 1u) << text;
        return quads.empty() ? GlyphQuad{} : quads[0];
    };
    const float step = 128.0f / FontAtlas::FieldRange;  // bytes per texel
    const GlyphQuad bar = quad("l");
    const glm::vec2 lo = bar.uv0 * size, hi = bar.uv1 * size;
    const float midY = (lo.y + hi.y) * 0.5f;
    EXPECT_GT(FieldAt(*font_, (lo + hi) * 0.5f), 128 + step) << "the middle of a stroke is ink";
    // Outwards from the bar's left side (the ink box starts a margin in) one step per texel.
    const float edge = lo.x + FontAtlas::Margin;
    const int atEdge = FieldAt(*font_, {edge, midY});
    const int threeOut = FieldAt(*font_, {edge - 3.0f, midY});
    EXPECT_NEAR(atEdge - threeOut, 3.0f * step, step * 0.25f);
    EXPECT_LT(FieldAt(*font_, lo), 128 - FontAtlas::Margin * step + step) << "the quad's corner lies outside";
    // The hole of an O is outside the ink (its inner contour winds the other way).
    const GlyphQuad o = quad("O");
    EXPECT_LT(FieldAt(*font_, (o.uv0 + o.uv1) * 0.5f * size), 128 - step);
}

TEST_F(FontAtlasTest, WidthGrowsWithTextAndScalesWithSize) {
    EXPECT_EQ(font_->Measure("", 32), 0.0f);
    const float w = font_->Measure("Gold 1,250", 32);
    EXPECT_GT(w, 100.0f);
    EXPECT_NEAR(font_->Measure("Gold 1,250", 64), 2 * w, 0.01f);
    EXPECT_GT(font_->Measure("WWW", 32), font_->Measure("iii", 32));
    EXPECT_FLOAT_EQ(font_->Measure("short\nthe longer line", 32), font_->Measure("the longer line", 32));
}

TEST_F(FontAtlasTest, MalformedAndMissingCharactersDrawAsQuestionMarks) {
    EXPECT_FLOAT_EQ(font_->Measure("\xff", 32), font_->Measure("?", 32));
    EXPECT_FLOAT_EQ(font_->Measure("\xe4\xb8\xad", 32), font_->Measure("?", 32));  // U+4E2D
}

struct AlignCase {
    TextAlign align;
    float expectedLeft;  ///< where the first glyph's pen starts, relative to the box
};

TEST_F(FontAtlasTest, LayoutAlignsInsideTheBoxAndCentresVertically) {
    const float w = font_->Measure("Hi", 40);
    const AlignCase cases[] = {
        {TextAlign::Left, 0}, {TextAlign::Center, (300 - w) / 2}, {TextAlign::Right, 300 - w}};
    for (const AlignCase& c : cases) {
        std::vector<GlyphQuad> quads;
        font_->Layout("Hi", 40, {100, 200}, {300, 100}, c.align, false, quads);
        ASSERT_EQ(quads.size(), 2u);
        // The quad starts a margin left of the ink, which starts near the pen.
        EXPECT_NEAR(quads[0].p0.x, 100 + c.expectedLeft, 8.0f);
        const float mid = (quads[0].p0.y + quads[0].p1.y) * 0.5f;
        EXPECT_NEAR(mid, 250.0f, 8.0f);
    }
}

TEST_F(FontAtlasTest, WrappingBreaksAtSpacesToFitTheBox) {
    std::vector<GlyphQuad> one, wrapped;
    const char* text = "stock the market shelves";
    font_->Layout(text, 30, {0, 0}, {1000, 200}, TextAlign::Left, true, one);
    font_->Layout(text, 30, {0, 0}, {130, 200}, TextAlign::Left, true, wrapped);
    ASSERT_EQ(one.size(), wrapped.size());
    float lowest = 0;
    for (const auto& q : wrapped) lowest = std::max(lowest, q.p1.y);
    float lowestOne = 0;
    for (const auto& q : one) lowestOne = std::max(lowestOne, q.p1.y);
    EXPECT_GT(lowest - lowestOne, font_->LineHeight(30) * 0.9f);
    for (const auto& q : wrapped) EXPECT_LT(q.p1.x, 130 + 40.0f);  // no line runs far past the box
}

TEST(FontAtlasLoadTest, FallsBackWhenThePreferredFontIsMissing) {
    const auto font = FontAtlas::Load("no/such/font.ttf");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->Path(), "no/such/font.ttf");
    EXPECT_EQ(FontAtlas::CandidatePaths("mine.ttf").front(), "mine.ttf");
}

TEST(FontAtlasLoadTest, UnreadableOrNonFontFilesReportWhy) {
    std::string why;
    EXPECT_EQ(FontAtlas::FromFile("no/such/font.ttf", &why), nullptr);
    EXPECT_FALSE(why.empty());
    why.clear();
    EXPECT_EQ(FontAtlas::FromFile(__FILE__, &why), nullptr);
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace engine
