// Shortest float printing, the debug form, UTF-8 helpers and environment helpers.
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Most checks here are tables of inputs with exact expected strings, and a row's text is streamed
// into the assertion so that a failure names its row. The float tests pin the digits and then read
// them back. The UTF-8 tests hold lossy decoding, stepping and counting to one rule for broken
// bytes, with R standing for each replacement character. The environment tests share one
// process-wide variable name, so each scope has to put back what it found before the next check
// runs.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Shortest, FloatTable) {
    struct Case { float in; const char* out; };
    // 0.79999995f is the float just below 0.8f, so a shorter "0.8" would read back as its
    // neighbour. Large and small values are written out in full, without an exponent.
    const Case cases[] = {
        {0.1f, "0.1"}, {2.0f, "2"}, {-0.0f, "-0"}, {0.0f, "0"}, {0.79999995f, "0.79999995"},
        {7.5000005f, "7.5000005"}, {1e-7f, "0.0000001"}, {16777216.0f, "16777216"},
        {3.4028235e38f, "340282350000000000000000000000000000000"}, {-1.5f, "-1.5"},
        {std::nanf(""), "NaN"}, {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (auto& c : cases) EXPECT_EQ(text::shortest(c.in), c.out) << c.out;
}

TEST(Shortest, DoubleTable) {
    struct Case { double in; std::string out; };
    // The largest double needs 17 digits and has 309 in all, hence 292 zeros after them. The
    // smallest one, 5e-324, has its single digit in the 324th decimal place, hence 323 zeros
    // before it. 0.1 + 0.2 is a different double from 0.3, so it needs all its digits.
    const Case cases[] = {
        {0.1, "0.1"}, {0.3, "0.3"}, {1e20, "100000000000000000000"}, {1e-5, "0.00001"},
        {0.1 + 0.2, "0.30000000000000004"}, {123456.0, "123456"}, {-2.25, "-2.25"},
        {1.7976931348623157e308, "17976931348623157" + std::string(292, '0')}, {5e-324, "0." + std::string(323, '0') + "5"},
    };
    for (auto& c : cases) EXPECT_EQ(text::shortest(c.in), c.out) << c.out;
}

TEST(Shortest, ReadsBackToTheSameFloat) {
    for (float f : {0.1f, 1.0f / 3.0f, 1e-30f, 12345.678f, 3.7500002f, 1.17549435e-38f}) {
        // The comparison is exact, not within a tolerance: a result one float away, such as 3.75
        // for 3.7500002f, has to fail.
        EXPECT_EQ(std::strtof(text::shortest(f).c_str(), nullptr), f) << text::shortest(f);
    }
}

TEST(Debug, FormsTable) {
    EXPECT_EQ(text::debug(std::optional<int>(5)), "Some(5)");
    EXPECT_EQ(text::debug(std::optional<int>()), "None");
    EXPECT_EQ(text::debug(std::vector<int>{1, 2}), "[1, 2]");
    EXPECT_EQ(text::debug(std::vector<int>{}), "[]");
    EXPECT_EQ(text::debug(std::vector<std::string>{"a", "b"}), "[\"a\", \"b\"]");
    EXPECT_EQ(text::debug(std::optional<std::string>("x")), "Some(\"x\")");
    EXPECT_EQ(text::debug(std::optional<std::vector<std::optional<int>>>({std::nullopt, 3})),
              "Some([None, Some(3)])");
    EXPECT_EQ(text::debug("say \"hi\"\\\n\t"), "\"say \\\"hi\\\"\\\\\\n\\t\"");
    // The control character has no short escape such as \n, so it is printed as its code point in
    // hex.
    EXPECT_EQ(text::debug(std::string_view("a\x01", 2)), "\"a\\u{1}\"");
    EXPECT_EQ(text::debug("é"), "\"é\"");
    // A whole number keeps ".0" in the debug form, whereas shortest prints 2.0f as "2".
    EXPECT_EQ(text::debug(1.0f), "1.0");
    EXPECT_EQ(text::debug(0.5), "0.5");
    EXPECT_EQ(text::debug(true), "true");
    // Only the quote that delimits the form is escaped: a single quote inside a character, a
    // double quote inside a string.
    EXPECT_EQ(text::debug('\''), "'\\''");
    EXPECT_EQ(text::debug('"'), "'\"'");
    EXPECT_EQ(text::debug(std::pair<int, std::string>(1, "a")), "(1, \"a\")");
    // std::uint8_t is a character type to the language, so without its own case 200 could come out
    // as a character.
    EXPECT_EQ(text::debug(std::uint8_t{200}), "200");
}

TEST(Utf8, LossyOneReplacementPerMaximalSubpart) {
    struct Case { std::string in; std::string out; };
    // The second byte decides how far a subpart reaches: F0 needs 90 to BF, ED needs 80 to 9F and
    // F4 needs 80 to 8F. In F0 80 80 the first 80 cannot follow F0, so F0 is replaced alone and
    // each 80 is then a stray byte, giving three. E2 82 is a proper beginning, so it gives one.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"a\xC3", "a" + R},                        // cut two-byte character
        {"\xE2\x82", R},                           // cut three-byte character: one subpart
        {"\xE2\x82x", R + "x"},
        {"\xF0\x80\x80", R + R + R},               // overlong lead: every byte alone
        {"\xED\xA0\x80", R + R + R},               // surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},       // above U+10FFFF
        {"\xF0\x9F\x98", R},                       // cut four-byte character
        {"\x80\xBF", R + R},                       // stray continuation bytes
        {"\xC0\xAF", R + R},                       // overlong two-byte
        {"\xFF", R},
    };
    for (auto& c : cases) {
        EXPECT_EQ(text::lossy(c.in), c.out) << text::debug(c.in);
        // Lossy decoding changes a string exactly when some part of it is invalid, so comparing
        // input with output gives the expected validity without another column.
        EXPECT_EQ(text::is_utf8(c.in), c.in == c.out) << text::debug(c.in);
    }
}

