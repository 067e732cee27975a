// The recipe file: counts and records group after group, a file cut short, the kinds'
// special rules and the content switches.
#include <gtest/gtest.h>

#include "chaos/chaos.hpp"
#include "support/formats/mix.hpp"
#include "vorn/scramble.hpp"

namespace {

using test_formats::MixRecipe;
using test_formats::MixSource;

// Writes recipe files in memory from MixRecipe records, reads them back with chaos::parse and
// compares the result. A file is a header of 14 group counts followed by the records in one run,
// so a record's group comes only from its position and the counts before it. Because of that, the
// tests change counts and records independently: counts may be negative, too large or beyond the
// data, and records may be cut off, of a special kind or switched off by content.
MixRecipe of_kind(std::uint8_t kind, std::int32_t name = 0) {
    MixRecipe r;
    r.kind = kind;
    r.names = {name, 0, 0};
    return r;
}
// Groups not listed get a count of 0. Pass at most 14 values, since the copy does not check the
// size of the array.
std::array<std::int32_t, 14> counts(std::initializer_list<std::int32_t> first) {
    std::array<std::int32_t, 14> out{};
    std::copy(first.begin(), first.end(), out.begin());
    return out;
}

TEST(Recipes, EveryFieldIsReadThroughTheScrambling) {
    MixRecipe r = of_kind(7, 101);
    r.names = {101, 102, -1};
    r.descriptions = {201, 0, 0};
    r.advice = {301, 302, 303};
    r.width = 2, r.height = 4, r.level = 150;
    r.zen_letter = 'B', r.zen = 123456;
    r.tokens = {{0, 12.5f}, {3, 0}, {33, 0}};
    r.max_rate = 90;
    r.option_letter = 'F';
    // Each range has different lower and upper ends, so a reader that swaps the two, or shifts by
    // one field, fails the comparison below.
    r.sources = {{.code_lo = 7000, .code_hi = 7100, .level_lo = 3, .level_hi = 9, .option_lo = 4, .option_hi = 12, .dur_lo = 1,
                  .dur_hi = 200, .count_lo = 2, .count_hi = 5, .flags = 9}};
    // The count stands fourth, which makes this the only record of group 3. Both content switches
    // are on so that neither can drop it.
    const auto list = chaos::parse(test_formats::mix_file(counts({0, 0, 0, 1}), std::vector{r}), true, true);
    ASSERT_EQ(list.size(), 1u);
    const chaos::Recipe& got = list[0];
    EXPECT_EQ(got.group, 3);
    EXPECT_EQ(got.kind, 7);
    EXPECT_EQ(got.names, (std::array<std::int32_t, 3>{101, 102, -1}));
    EXPECT_EQ(got.advice, (std::array<std::int32_t, 3>{301, 302, 303}));
    EXPECT_EQ(got.descriptions[0], 201);
    EXPECT_EQ(std::tuple(got.width, got.height, got.level, got.zen, got.max_rate), std::tuple(2, 4, 150, 123456u, 90u));
    EXPECT_EQ(std::tuple(got.zen_letter, got.option_letter), std::tuple('B', 'F'));
    EXPECT_EQ(got.tokens, (std::vector<std::pair<std::int32_t, float>>{{0, 12.5f}, {3, 0}, {33, 0}}));
    EXPECT_EQ(got.sources, (std::vector<chaos::Source>{{7000, 7100, 3, 9, 4, 12, 1, 200, 2, 5, 9}}));
}

TEST(Recipes, CountsPlaceTheRecordsInTheirGroups) {
    // Group 0 has none (-5), group 1 two: the first record is group 1's.
    auto list = chaos::parse(test_formats::mix_file(counts({-5, 2, 1}), std::vector{of_kind(1, 1), of_kind(1, 2), of_kind(1, 3)}));
    ASSERT_EQ(list.size(), 3u);
    // The count of -5 acts as 0 and uses up no record; otherwise the groups after it would start
    // at the wrong place.
    EXPECT_EQ(std::vector<int>({list[0].group, list[1].group, list[2].group}), std::vector<int>({1, 1, 2}));

    // A count of 5000 reads 1000 records; the one after them is the next group's.
    std::vector<MixRecipe> many(1001, of_kind(1));
    many.back().names[0] = 77;
    list = chaos::parse(test_formats::mix_file(counts({5000, 1}), many));
    ASSERT_EQ(list.size(), 1001u);
    EXPECT_EQ(list.back().group, 1);
    EXPECT_EQ(list.back().names[0], 77);

    // Groups 8 to 13 are read and dropped.
    list = chaos::parse(test_formats::mix_file(counts({0, 0, 0, 0, 0, 0, 0, 1, 0, 1}), std::vector{of_kind(1), of_kind(1)}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].group, 7);
}

TEST(Recipes, ShortAndCutFilesKeepWhatWasWhole) {
    const std::vector<MixRecipe> three{of_kind(1, 1), of_kind(1, 2), of_kind(1, 3)};
    auto file = test_formats::mix_file(counts({2, 1}), three);
    file.resize(chaos::HEADER + chaos::RECORD + 100);  // 100 bytes into the second record
    const auto list = chaos::parse(file);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].names[0], 1);
    // Fourteen counts of four bytes take 56 bytes, so 55 cannot hold even the header.
    EXPECT_TRUE(chaos::parse(std::vector<std::uint8_t>(55, 0)).empty());
    EXPECT_TRUE(chaos::parse({}).empty());
    // Counts far beyond the data and garbage records: what fits is read, nothing more.
    std::vector<std::uint8_t> noise(chaos::HEADER + 3 * chaos::RECORD);
    // The pattern is fixed, so every run sees the same garbage. Only three records fit, and fewer
    // may come back because some kinds and groups are dropped; hence the test sets an upper bound
    // and no exact number.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 131 + 7);
    EXPECT_LE(chaos::parse(noise).size(), 3u);
}

