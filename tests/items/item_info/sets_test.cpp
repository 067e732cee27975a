// Ancient sets, harmony rows and additional options read from files our writers scramble.
#include "items/item_info/sets.hpp"

#include <gtest/gtest.h>

#include "support/items/item.hpp"
#include "support/tables/tables.hpp"

namespace {

using item_info::SetOption;
using item_info::WornSet;

// Builds set-type, set-option, harmony and additional-option files in memory with the test_tables
// writers, parses them through item_info and checks both the parsed tables and the lookups over
// them. Several ancient-set tests share fixture(): its type rows tie item kinds to set numbers and
// its records hold the option lists, so set_of, worn_sets and set_options can be followed on the
// same sets. ancient() makes the piece to look up, with the tier that picks the set and a non-zero
// durability unless a test asks for 0. The harmony and additional-option tests write their own
// rows, some cut to a chosen length.
items::Item ancient(std::uint8_t group, std::uint16_t number, std::uint8_t tier, std::uint8_t durability = 30) {
    items::Item it = support::item(group, number, 0, durability);
    it.ancient = tier;
    return it;
}

// Set 3 "Warrior": five kinds; set 4 "Ring": two ring kinds; set 9: ring tier 2.
item_info::Sets fixture() {
    // Columns are group, number, tier 1 set and tier 2 set. 13/21 belongs to set 4 at tier 1 and
    // to set 9 at tier 2, while 0/5 carries a set number past the table and the 255 that means
    // none.
    const test_tables::SetType types[] = {
        {7, 1, 3, 0}, {8, 1, 3, 0}, {9, 1, 3, 0}, {10, 1, 3, 0}, {11, 1, 3, 0},
        {13, 21, 4, 9}, {13, 22, 4, 0}, {0, 5, 200, 255},
    };
    test_tables::SetRecord warrior{.number = 3, .name = "Warrior"};
    // partial[i] is what the piece number i + 2 adds: partial[0] comes with two pieces worn,
    // partial[3] with five.
    warrior.partial[0] = {{{1, 10}, {2, 20}}};
    warrior.partial[1] = {{{3, 30}, {255, 99}}};
    warrior.partial[2] = {{{4, 40}, {5, 0}}};
    warrior.partial[3] = {{{6, 60}, {255, 0}}};
    // This list would need six pieces and the set has five, so ids 7 and 8 must not turn up in the
    // options of the whole set.
    warrior.partial[4] = {{{7, 70}, {8, 80}}};
    // Byte 98 is both the sixth id and the first value: the sixth pair is (1, 0) here.
    warrior.full = {{{11, 1}, {12, 2}, {255, 3}, {255, 4}, {255, 5}, {255, 0}}};
    test_tables::SetRecord ring{.number = 4, .name = "Ring"};
    ring.partial[0] = {{{21, 5}, {255, 0}}};
    // The shared byte matters here too: the first value 7 is also read as the sixth id, and that
    // pair drops out only because its value is 0.
    ring.full = {{{31, 7}, {255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 0}}};
    // Set 9 gets no options; its one piece comes from the tier 2 column of 13/21.
    test_tables::SetRecord other{.number = 9, .name = "Other"};
    const test_tables::SetRecord sets[] = {warrior, ring, other};
    auto parsed = item_info::parse_sets(test_tables::set_types(types), test_tables::set_options(sets));
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded
    // here and the caller goes on with an empty Sets.
    EXPECT_TRUE(parsed);
    return parsed.value_or(item_info::Sets{});
}

TEST(Sets, ParsesNamesPiecesAndLists) {
    auto s = fixture();
    // 16 groups of 512 numbers, indexed as group * 512 + number. These size checks are ASSERTs
    // because the lines below index straight into the vectors.
    ASSERT_EQ(s.pairs.size(), 8192u);
    ASSERT_EQ(s.sets.size(), 64u);
    EXPECT_EQ(s.sets[3].name, "Warrior");
    // Piece counts come from the type rows, not from the option record: five rows name set 3.
    EXPECT_EQ(s.sets[3].pieces, 5);
    EXPECT_EQ(s.sets[4].pieces, 2);
    EXPECT_EQ(s.sets[9].pieces, 1);
    EXPECT_EQ(s.sets[0].pieces, 0) << "set number 0 is none";
    EXPECT_EQ(s.sets[3].partial[1], (std::vector<SetOption>{{3, 30}})) << "id 255 does not count";
    EXPECT_EQ(s.sets[3].partial[2], (std::vector<SetOption>{{4, 40}})) << "value 0 does not count";
    EXPECT_EQ(s.sets[3].full, (std::vector<SetOption>{{11, 1}, {12, 2}}));
}

TEST(Sets, NameBytes) {
    // Both 0x92 bytes together come back as one apostrophe. The letter after them must not be a
    // hex digit, or the escape would swallow it; the s ends it.
    test_tables::SetRecord a{.number = 1, .name = "Gaion\x92\x92s Rage"};
    test_tables::SetRecord b{.number = 2, .name = std::string(64, 'x')};
    const test_tables::SetRecord sets[] = {a, b};
    auto s = item_info::parse_sets(test_tables::set_types({}), test_tables::set_options(sets));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sets[1].name, "Gaion's Rage");
    EXPECT_EQ(s->sets[2].name, std::string(64, 'x')) << "a name without a 0 byte takes all 64";
}

