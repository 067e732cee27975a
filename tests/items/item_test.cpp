// Decoding of item records: lengths, flag bits, the placeholder and the unknown-kind warning.
#include "items/item.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/tables/tables.hpp"
#include "tests/items/logged.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

using support::LogCapture;

// Feeds hand-written byte records to items::decode and checks which lengths it takes, which bits
// land in which field and what it logs. A record has five fixed bytes, the last of them flags, and
// then one byte for each optional part whose flag is set, so the flags decide both the length
// needed and what each later byte means. The logging tests hold a LogCapture from before the first
// decode. The last test sends whole items through the writer and back.
TEST(Decode, RecordLengthsFollowTheFlags) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool decodes;
    };
    // The length needed is 5 plus one for each flag bit set within 0x39. Flags 0x38 have three of
    // them and need 8 bytes, so 7 fail; 0x39 needs all 9.
    const Case cases[] = {
        {"4 bytes", {0x00, 0x00, 0, 20}, false},
        {"5 bytes, no flags", {0x00, 0x00, 0, 20, 0x00}, true},
        {"option flag, byte missing", {0x00, 0x00, 0, 20, 0x01}, false},
        {"option flag, 6 bytes", {0x00, 0x00, 0, 20, 0x01, 0x23}, true},
        {"excellent+ancient, 7 bytes", {0x00, 0x00, 0, 20, 0x18, 0x3F, 0x25}, true},
        {"excellent+ancient+harmony, 7 bytes", {0x00, 0x00, 0, 20, 0x38, 0x3F, 0x25}, false},
        {"all four, 9 bytes", {0x00, 0x00, 0, 20, 0x39, 1, 2, 3, 4}, true},
        {"all four, 8 bytes", {0x00, 0x00, 0, 20, 0x39, 1, 2, 3}, false},
        {"guardian adds no byte", {0x00, 0x00, 0, 20, 0x40}, true},
        {"bit 7 adds no byte here", {0x00, 0x00, 0, 20, 0x80}, true},
        {"trailing bytes ignored", {0x00, 0x00, 0, 20, 0x00, 9, 9, 9, 9, 9}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(items::decode(c.bytes).has_value(), c.decodes) << c.what;
}

TEST(Decode, FieldsAndNibbles) {
    // 14/3 at level 255, 7 pieces; every optional byte present.
    const Bytes b{0xE0, 0x03, 0xFF, 7, 0x7F, 0x52, 0x21, 0xA6, 0x3C};
    auto it = items::decode(b);
    ASSERT_TRUE(it);
    EXPECT_EQ(it->group, 14);
    EXPECT_EQ(it->number, 3);
    EXPECT_EQ(it->level, 255);
    EXPECT_EQ(it->durability, 7);
    // Byte 0x52 splits into the amount in the low nibble and the type in the high one.
    EXPECT_EQ(it->option, 2);
    EXPECT_EQ(it->option_type, 5);
    EXPECT_TRUE(it->luck);
    EXPECT_TRUE(it->skill);
    EXPECT_EQ(it->excellent, 0x21);
    EXPECT_EQ(it->ancient, 6);
    EXPECT_EQ(it->ancient_bonus, 0xA);
    // The harmony byte 0x3C is split the other way round from the option and ancient bytes: the
    // option is the high nibble, the level the low one.
    EXPECT_EQ(it->harmony_option, 3);
    EXPECT_EQ(it->harmony_level, 0xC);
    EXPECT_TRUE(it->guardian);
}

TEST(Decode, AbsentBytesLeaveTheirFieldsZeroAndKeepTheOrder) {
    // Flags 0x18: byte 5 is the excellent byte, byte 6 the ancient byte.
    auto it = items::decode(Bytes{0x00, 0x00, 0, 20, 0x18, 0x3F, 0x25});
    ASSERT_TRUE(it);
    EXPECT_EQ(it->option, 0);
    EXPECT_EQ(it->excellent, 0x3F);
    // 0x25 gives 5 from the low nibble and 2 from the high one.
    EXPECT_EQ(it->ancient, 5);
    EXPECT_EQ(it->ancient_bonus, 2);
    EXPECT_EQ(it->harmony_option, 0);
    EXPECT_FALSE(it->luck);
    EXPECT_FALSE(it->guardian);
}

TEST(Decode, HighNumberBitsComeFromTheFirstByte) {
    auto it = items::decode(Bytes{0xDF, 0x91, 0, 0, 0});
    ASSERT_TRUE(it);
    EXPECT_EQ(it->group, 13);
    // The low nibble of 0xDF goes above the second byte: 0xF and 0x91 make 0xF91.
    EXPECT_EQ(it->number, 0xF91);
}

TEST(Decode, PlaceholderIsNotLookedUpNorLogged) {
    LogCapture log;
    auto it = items::decode(Bytes{0xFF, 0xFF, 0, 0, 0});
    ASSERT_TRUE(it);
    EXPECT_EQ(it->group, 15);
    EXPECT_EQ(it->number, 4095);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Decode, UnknownKindWarnsOncePerKind) {
    LogCapture log;
    // 0/29 and 0/30 have no row.
    const Bytes a{0x00, 29, 0, 0, 0};
    const Bytes b{0x00, 30, 0, 0, 0};
    EXPECT_TRUE(items::decode(a));
    EXPECT_TRUE(items::decode(a));
    EXPECT_TRUE(items::decode(b));
    // Three decodes give two lines: the second one of 0/29 still succeeds but adds nothing, and
    // 0/30 gets a line of its own.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count(logged::items::NO_DEFINITION, 0, 29), 1);
    EXPECT_EQ(log.count(logged::items::NO_DEFINITION, 0, 30), 1);
}

TEST(Decode, KnownKindIsSilent) {
    LogCapture log;
    EXPECT_TRUE(items::decode(Bytes{0xE0, 0x03, 0, 1, 0}));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace

namespace {

// The writer behind the item fuzz seeds and the decoder agree on every field.
TEST(Decode, WrittenRecordsReadBack) {
    items::Item plain;
    plain.group = 0, plain.number = 5, plain.durability = 20;
    items::Item full = plain;
    // 0x324 does not fit in one byte, so the number's high bits are written too, and the two
    // halves of each shared byte differ so that swapped nibbles would show.
    full.group = 12, full.number = 0x324, full.level = 13, full.durability = 255, full.option = 3, full.option_type = 2;
    full.luck = full.skill = full.guardian = true;
    full.excellent = 0x2A, full.ancient = 6, full.ancient_bonus = 3, full.harmony_option = 7, full.harmony_level = 9;
    for (const auto& it : {plain, full}) {
        const auto record = test_tables::item_record(it);
        EXPECT_EQ(items::decode(record), it);
    }
    // No optional part is set, so only the fixed bytes are written; the full item adds all four.
    EXPECT_EQ(test_tables::item_record(plain).size(), 5u);
    EXPECT_EQ(test_tables::item_record(full).size(), 9u);
}

}  // namespace
