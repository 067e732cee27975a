// Text measuring and wrapping: the advance tables (transcribed rows, and their agreement with
// the fonts the engine serves), widths by character, greedy wrapping, balanced lines and
// comma lines, and multi-byte UTF-8 that is never cut inside a character.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/asset/assets.hpp"
#include "engine/base/text.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/text.hpp"
#include "support/digest/digest.hpp"
#include "ui/text.hpp"

namespace ui {
namespace {

using Lines = std::vector<std::string>;

TEST(AdvanceTable, RowsAsWritten) {
    ASSERT_EQ(ADVANCES[0].size(), 95u);
    ASSERT_EQ(ADVANCES[1].size(), 95u);
    support::TableDigest d;  // regular first
    for (const auto& row : ADVANCES) d.row(row);
    EXPECT_TRUE(d.check("29874c6dde42a93c"));
    EXPECT_EQ(std::accumulate(ADVANCES[0].begin(), ADVANCES[0].end(), 0u), 50058u);
    EXPECT_EQ(std::accumulate(ADVANCES[1].begin(), ADVANCES[1].end(), 0u), 52367u);
    struct Telling {
        char c;
        std::uint16_t regular, bold;
    };
    for (Telling t : {Telling{' ', 278, 278}, {'i', 222, 278}, {'m', 833, 889}, {'W', 944, 944}, {'@', 1015, 975},
                      {'|', 260, 280}, {'~', 584, 584}})
        EXPECT_EQ(std::make_pair(advance(t.c, false), advance(t.c, true)), std::make_pair(t.regular, t.bold)) << t.c;
}

// The tables stand for the UI fonts; the fonts the engine serves for "Arial.ttf" and "Arial
// Bold.ttf" must advance alike, or measured lines would not match drawn ones.
TEST(AdvanceTable, AgreesWithTheServedFonts) {
    engine::asset::Assets<engine::asset::Font> fonts;
    engine::ui::TextPipeline pipeline;
    for (bool bold : {false, true}) {
        auto path = engine::ui::system_font_file(bold ? "Arial Bold.ttf" : "Arial.ttf");
        if (!path) GTEST_SKIP() << "no system font installed";
        auto font = engine::ui::load_font(*path);
        ASSERT_TRUE(font);
        auto handle = fonts.add(std::move(*font));
        // At 1000 pixels one pixel is a thousandth of an em.
        auto measure = [&](std::string_view s) { return pipeline.measure(fonts, s, handle, 1000); };
        for (char32_t c = 0x21; c <= 0x7E; ++c) {
            std::string s;
            text::append_utf8(s, c);
            EXPECT_NEAR(measure(s), advance(c, bold), 1.0) << (bold ? "bold " : "regular ") << s;
        }
        // A lone space measures empty: take it between two letters.
        EXPECT_NEAR(measure("l l") - measure("ll"), advance(' ', bold), 1.0) << (bold ? "bold" : "regular");
    }
}

TEST(TextWidth, SumsAdvancesByCharacter) {
    struct Case {
        std::string text;
        bool bold;
        float want;
    };
    const Case cases[] = {
        {"Hi", false, 9.44f},
        {"Hi", true, 10.0f},
        {"", false, 0.0f},
        {"\xC3\xA9", false, 5.56f},          // é: one character, two bytes
        {"\t", false, 5.56f},
        {"\xF0\x9F\x98\x80", true, 5.56f},   // four bytes, one character
        {"\xFF", false, 5.56f},              // an invalid byte counts as one U+FFFD
        {"a\xE2\x82", false, 11.12f},        // a cut three-byte character is one U+FFFD
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(text_width(c.text, c.bold), c.want) << text::debug(c.text);
}

TEST(WrapPx, ParagraphAtSeveralWidths) {
    const std::string p = "The quick brown fox jumps over the lazy dog near the river bank";
    struct Case {
        float width;
        bool bold;
        Lines want;
    };
    const Case cases[] = {
        {40, false, {"The", "quick", "brown", "fox", "jumps", "over the", "lazy dog", "near the", "river", "bank"}},
        {60, false, {"The quick", "brown fox", "jumps over", "the lazy dog", "near the river", "bank"}},
        {60, true, {"The quick", "brown fox", "jumps over", "the lazy dog", "near the", "river bank"}},
        {100, false, {"The quick brown fox", "jumps over the lazy", "dog near the river", "bank"}},
        {150, false, {"The quick brown fox jumps over", "the lazy dog near the river bank"}},
        {284.01f, false, {p}},  // exactly its width: "at most" fits
        {284, false, {"The quick brown fox jumps over the lazy dog near the river", "bank"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_px(p, c.width, c.bold), c.want) << c.width;
}

TEST(WrapPx, EdgeCases) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        Lines want;
    };
    const Case cases[] = {
        {"a word longer than the line stands alone", "a extraordinarily b", 20, {"a", "extraordinarily", "b"}},
        {"white space collapses", "  a  \t b   ", 100, {"a b"}},
        {"empty text", "", 100, {""}},
        {"blank text", "   ", 100, {""}},
        {"empty paragraph", "one\n\ntwo", 100, {"one", "", "two"}},
        {"trailing newline", "one\n", 100, {"one", ""}},
        {"no width", "a b c", 0, {"a", "b", "c"}},
        {"negative width", "a b", -5, {"a", "b"}},
        {"unicode white space separates", "a\xC2\xA0" "b\xE3\x80\x80" "c", 0, {"a", "b", "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_px(c.text, c.width, false), c.want) << c.name;
}

TEST(WrapPx, MultiByteCharactersAreNeverCut) {
    const std::string t = "d\xC3\xA9j\xC3\xA0 vu \xC3\xBC" "ber na\xC3\xAFve caf\xC3\xA9 \xF0\x9F\x98\x80\xF0\x9F\x98\x80";
    EXPECT_EQ(wrap_px(t, 40, false),
              (Lines{"d\xC3\xA9j\xC3\xA0 vu", "\xC3\xBC" "ber", "na\xC3\xAFve", "caf\xC3\xA9 \xF0\x9F\x98\x80\xF0\x9F\x98\x80"}));
    for (float width : {0.f, 5.f, 11.f, 17.f, 30.f, 60.f}) {
        std::string joined;
        for (const std::string& line : wrap_px(t, width, true)) {
            EXPECT_TRUE(text::is_utf8(line)) << text::debug(line);
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, t) << width;
    }
}

TEST(Balanced, TwoLinesComeOutEven) {
    const std::string q = "Bring me ten bear claws and a wolf pelt";
    EXPECT_EQ(wrap_px(q, 120, false), (Lines{"Bring me ten bear claws", "and a wolf pelt"}));
    Lines b = balanced(q, 120, false);
    EXPECT_EQ(b, (Lines{"Bring me ten bear", "claws and a wolf pelt"}));
    EXPECT_EQ(balanced("", 120, false), Lines{""});
    EXPECT_EQ(balanced("short", 120, false), Lines{"short"});
}

TEST(Balanced, CommaListsBreakAfterCommas) {
    const std::string c = "Sword of the North, Shield of Dawn, Helm of the Deep, Boots of Haste";
    EXPECT_EQ(wrap_px(c, 200, false), (Lines{"Sword of the North, Shield of Dawn, Helm of", "the Deep, Boots of Haste"}));
    EXPECT_EQ(balanced(c, 200, false), (Lines{"Sword of the North, Shield of Dawn,", "Helm of the Deep, Boots of Haste"}));
    // A part wider than the width: back to the plain lines.
    const std::string d = "a, Extraordinarily long part of text here, b";
    EXPECT_EQ(balanced(d, 60, false), (Lines{"a,", "Extraordinarily", "long part of", "text here, b"}));
    // Several paragraphs are never broken at commas.
    EXPECT_EQ(balanced("one, two, three\nfour", 30, false), (Lines{"one,", "two,", "three", "four"}));
}

TEST(UiText, EllipsizeCutsWholeCharactersAndDropsTheBlankBeforeTheDots) {
    EXPECT_EQ(ellipsize("Blade", false, 200), "Blade");
    EXPECT_EQ(ellipsize("Blade", false, 1), "...");
    const std::string cut = ellipsize("Blade of the longest name", false, 50);
    EXPECT_TRUE(cut.ends_with("...")) << cut;
    EXPECT_LE(text_width(cut, false), 50);
    const std::string blank = ellipsize("abc defghij", false, text_width("abc ...", false) + 0.1f);
    EXPECT_EQ(blank, "abc...") << "the blank before the cut goes";
    const std::string wide = ellipsize("\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", true, 30);
    EXPECT_TRUE(text::is_utf8(wide)) << wide;
    EXPECT_TRUE(wide.ends_with("...")) << wide;
}

}  // namespace
}  // namespace ui
