// Skill names from synthetic skill tables (cut, long, unterminated, blank and broken names),
// the two fixed names, currency names and amounts, and digit grouping.
#include "tooltip/names.hpp"

#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "support/digest/digest.hpp"
#include "support/texts/texts.hpp"

namespace {

using tooltip::Currency;

// Each name carries its own index, so an entry read back shows which record it came from;
// names(700) runs from "Skill 0" to "Skill 699".
std::vector<std::string> names(std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back("Skill " + std::to_string(i));
    return out;
}

TEST(SkillNames, ReadsWholeRecordsUpTo650) {
    struct Case {
        const char* what;
        test_texts::Bytes file;
        std::size_t count;
    };
    // The 700 names overshoot the cap of 650 by 50, while 100 stays well under it, so the cut
    // record in the first case is the sole reason that a record goes missing.
    const auto hundred = names(100), seven_hundred = names(700);
    const Case cases[] = {
        {"100 records and 40 bytes of a cut one", test_texts::skill_table(hundred, 40), 100},
        {"700 records", test_texts::skill_table(seven_hundred), 650},
        {"shorter than one record", test_texts::Bytes(87, 0), 0},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tooltip::read_skill_names(c.file).size(), c.count) << c.what;
    // The last entry kept is number 649, so the cap drops the end of the table and leaves each
    // kept name at its own index.
    EXPECT_EQ(tooltip::read_skill_names(test_texts::skill_table(seven_hundred))[649], "Skill 649");
}

TEST(SkillNames, DecodesEachName) {
    const std::string given[] = {
        std::string(32, 'A') + "tail",  // no terminator inside the 32 bytes
        "   ",                          // blanks only
        "  Twister \t",                 // white space at both ends
        "Bad \xFF byte",                // not UTF-8
        "Caf\xC3\xA9",                  // UTF-8 as it is
        "",
    };
    const auto got = tooltip::read_skill_names(test_texts::skill_table(given));
    // Blank and empty names still count as records. If they were skipped, the names after them
    // would move down and no longer sit at their skill number. The assert also guards the indexing
    // below.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], std::string(32, 'A'));
    EXPECT_EQ(got[1], "");
    EXPECT_EQ(got[2], "Twister");
    // The one bad byte turns into one replacement character, and the text on both sides of it
    // stays.
    EXPECT_EQ(got[3], "Bad \uFFFD byte");
    EXPECT_EQ(got[4], "Caf\u00E9");
    EXPECT_EQ(got[5], "");
}

TEST(SkillNames, FixedNamesWinAndUnknownNumbersAreEmpty) {
    // The program's skill table holds five names.
    EXPECT_EQ(tooltip::skill_name(2), "Meteorite");
    EXPECT_EQ(tooltip::skill_name(0), "");
    EXPECT_EQ(tooltip::skill_name(5), "") << "past the table";
    EXPECT_EQ(tooltip::skill_name(660), "");
    support::TableDigest d;
    // Both numbers lie past the five records of the table, so their names can't come from it.
    for (std::uint16_t s : {29, 37}) d.row(s, tooltip::skill_name(s));
    EXPECT_TRUE(d.check("53b1718772c53248"));
}

TEST(Currencies, NamesAndAmounts) {
    // Each currency: its name, then 1, 2 and 0 of it.
    support::TableDigest d;
    for (auto k : {Currency::Zen, Currency::Soul, Currency::Bless}) {
        const Currency c{k};
        // The number of the currency goes into the row too, so renumbering the enumerators fails
        // here just as a changed text does.
        d.row(int(k), c.name(), c.amount(1), c.amount(2), c.amount(0));
    }
    EXPECT_TRUE(d.check("23e5047835c340ac"));
    EXPECT_EQ(Currency{Currency::Soul}.amount(1234567), "1,234,567 Jewels of Soul");
    // 0x0102 has the low byte 2, which is Bless; the 1 above it is dropped.
    EXPECT_EQ(Currency::of_byte(0x0102), Currency{Currency::Bless}) << "only the low byte counts";
    EXPECT_EQ(Currency::of_byte(7), Currency{Currency::Zen}) << "a byte that names no currency";
}

TEST(Translations, TheTooltipsEnglishTexts) {
    // The keys the item tooltips and prices look up, sorted.
    constexpr std::string_view KEYS[] = {
        "tooltip.adds_10_points_to_the",        "tooltip.adds_1_to_3_stat",
        "tooltip.cannot_be_traded_dropped_or",  "tooltip.clears_your_pk_status_whatever",
        "tooltip.given_for_bringing_friends_to", "tooltip.jewels_of_bless",
        "tooltip.jewels_of_bless_count.one",    "tooltip.jewels_of_bless_count.other",
        "tooltip.jewels_of_soul",               "tooltip.jewels_of_soul_count.one",
        "tooltip.jewels_of_soul_count.other",   "tooltip.one_scroll_at_a_time",
        "tooltip.or_of_a_jewel_of",             "tooltip.picks_up_your_zen_and",
        "tooltip.puts_strength_agility_vitality_energy", "tooltip.to_their_start_the_points",
        "tooltip.works_on_top_of_your",
    };
    support::TableDigest d;
    // The key is digested along with its text, so two texts that swap keys are noticed.
    for (std::string_view k : KEYS) d.row(k, i18n::tr(k));
    EXPECT_TRUE(d.check("7c69c4e27b9ccf60"));
}

TEST(Gold, GroupsDigitsByThrees) {
    // 999 and 1000 stand on either side of the first comma, 100000 shows that zeros inside a group
    // are kept, and the last value is the largest 64-bit unsigned number.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"},           {7, "7"},
        {999, "999"},       {1000, "1,000"},
        {1234, "1,234"},    {1234567, "1,234,567"},
        {100000, "100,000"}, {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(tooltip::gold(v), want) << v;
}

}  // namespace
