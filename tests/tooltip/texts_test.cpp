// Global texts: reading synthetic text tables (cut, short, miscounted, duplicate ids, Latin-1
// bytes), the process-wide table against the fallbacks, and filling good and bad templates.
#include "tooltip/texts.hpp"

#include <gtest/gtest.h>

#include "items/texts.hpp"
#include "support/digest/digest.hpp"
#include "support/texts/texts.hpp"

namespace {

using test_texts::Record;

// The program's game data (data_env.cpp) holds records for ids 40, 100, 101 and 918.

TEST(TextTable, ReadsRecordsOfTheGameData) {
    // gt() returns the template as stored, with its placeholders unfilled; fmt() fills them.
    EXPECT_EQ(tooltip::gt(100), "Blessed %s +%d");
    EXPECT_EQ(tooltip::gt(101), "\u00E9p\u00E9e 100%");
    EXPECT_EQ(tooltip::gt(40), "") << "a table record wins even with an empty text";
    EXPECT_EQ(tooltip::gt(41), "Two-Handed Damage");
    EXPECT_EQ(tooltip::gt(62), "") << "no fallback between the listed ids";
    EXPECT_EQ(tooltip::gt(2174), "");
    // The array form keeps the order asked for and looks up each id on its own: 918 is in the
    // table, 41 is a fallback and 7 has neither.
    EXPECT_EQ(tooltip::gt(std::array<std::uint32_t, 3>{918, 41, 7}),
              (std::array<std::string, 3>{"obtained.", "Two-Handed Damage", ""}));
}

// Every id with a built-in text: "id|text".
TEST(TextTable, FallbacksMatchTheDesignTable) {
    support::TableDigest d;
    // Scanning far past the listed ids also catches a fallback that was added under a stray
    // number.
    for (std::uint32_t id = 0; id < 100'000; ++id)
        if (const auto t = tooltip::builtin(id)) d.row(id, *t);
    EXPECT_EQ(d.rows(), 23u);
    EXPECT_TRUE(d.check("3fecb7e4c9d5a6bf"));
}

TEST(TextTable, CountsCutsAndShortFiles) {
    const Record three[] = {{1, "a"}, {2, "bb"}, {3, "ccc"}, {4, "dddd"}};
    struct Case {
        const char* what;
        test_texts::Bytes file;
        std::size_t size;
    };
    // Reading ends at the count or at the last whole record, whichever comes first. A record is a
    // 4-byte id, a 4-byte length and the text, so cutting 4 + 5 bytes removes "dddd" and leaves 3
    // bytes of its head. The count is only a limit: 0xFFFFFFFF over four records still gives four.
    const Case cases[] = {
        {"count says 5, three whole records and half of a fourth", test_texts::text_table(three, 5, 2), 3},
        {"a smaller count ignores the rest", test_texts::text_table(three, 2), 2},
        {"count 0", test_texts::text_table(three, 0), 0},
        {"cut inside a record head", test_texts::text_table(three, std::nullopt, 4 + 5), 3},
        {"shorter than 6 bytes", {0, 0, 1, 0, 0}, 0},
        {"a length past the end", {0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}, 0},
        {"a huge count over a tiny file", test_texts::text_table(three, 0xFFFFFFFFu), 4},
    };
    for (const Case& c : cases) EXPECT_EQ(tooltip::read_text_table(c.file).size(), c.size) << c.what;
    EXPECT_EQ(tooltip::read_text_table(test_texts::text_table(three)).at(4), "dddd");
}

TEST(TextTable, KeepsEveryByteAsACharacter) {
    // The length is given because the zero byte would otherwise end the string. Five bytes go in
    // and six come out, since 0xFF becomes a two-byte UTF-8 character; the zero and the final
    // space are kept.
    const Record r[] = {{7, std::string("a\0b\xFF ", 5)}};
    EXPECT_EQ(tooltip::read_text_table(test_texts::text_table(r)).at(7), std::string("a\0b\u00FF ", 6));
}

TEST(Fill, GoodAndBadTemplates) {
    using A = std::vector<tooltip::Arg>;
    struct Case {
        std::string_view templ;
        A args;
        std::string_view want;
    };
    // Arguments are taken in order, whatever the letter after the percent sign. Missing ones leave
    // a gap and spare ones are ignored. Unknown forms such as %5d stay as written and use up no
    // argument, and text that was filled in is not scanned again, so an argument "%d" stays "%d".
    const Case cases[] = {
        {"Durability: [%d/%d]", {5, 20}, "Durability: [5/20]"},
        {"Durability: [%d/%d]", {5}, "Durability: [5/]"},
        {"Durability: [%d/%d]", {5, 20, 30}, "Durability: [5/20]"},
        {"Durability: [%d/%d]", {}, "Durability: [/]"},
        {"(lacking %d)", {-3}, "(lacking -3)"},
        {"%s has %u zen", {"Tarn", 4294967295u}, "Tarn has 4294967295 zen"},
        {"%d takes a text", {"word"}, "word takes a text"},
        {"%s takes a number", {std::int64_t{-9000000000}}, "-9000000000 takes a number"},
        {"100%", {1}, "100%"},
        {"50%% off %d", {7}, "50% off 7"},
        {"%%d", {7}, "%d"},
        {"%x %5d %D %l", {1, 2}, "%x %5d %D %l"},
        {"%\u00E9%d", {3}, "%\u00E9" "3"},
        {"%s and %d", {"%d", "{n}"}, "%d and {n}"},
        {"", {1}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tooltip::fill(c.templ, c.args), c.want) << c.templ;
}

TEST(Fmt, FillsTheGlobalText) {
    EXPECT_EQ(tooltip::fmt(71, 5, 20), "Durability: [5/20]");
    // The std::uint8_t must print as the number 9 and not as the character with that code.
    EXPECT_EQ(tooltip::fmt(100, std::string("Bow"), std::uint8_t{9}), "Blessed Bow +9");
    EXPECT_EQ(tooltip::fmt(62, 1, 2), "") << "an id without a text gives the empty text";
    EXPECT_EQ(tooltip::fmt(74), "(lacking )");
}

TEST(ItemTexts, TheProviderAnswersGlobalTexts) {
    // This has to come before the install call, as it shows the answer without the tooltip's
    // provider.
    EXPECT_EQ(items::texts().global(41), "");
    tooltip::install_item_texts();
    EXPECT_EQ(items::texts().global(41), "Two-Handed Damage");
    EXPECT_EQ(items::texts().global(918), "obtained.");
    EXPECT_EQ(items::texts().skill_name(2), "Meteorite") << "skill names come from the skill table";
    EXPECT_EQ(items::texts().monster_name(2), "Budge Dragon") << "the transformation ring's monsters are named";
    EXPECT_EQ(items::texts().monster_name(65535), "");
    EXPECT_EQ(items::texts().tr("items.vazav"), "Vazav") << "other texts keep their answers";
    // The provider is shared by the whole process, so it is taken out again for the tests that run
    // later.
    items::use_texts(nullptr);
}

}  // namespace
