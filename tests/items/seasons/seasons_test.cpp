// Content switches: the switch-word list, the season rules and the item and monster tables.
#include "items/seasons/seasons.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/digest/digest.hpp"

namespace {

using Words = std::vector<std::string>;

TEST(Seasons, ParseSwitches) {
    struct Case { const char* value; Words words; };
    // Words are trimmed, lowered and kept in order, and empty ones are dropped: " All ,later"
    // becomes "all" and "later", while " , ,, " gives no words.
    const Case cases[] = {
        {"", {}},
        {" , ,, ", {}},
        {" All ,later", {"all", "later"}},
        {"third_class,no_shield", {"third_class", "no_shield"}},
        {"LaTeR", {"later"}},
    };
    for (auto& c : cases) EXPECT_EQ(seasons::parse_switches(c.value), c.words) << c.value;
}

TEST(Seasons, RulesByList) {
    struct Case { const char* value; std::vector<int> on; };
    // An empty list leaves 0, 2, 5, 11, 12 and 13 on. "all" still leaves 6 off, which the
    // third_class row turns on while it loses 11. An unknown word such as "laterx" changes
    // nothing, so words must match whole. The two "no_" words of the last row take away 12 and 13
    // even beside "all".
    const Case cases[] = {
        {"", {0, 2, 5, 11, 12, 13}},
        {" All ,later", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}},
        {"third_class,no_shield", {0, 2, 5, 6, 12, 13}},
        {"laterx", {0, 2, 5, 11, 12, 13}},
        {"all,no_elf_reach,no_evil_spirit_wide", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
    };
    for (auto& c : cases) {
        auto words = seasons::parse_switches(c.value);
        std::vector<int> on;
        // Goes past 13, the highest season expected, so 14 to 20 must be off for every list.
        for (int s = 0; s <= 20; ++s)
            if (seasons::on_with(static_cast<std::uint8_t>(s), words)) on.push_back(s);
        EXPECT_EQ(on, c.on) << c.value;
    }
}

TEST(Seasons, ItemTable) {
    struct Case { int group, index, season; };
    // Many rows sit on either side of a change, such as 0/25 in season 0 and 0/26 in season 3.
    // Groups past the last one, 16 and 255, give season 0.
    const Case cases[] = {
        {0, 25, 0}, {0, 26, 3}, {0, 28, 3}, {0, 29, 0}, {0, 35, 0}, {0, 36, 3},
        {0, 32, 3},  // worn only by the two later classes
        {1, 500, 0}, {2, 15, 0}, {2, 16, 3}, {6, 17, 3}, {6, 22, 0}, {6, 27, 3},
        {7, 33, 0}, {11, 34, 3},
        {12, 30, 2}, {12, 31, 2}, {12, 32, 3}, {12, 35, 0}, {12, 36, 1}, {12, 40, 1}, {12, 41, 3},
        {12, 136, 2}, {12, 143, 2}, {12, 144, 3},
        {13, 42, 0}, {13, 43, 3}, {13, 52, 1}, {13, 53, 1}, {13, 80, 5},
        {14, 34, 0}, {14, 35, 3}, {14, 41, 0}, {14, 53, 0}, {14, 54, 3}, {14, 161, 3},
        {14, 162, 0}, {14, 163, 0}, {14, 164, 3},
        {15, 27, 0}, {15, 28, 3}, {16, 100, 0}, {255, 0, 0},
    };
    // The columns are ints, so a failure prints group and index as numbers; a std::uint8_t would
    // be streamed as a character.
    for (auto& c : cases)
        EXPECT_EQ(seasons::item(static_cast<std::uint8_t>(c.group), static_cast<std::uint16_t>(c.index)), c.season)
            << c.group << "/" << c.index;
}

TEST(Seasons, MonsterTable) {
    struct Case { int number, season; };
    // Seasons can cover a single number: 256 is in season 2 while 255 and 257 are in 0.
    const Case cases[] = {
        {0, 0}, {255, 0}, {256, 2}, {257, 0}, {371, 3}, {372, 0}, {406, 6}, {412, 6}, {413, 0},
        {415, 3}, {417, 3}, {426, 8}, {427, 8}, {428, 9}, {433, 9}, {434, 7}, {440, 7},
        {450, 3}, {452, 0}, {492, 3}, {543, 3}, {547, 3}, {548, 0}, {579, 3}, {65535, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(seasons::of_monster(static_cast<std::uint16_t>(c.number)), c.season) << c.number;
}

// Every monster of a season other than 0: "number|season".
TEST(Seasons, MonsterTableMatchesTheDesignTable) {
    support::TableDigest d;
    // The counter is wider than the 16-bit monster number, since a std::uint16_t would wrap at
    // 0xFFFF and the loop would never end.
    for (unsigned n = 0; n <= 0xFFFF; ++n)
        if (const auto s = seasons::of_monster(std::uint16_t(n)); s != 0) d.row(n, unsigned(s));
    EXPECT_EQ(d.rows(), 44u);
    EXPECT_TRUE(d.check("d480596d0867b0df"));
}

}  // namespace
