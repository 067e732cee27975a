// Text shaping against the real advances of the default font (Liberation Sans standing in for
// Arial): widths, wrapping, alignment, spans, fallbacks and rasterised glyph pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/fonts.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {
namespace {

// gtest builds a fresh fixture for each test, so the test that swaps the default font for junk
// bytes leaves the others with a working one. The pipeline is a member too, so within one test
// layout, measuring and rasterising go through the same object.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto path = system_font_file("Arial.ttf");
        // A skip raised in SetUp also keeps the test body from running, so the bodies may rely on
        // both fonts being loaded.
        if (!path) GTEST_SKIP() << "Liberation Sans is not installed";
        auto f = load_font(*path);
        ASSERT_TRUE(f.has_value());
        fonts.set_default(std::move(*f));
        // Once the regular face is found the bold one is required: without it the test fails
        // instead of being skipped.
        auto b = system_font_file("Arial Bold.ttf");
        ASSERT_TRUE(b.has_value());
        bold = fonts.add(*load_font(*b));
    }
    // Lays out one run of the default font at size 10. `wrap` is the width at which lines break,
    // nullopt for no breaking; `box` is the width the lines are aligned in. The two are separate,
    // so alignment can be tested on an unwrapped line.
    TextLayoutInfo lay(std::string_view s, std::optional<float> wrap, Justify j = Justify::Left,
                       std::optional<float> box = {}) {
        TextSection sec{s, {}, 10, {}, 0};
        return pipe.layout(fonts, std::span(&sec, 1), {j, LineBreak::WordBoundary}, wrap, box);
    }
    asset::Assets<asset::Font> fonts;
    asset::Handle<asset::Font> bold;
    TextPipeline pipe;
};

TEST_F(TextTest, AdvancesAreTheFontsOwn) {
    // Arial's widths in thousandths of an em: W 944, i 222, space 278, bold i 278.
    EXPECT_NEAR(pipe.measure(fonts, "W", {}, 10), 9.44f, 0.01f);
    // A width is thousandths of an em times the size: 222 x 10 / 1000 = 2.22.
    EXPECT_NEAR(pipe.measure(fonts, "i", {}, 10), 2.22f, 0.01f);
    EXPECT_GT(pipe.measure(fonts, "W", {}, 10), pipe.measure(fonts, "i", {}, 10));
    // The sum of both advances, 7.22 for the H and 2.22 for the i. That it equals the width of W
    // is a coincidence of the font.
    EXPECT_NEAR(pipe.measure(fonts, "Hi", {}, 10), 9.44f, 0.01f);
    EXPECT_NEAR(pipe.measure(fonts, "i", bold, 10), 2.78f, 0.01f);
    EXPECT_NEAR(pipe.measure(fonts, "W", {}, 20), 18.88f, 0.02f) << "widths scale with the size";
}

TEST_F(TextTest, WrappedParagraphLineCount) {
    const char* para = "The quick brown fox jumps over the lazy dog and runs far away";
    TextLayoutInfo one = lay(para, std::nullopt);
    EXPECT_EQ(one.lines, 1u);
    TextLayoutInfo wrapped = lay(para, 60);
    EXPECT_GT(wrapped.lines, 3u);
    // The hundredth above the wrap width is room for float rounding of the summed advances.
    EXPECT_LE(wrapped.size.x, 60.01f);
    EXPECT_NEAR(wrapped.size.y, float(wrapped.lines) * 12.0f, 0.01f) << "line height 1.2 x size";
    // The empty line between the two breaks counts as a line of its own.
    EXPECT_EQ(lay("a\n\nb", 100).lines, 3u);
    EXPECT_EQ(lay("supercalifragilistic", 10).lines, 1u) << "a word is never broken";
    // Empty text has no line at all, not one empty line.
    EXPECT_EQ(lay("", 10).lines, 0u);
}

TEST_F(TextTest, AlignmentInsideTheBox) {
    // About 9.44, which puts the pen at 45.28 when centred in the box of 100 and at 90.56 when
    // right-aligned.
    float w = pipe.measure(fonts, "Hi", {}, 10);
    auto left = lay("Hi", std::nullopt, Justify::Left, 100);
    auto centre = lay("Hi", std::nullopt, Justify::Center, 100);
    auto right = lay("Hi", std::nullopt, Justify::Right, 100);
    EXPECT_FLOAT_EQ(left.glyphs[0].pen_x, 0);
    EXPECT_NEAR(centre.glyphs[0].pen_x, (100 - w) / 2, 0.01f);
    EXPECT_NEAR(right.glyphs[0].pen_x, 100 - w, 0.01f);
}