TEST(Utf8, CountsCodePoints) {
    EXPECT_EQ(text::char_count(""), 0u);
    // The four characters take 1, 2, 3 and 4 bytes, so a count of bytes would give 10.
    EXPECT_EQ(text::char_count("aé€😀"), 4u);
    EXPECT_EQ(text::char_count("\xE2\x82x"), 2u);
    EXPECT_EQ(text::decode("é€"), U"é€");
    EXPECT_EQ(text::encode(U"é€😀"), "é€😀");
}

TEST(Utf8, NextCharStepsLikeTheLossyDecoding) {
    for (std::string s : {"aé€😀", "\xE2\x82x", "\xF0\x9F\x98", "\x80\xBF", "ok\xFF!"}) {
        std::u32string stepped;
        // The loop has no step of its own: next_char must move i past what it decoded, or the loop
        // would not end.
        for (std::size_t i = 0; i < s.size();) stepped.push_back(text::next_char(s, i));
        EXPECT_EQ(stepped, text::decode(s)) << text::debug(s);
    }
}

TEST(Utf8, CutNeverSplitsACharacter) {
    struct Case { std::string in; std::size_t n; std::string out; };
    // A limit inside a character falls back to that character's start: two bytes of "a\xC3\xA9"
    // leave "a", and three bytes of a four-byte character leave nothing. A limit past the end
    // keeps the whole string.
    const Case cases[] = {
        {"abc", 5, "abc"}, {"abc", 2, "ab"}, {"a\xC3\xA9", 2, "a"}, {"a\xC3\xA9", 3, "a\xC3\xA9"},
        {"€", 2, ""}, {"😀x", 4, "😀"}, {"😀x", 3, ""}, {"", 0, ""},
    };
    for (auto& c : cases) EXPECT_EQ(text::cut_bytes(c.in, c.n), c.out) << c.in << " " << c.n;
    EXPECT_EQ(text::cut_chars("aé€x", 3), "aé€");
    EXPECT_EQ(text::cut_chars("ab", 5), "ab");
}