TEST(Recipes, KindsHaveTheirRules) {
    MixRecipe wings = of_kind(3);
    // This expression, 1 + 2 * 3, must vanish: kind 3 gets 50 plus luck and a maximum of 75
    // whatever the file says.
    wings.tokens = {{0, 1}, {1, 0}, {0, 2}, {3, 0}, {0, 3}};
    MixRecipe cape = of_kind(22);
    MixRecipe fixed = of_kind(28);
    // In kind 28 only the constant 3,000,000 is replaced, by 1,000,000. The neighbour 3,000,001
    // stays, and a float still holds both numbers exactly, so the two can be told apart.
    fixed.tokens = {{0, 3'000'000.0f}, {1, 0}, {0, 3'000'001.0f}};
    const auto list = chaos::parse(test_formats::mix_file(counts({3}), std::vector{wings, cape, fixed}));
    ASSERT_EQ(list.size(), 3u);
    using T = std::vector<std::pair<std::int32_t, float>>;
    EXPECT_EQ(list[0].tokens, (T{{0, 50}, {1, 0}, {64, 0}}));
    EXPECT_EQ(list[0].max_rate, 75u);
    EXPECT_EQ(list[1].tokens, (T{{0, 45}, {1, 0}, {64, 0}}));
    EXPECT_EQ(list[2].tokens, (T{{0, 1'000'000.0f}, {1, 0}, {0, 3'000'001.0f}}));

    // Kind 2: the maximum follows the first source's lowest level, kept within 45 to 75.
    for (auto [level, want] : {std::pair{1, 75u}, {4, 60u}, {9, 45u}, {0, 75u}}) {
        MixRecipe r = of_kind(2);
        r.sources = {MixSource{.level_lo = level}};
        const auto got = chaos::parse(test_formats::mix_file(counts({1}), std::vector{r}));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].max_rate, want) << "lowest level " << level;
    }
}

TEST(Recipes, ContentSwitchesAndRetiredKindsLeaveRecipesOut) {
    std::vector<MixRecipe> all;
    // Kinds 49 and 50 stay out even with both switches on. The first switch governs 30 to 32, 36,
    // 37, 46 and 47, the second 38 and 39. The kinds are not in rising order, so the results also
    // show that file order is kept.
    for (std::uint8_t k : {1, 30, 31, 32, 36, 37, 46, 47, 38, 39, 49, 50}) all.push_back(of_kind(k));
    const auto file = test_formats::mix_file(counts({std::int32_t(all.size())}), all);
    const auto kinds = [&](bool later, bool third) {
        std::vector<int> out;
        for (const auto& r : chaos::parse(file, later, third)) out.push_back(r.kind);
        return out;
    };
    EXPECT_EQ(kinds(true, true), (std::vector<int>{1, 30, 31, 32, 36, 37, 46, 47, 38, 39}));
    EXPECT_EQ(kinds(false, true), (std::vector<int>{1, 38, 39}));
    EXPECT_EQ(kinds(true, false), (std::vector<int>{1, 30, 31, 32, 36, 37, 46, 47}));
}

TEST(Recipes, NegativeAndHugeLineCountsAreBounded) {
    MixRecipe r = of_kind(1);
    r.tokens = {{0, 5}};
    // The stated count wins over the lines present: -3 yields no tokens although one was written.
    r.token_count = -3;
    r.sources = {MixSource{}, MixSource{}};
    // Only two sources are given, but a count of 40 is cut to the 8 a recipe can have, and the 400
    // tokens below to 32. Wrong counts in this record must not move the start of the next one.
    r.source_count = 40;
    MixRecipe s = of_kind(1);
    s.token_count = 400;
    s.source_count = -1000;
    const auto list = chaos::parse(test_formats::mix_file(counts({2}), std::vector{r, s}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].tokens.empty());
    EXPECT_EQ(list[0].sources.size(), 8u);
    EXPECT_EQ(list[1].tokens.size(), 32u);
    EXPECT_TRUE(list[1].sources.empty());
}

}  // namespace