TEST_F(TextTest, JustifiedLinesReachTheBoxEdge) {
    auto info = lay("aa bb cc dd ee ff", 40, Justify::Justified, 40);
    // A last line is left unspread, so the check below means something only if the first line is
    // not also the last.
    ASSERT_GT(info.lines, 1u);
    // The last glyph of the first line ends at the box's right edge.
    float first_baseline = info.glyphs[0].baseline;
    const PositionedGlyph* last = nullptr;
    // Lines are told apart by baseline. Glyphs of one line share the very same value, so comparing
    // floats exactly is fine here.
    for (const auto& g : info.glyphs)
        if (g.baseline == first_baseline) last = &g;
    ASSERT_NE(last, nullptr);
    // "aa bb cc" fits the first line; its "c" ends at the box's right edge.
    EXPECT_NEAR(last->pen_x + pipe.measure(fonts, "c", {}, 10), 40.0f, 0.05f);
    auto final_line = lay("aa bb", 40, Justify::Justified, 40);
    EXPECT_FLOAT_EQ(final_line.glyphs[2].pen_x, lay("aa bb", 40, Justify::Left, 40).glyphs[2].pen_x)
        << "a last line is not spread";
}

TEST_F(TextTest, SpansKeepTheirOwnFontAndSize) {
    // The last field of a section comes back as the `span` of its glyphs, which is how a glyph is
    // traced to its run.
    TextSection secs[] = {{"ii", {}, 10, {}, 0}, {"ii", bold, 20, {}, 1}};
    auto info = pipe.layout(fonts, secs, {}, std::nullopt);
    ASSERT_EQ(info.glyphs.size(), 4u);
    EXPECT_EQ(info.glyphs[3].span, 1u);
    // The bold i is 2.78 at size 10 and so 5.56 at size 20; the whole line is 4.44 + 11.12 = 15.56
    // wide.
    EXPECT_NEAR(info.size.x, 2 * 2.22f + 2 * 5.56f, 0.02f);
    EXPECT_NEAR(info.size.y, 24.0f, 0.01f) << "the taller run sets the line height";
}

TEST_F(TextTest, MissingFontFallsBackToTheDefault) {
    asset::Handle<asset::Font> gone{77, 0};
    EXPECT_NEAR(pipe.measure(fonts, "W", gone, 10), 9.44f, 0.01f);
    asset::Assets<asset::Font> none;
    EXPECT_EQ(pipe.measure(none, "W", {}, 10), 0.0f) << "no font at all measures empty, without a crash";
    // Replaces the default that the checks above depend on, so this step has to stay last.
    fonts.set_default(asset::Font{"junk", {1, 2, 3}});
    EXPECT_EQ(pipe.measure(fonts, "W", {}, 10), 0.0f) << "an unreadable font is not used";
}

TEST_F(TextTest, RasterisedGlyphsLandInAnAtlas) {
    asset::Assets<render::Image> images;
    auto info = lay("Wi", std::nullopt);
    // Rasterising works on a finished layout and fills in the atlas handle, the uv rectangle, and
    // the size and position of its glyphs, which the checks below read.
    pipe.rasterize(info, images, 2.0f);
    ASSERT_EQ(info.glyphs.size(), 2u);
    const render::Image* atlas = images.try_get(info.glyphs[0].atlas);
    ASSERT_NE(atlas, nullptr);
    EXPECT_GT(info.glyphs[0].size.x, info.glyphs[1].size.x);
    // The uv is left, top, right, bottom as fractions of the atlas; multiplied by the atlas size
    // it gives the pixel rectangle to scan.
    glm::vec4 uv = info.glyphs[0].uv;
    int covered = 0;
    for (uint32_t y = uint32_t(uv.y * atlas->height); y < uint32_t(uv.w * atlas->height); ++y)
        for (uint32_t x = uint32_t(uv.x * atlas->width); x < uint32_t(uv.z * atlas->width); ++x)
            covered += atlas->rgba[(size_t(y) * atlas->width + x) * 4 + 3] > 128;
    EXPECT_GT(covered, 10) << "the W's picture has ink";
}

TEST_F(TextTest, GlyphsAtScaleOneAndAHalfSitOnWholePixels) {
    asset::Assets<render::Image> images;
    TextSection sec{"ii", {}, 20, {}, 0};
    // Size 20 is why `lay` is not used: at its size 10 the second pen would fall at 2.22 x 1.5 =
    // 3.33, where rounding and cutting down both give 3.
    auto info = pipe.layout(fonts, std::span(&sec, 1), {Justify::Left, LineBreak::NoWrap}, std::nullopt);
    ASSERT_EQ(info.glyphs.size(), 2u);
    const float first_pen = info.glyphs[0].pen_x * 1.5f, second_pen = info.glyphs[1].pen_x * 1.5f;
    // The second i starts 4.44 logical px in: 6.66 physical px, past the middle of a pixel.
    ASSERT_GT(second_pen - std::floor(second_pen), 0.5f) << "the case needs a pen past half a pixel";
    pipe.rasterize(info, images, 1.5f);
    for (const auto& g : info.glyphs) {
        // Positions are kept in logical pixels; times the scale they must be whole physical ones.
        const glm::vec2 physical = g.position * 1.5f;
        EXPECT_NEAR(physical.x, std::round(physical.x), 1e-3f);
        EXPECT_NEAR(physical.y, std::round(physical.y), 1e-3f);
    }
    // Same glyph, same bearing: the pictures lie as far apart as the pens rounded to the
    // nearest pixel (7), not cut down (6).
    const float apart = (info.glyphs[1].position.x - info.glyphs[0].position.x) * 1.5f;
    EXPECT_NEAR(apart, std::round(second_pen) - std::round(first_pen), 1e-3f);
}

}  // namespace
}  // namespace engine::ui