TEST(Utf8, TrimUnicodeWhiteSpace) {
    struct Case { std::string in; std::string out; };
    const Case cases[] = {
        {"  x  ", "x"}, {"\t\r\nx y\r\n", "x y"}, {"\u3000\u00A0x\u2003", "x"},
        {"\u200Bx", "\u200Bx"},  // zero-width space is not white space
        {"   ", ""}, {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(text::trim(c.in), c.out) << text::debug(c.in);
    EXPECT_EQ(text::trim_start(" x "), "x ");
    EXPECT_EQ(text::trim_end(" x "), " x");
}

TEST(Utf8, CaseAndClasses) {
    // The sigma stands alone after a space, so it takes the ordinary small form, not the
    // word-final one.
    EXPECT_EQ(text::to_lower("ÄBC Σ"), "äbc σ");
    // One letter becomes two here, so the result can hold more characters than the input.
    EXPECT_EQ(text::to_upper("straße"), "STRASSE");
    EXPECT_EQ(text::fold("Straße"), "strasse");
    struct Case { char32_t c; bool alpha, numeric, white; };
    const Case cases[] = {
        {U'a', true, false, false}, {U'é', true, false, false}, {U'ж', true, false, false},
        {U'中', true, false, false}, {U'7', false, true, false}, {U'٣', false, true, false},
        {U'½', false, true, false}, {U'Ⅻ', true, true, false}, {U'_', false, false, false},
        {U'-', false, false, false}, {U' ', false, false, true}, {U'\u3000', false, false, true},
    };
    for (auto& c : cases) {
        EXPECT_EQ(text::is_alphabetic(c.c), c.alpha) << std::uint32_t(c.c);
        EXPECT_EQ(text::is_numeric(c.c), c.numeric) << std::uint32_t(c.c);
        EXPECT_EQ(text::is_alphanumeric(c.c), c.alpha || c.numeric) << std::uint32_t(c.c);
        EXPECT_EQ(text::is_whitespace(c.c), c.white) << std::uint32_t(c.c);
    }
}

TEST(Env, PresentAndValidText) {
    {
        env::Scoped empty("VORN_BASE_TEST", "");
        EXPECT_TRUE(env::present("VORN_BASE_TEST"));
        EXPECT_EQ(env::text("VORN_BASE_TEST"), "");
    }
    {
        env::Scoped bad("VORN_BASE_TEST", "a\xFF");
        EXPECT_TRUE(env::present("VORN_BASE_TEST"));
        // A value that is not valid UTF-8 reads as nullopt although the variable is present; raw
        // still hands out its bytes.
        EXPECT_EQ(env::text("VORN_BASE_TEST"), std::nullopt);
        EXPECT_EQ(env::raw("VORN_BASE_TEST"), "a\xFF");
    }
    EXPECT_FALSE(env::present("VORN_BASE_TEST"));
}

TEST(Env, ScopedRestoresTheOldValue) {
    ::setenv("VORN_BASE_TEST", "old", 1);
    {
        // nullopt removes the variable for the length of the block, and the end of the block
        // brings "old" back.
        env::Scoped s("VORN_BASE_TEST", std::nullopt);
        EXPECT_FALSE(env::present("VORN_BASE_TEST"));
    }
    EXPECT_EQ(env::text("VORN_BASE_TEST"), "old");
    ::unsetenv("VORN_BASE_TEST");
}

// A test sets switches while the loader's workers read folders: setting many new variables
// moves the variable array under a reader that does not take turns with the writer.
TEST(Env, ReadersOnOtherThreadsSurviveVariablesSetAndRemoved) {
    // The flag and the counter are declared before the threads, so they outlive them: members of
    // the vector are joined when it is destroyed.
    std::atomic<bool> stop = false;
    std::atomic<long> reads = 0;
    std::vector<std::jthread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                (void)env::present("VORN_BASE_TEST_ABSENT");
                (void)env::raw("HOME");
                ++reads;
            }
        });
    for (int round = 0; round < 100; ++round) {
        // The vector dies at the end of each round and removes its 64 variables, so every round
        // sets them afresh.
        std::vector<std::unique_ptr<env::Scoped>> set;
        for (int i = 0; i < 64; ++i)
            set.push_back(std::make_unique<env::Scoped>("VORN_BASE_TEST_" + std::to_string(i), "x"));
    }
    // The flag must be set before clear(), which joins the threads: their loops watch this flag
    // and not the jthread's stop token.
    stop = true;
    readers.clear();
    EXPECT_GT(reads.load(), 0);
    EXPECT_FALSE(env::present("VORN_BASE_TEST_0"));
}

}  // namespace