TEST(Sets, FullListOfOnlyNoIdsIsEmpty) {
    test_tables::SetRecord a{.number = 1, .name = "A"};
    // The sixth id is the first value's byte, so 255 there too.
    a.full = {{{255, 255}, {255, 2}, {255, 3}, {255, 4}, {255, 5}, {255, 6}}};
    const test_tables::SetRecord sets[] = {a};
    auto s = item_info::parse_sets(test_tables::set_types({}), test_tables::set_options(sets));
    ASSERT_TRUE(s);
    // Values 2 to 5 are non-zero, so it is the id 255 alone that drops these pairs.
    EXPECT_TRUE(s->sets[1].full.empty());
}

TEST(Sets, FileSizes) {
    struct Case {
        const char* what;
        std::size_t types, options;
        bool loads;
    };
    // The limits are 8192 type records of 4 bytes, 32768, and 64 set records of 110 bytes, 7040.
    // Each short case trims one file by a single byte and leaves the other whole, so neither
    // length check can hide behind the other.
    const Case cases[] = {
        {"exact", 32768, 7040, true},
        {"oversized files use their first records", 40000, 9000, true},
        {"short set-type file", 32767, 7040, false},
        {"short set-option file", 32768, 7039, false},
        {"empty", 0, 0, false},
    };
    for (const auto& c : cases) {
        const test_tables::SetType types[] = {{7, 1, 3, 0}};
        const test_tables::SetRecord sets[] = {{.number = 3, .name = "Warrior"}};
        auto s = item_info::parse_sets(test_tables::set_types(types, c.types), test_tables::set_options(sets, c.options));
        ASSERT_EQ(s.has_value(), c.loads) << c.what;
        // A refused file leaves no value to look into, so the contents are checked only for the
        // cases that load.
        if (s) {
            EXPECT_EQ(s->sets[3].name, "Warrior") << c.what;
            // Item 7/1 is record 3585, and column 0 holds its tier 1 set.
            EXPECT_EQ(s->pairs[7 * 512 + 1][0], 3) << c.what;
        }
    }
}

TEST(Sets, SetOfRangeChecksEveryIndex) {
    auto s = fixture();
    EXPECT_EQ(item_info::set_of(s, ancient(7, 1, 1)), 3);
    EXPECT_EQ(item_info::set_of(s, ancient(7, 1, 5)), 3) << "low 2 bits are the tier";
    EXPECT_FALSE(item_info::set_of(s, ancient(7, 1, 2))) << "no tier-2 set";
    EXPECT_FALSE(item_info::set_of(s, ancient(7, 1, 3)));
    EXPECT_FALSE(item_info::set_of(s, ancient(0, 5, 1))) << "set 200 is past the 64 sets";
    EXPECT_FALSE(item_info::set_of(s, ancient(0, 5, 2))) << "255 is none";
    // 15 * 512 + 4095 is 11775, well past the last record 8191.
    EXPECT_FALSE(item_info::set_of(s, ancient(15, 4095, 1))) << "record past the table";
    // 6 * 512 + 513 is 3585, the same record as 7/1. The number is not held below 512; only the
    // final index is checked.
    EXPECT_EQ(item_info::set_of(s, ancient(6, 512 + 1, 1)), 3) << "a number above 511 reads the next group";
    EXPECT_FALSE(item_info::set_of(item_info::Sets{}, ancient(7, 1, 1)));
}

TEST(Sets, WornSetsCounting) {
    auto s = fixture();
    using Worn = std::vector<std::pair<std::uint8_t, items::Item>>;
    struct Case {
        const char* what;
        Worn worn;
        std::vector<WornSet> want;
    };
    // Each worn entry is a slot and an item, each wanted entry a set number and its count of
    // different kinds. The cases that count nothing use pieces that do count elsewhere: 8/1 counts
    // in slot 3 but not in slot 8, so the slot alone makes the difference.
    const Case cases[] = {
        {"two identical rings count once", {{10, ancient(13, 21, 1)}, {11, ancient(13, 21, 1)}}, {{4, 1}}},
        {"same ring with another ancient byte counts for its own set",
         {{10, ancient(13, 21, 1)}, {11, ancient(13, 21, 2)}}, {{4, 1}, {9, 1}}},
        {"two ring kinds of one set", {{10, ancient(13, 21, 1)}, {11, ancient(13, 22, 1)}}, {{4, 2}}},
        {"durability 0 counts nothing", {{2, ancient(7, 1, 1, 0)}}, {}},
        {"wings and pet slots never count", {{7, ancient(7, 1, 1)}, {8, ancient(8, 1, 1)}}, {}},
        {"order of first meeting",
         {{2, ancient(7, 1, 1)}, {10, ancient(13, 21, 1)}, {3, ancient(8, 1, 1)}}, {{3, 2}, {4, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(item_info::worn_sets(s, c.worn), c.want) << c.what;
}

TEST(Sets, OptionsByPiecesWorn) {
    auto s = fixture();
    struct Case {
        std::uint8_t worn;
        std::vector<SetOption> want;
    };
    // Lists add up from partial[0] onwards, and the full list joins only when all the set's pieces
    // are worn: three of five gives ids 1, 2 and 3, five gives those plus 4 and 6 and then 11 and
    // 12.
    const Case cases[] = {
        {1, {}},
        {2, {{1, 10}, {2, 20}}},
        {3, {{1, 10}, {2, 20}, {3, 30}}},
        {5, {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {6, 60}, {11, 1}, {12, 2}}},
    };
    for (const auto& c : cases) {
        const WornSet w[] = {{3, c.worn}};
        EXPECT_EQ(item_info::set_options(s, w), c.want) << int(c.worn) << " pieces";
    }
    // A two-piece set worn whole: its first partial list, then the full list.
    const WornSet rings[] = {{4, 2}};
    EXPECT_EQ(item_info::set_options(s, rings), (std::vector<SetOption>{{21, 5}, {31, 7}}));
    // Worn sets are passed in by the caller, so a set number past the 64 sets has to yield no
    // options instead of being used as an index.
    const WornSet bad[] = {{200, 5}};
    EXPECT_TRUE(item_info::set_options(s, bad).empty());
}

TEST(Harmony, RowsAndAmounts) {
    test_tables::HarmonyRow r0{.row = 0, .name = "Min Attack"};
    // Value i is the amount at harmony level i, so level 2 gives 4, and level 15 is held at 13 and
    // gives 26.
    for (int i = 0; i < 28; ++i) r0.values[i] = i * 2;
    r0.values[3] = -5;
    // Kind 0 marks the row as absent even though it has a name.
    test_tables::HarmonyRow absent{.row = 1, .kind = 0, .name = "Gone"};
    test_tables::HarmonyRow bad_utf8{.row = 29, .name = "Def\xFF"};
    const test_tables::HarmonyRow rows[] = {r0, absent, bad_utf8};
    auto h = item_info::parse_harmony(test_tables::harmony(rows));
    ASSERT_EQ(h.size(), 30u);
    ASSERT_TRUE(h[0]);
    EXPECT_EQ(h[0]->name, "Min Attack");
    EXPECT_EQ(item_info::harmony_amount(*h[0], 2), 4);
    EXPECT_EQ(item_info::harmony_amount(*h[0], 3), 0) << "negative counts as 0";
    EXPECT_EQ(item_info::harmony_amount(*h[0], 15), 26) << "levels above 13 use 13";
    EXPECT_FALSE(h[1]);
    EXPECT_FALSE(h[2]);
    ASSERT_TRUE(h[29]);
    // The byte 0xFF is never valid UTF-8, so it is replaced by U+FFFD, three bytes long.
    EXPECT_EQ(h[29]->name, "Def\xEF\xBF\xBD");
}

TEST(Harmony, ShortFileKeepsWhatItHas) {
    test_tables::HarmonyRow r0{.row = 0, .name = "A"};
    r0.values.fill(7);
    test_tables::HarmonyRow r1{.row = 1, .name = "B"};
    const test_tables::HarmonyRow rows[] = {r0, r1};
    // Cut inside row 0's values: the missing values read as -1.
    auto cut = item_info::parse_harmony(test_tables::harmony(rows, 68 + 4 * 10 + 2));
    ASSERT_TRUE(cut[0]);
    EXPECT_EQ(cut[0]->values[9], 7);
    // A row is 68 bytes and then 28 values of 4 bytes, 180 in all. The cut at 110 leaves ten whole
    // values and half of the eleventh, and the half is not used.
    EXPECT_EQ(cut[0]->values[10], -1);
    EXPECT_FALSE(cut[1]);
    // Cut inside row 1's name: that row is absent.
    auto in_name = item_info::parse_harmony(test_tables::harmony(rows, 180 + 20));
    EXPECT_TRUE(in_name[0]);
    EXPECT_FALSE(in_name[1]);
    // Even an empty file gives 30 absent rows, so a row number from 0 to 29 can always index the
    // result.
    EXPECT_TRUE(item_info::parse_harmony({}).size() == 30);
    // Oversized: only the first 5400 bytes count.
    auto big = item_info::parse_harmony(test_tables::harmony(rows, 9000));
    EXPECT_TRUE(big[1]);
}

TEST(Harmony, RowOfAnItem) {
    struct Case {
        std::uint8_t group, option;
        std::optional<std::uint8_t> row;
    };
    // The row is a base plus option - 1, with base 0 for groups 0 and 4, 10 for group 5 and 20 for
    // groups 6 and 11. Option 15 of group 5 runs on to 10 + 14 = 24, while option 11 of group 11
    // would be row 30, past the last one.
    const Case cases[] = {
        {0, 1, 0}, {4, 10, 9}, {5, 3, 12}, {6, 1, 20}, {11, 10, 29}, {11, 11, std::nullopt},
        {12, 1, std::nullopt}, {0, 0, std::nullopt}, {5, 15, 24},
    };
    for (const auto& c : cases) {
        items::Item it;
        it.group = c.group;
        it.harmony_option = c.option;
        EXPECT_EQ(item_info::harmony_row(it), c.row) << int(c.group) << " option " << int(c.option);
    }
}

TEST(Harmony, AppliesOnlyFromItsLevel) {
    // Row 12 is where group 5 with option 3 leads: 10 + 3 - 1.
    test_tables::HarmonyRow r{.row = 12, .name = "Staff"};
    const test_tables::HarmonyRow rows[] = {r};
    auto h = item_info::parse_harmony(test_tables::harmony(rows));
    items::Item staff;
    staff.group = 5;
    staff.harmony_option = 3;
    staff.harmony_level = 4;
    staff.level = 3;
    EXPECT_EQ(item_info::try_harmony_of(h, staff), nullptr);
    // The item's own level has to reach the harmony level; equal is enough.
    staff.level = 4;
    EXPECT_NE(item_info::try_harmony_of(h, staff), nullptr);
    EXPECT_EQ(item_info::try_harmony_of({}, staff), nullptr) << "no rows loaded";
}

TEST(AddOptions, RecordMustLieInsideTheFile) {
    // Each row is group, number and two pairs of type and value. 15/511 is the very last record,
    // and 0xBEEF would turn negative if values were read as signed 16-bit numbers.
    const test_tables::AddOption kinds[] = {{15, 511, 3, 500, 8, 0xBEEF}, {0, 0, 1, 7, 2, 9}};
    auto full = item_info::parse_add_options(test_tables::add_options(kinds, 131072));
    auto last = item_info::add_options_in(full, 15, 511);
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)[0], (item_info::AddOption{3, 500}));
    EXPECT_EQ((*last)[1], (item_info::AddOption{8, 0xBEEF}));
    EXPECT_EQ((*item_info::add_options_in(full, 0, 0))[1], (item_info::AddOption{2, 9}));

    // Records are 16 bytes, so one missing byte cuts only record 8191. Unlike the set files, a
    // short file still loads and serves the records it holds whole.
    auto short_file = item_info::parse_add_options(test_tables::add_options(kinds, 131071));
    EXPECT_FALSE(item_info::add_options_in(short_file, 15, 511));
    EXPECT_TRUE(item_info::add_options_in(short_file, 0, 0));
    EXPECT_FALSE(item_info::add_options_in(full, 255, 4095));
    EXPECT_FALSE(item_info::add_options_in({}, 0, 0));
}

TEST(AddOptions, TextOnlyForKnownTypes) {
    // The value is 5 in all three calls, so only the type decides whether there is a text.
    EXPECT_FALSE(item_info::add_option_text({0, 5}));
    EXPECT_FALSE(item_info::add_option_text({9, 5}));
    EXPECT_TRUE(item_info::add_option_text({1, 5}));
}

}  // namespace
