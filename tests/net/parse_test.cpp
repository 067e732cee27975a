// Decoding of server frames: length boundaries of each case (a short frame yields nothing,
// an explicit length test keeps what came before it), ids read big- and little-endian with
// the top bit cleared, item records with and without extension bytes.
#include "net/parse.hpp"

#include <gtest/gtest.h>

#include "support/server/event_kinds.hpp"
#include "support/server/people.hpp"
#include "support/server/sample_frames.hpp"

#include <string>
#include <vector>

namespace {

using net::Event;
using Bytes = std::vector<std::uint8_t>;

// A frame of `kind` with `len` bytes: header, code bytes, then zeros (the length field is
// not read by the decoder, so it holds the low byte of the length).
Bytes frame(std::uint8_t kind, const std::vector<std::uint8_t>& codes, std::size_t len) {
    Bytes f(len, 0);
    // Headers C1 and C3 have one length byte, so the codes start at 2; with any other header they
    // start at 3. frame(0xC2, {0x12}, 52) therefore puts 0x12 at index 3.
    std::size_t at = (kind == 0xC1 || kind == 0xC3) ? 2 : 3;
    f[0] = kind;
    f[1] = std::uint8_t(len);
    // The writes are unchecked, so `len` must cover the header and all codes. The shortest frame
    // in the tables is 2 bytes with no codes.
    for (auto c : codes) f[at++] = c;
    return f;
}

void put(Bytes& f, std::size_t at, std::initializer_list<std::uint8_t> b) {
    // at() throws when the bytes would run past the end, so a wrong offset fails the test instead
    // of growing the frame.
    for (auto v : b) f.at(at++) = v;
}

using testserver::idx;
using testserver::kinds;

// `want` holds positions in the event variant, in the order in which the decoder must give the
// events; an empty list means the frame yields nothing.
struct LengthCase {
    const char* what;
    std::uint8_t kind;
    std::vector<std::uint8_t> codes;
    std::size_t len;
    std::vector<std::size_t> want;
};

class Lengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Lengths, YieldExactlyTheseEvents) {
    const auto& c = GetParam();
    // Compares just the kinds and their order. The frames are zero past their codes, so values are
    // left to the Parse tests below.
    EXPECT_EQ(kinds(net::parse(frame(c.kind, c.codes, c.len))), c.want) << c.what;
}

// Short names for the variant positions, taken from the types so that reordering the variant does
// not upset the table.
const std::size_t RESPAWN = idx<Event::Respawn>(), LIFE = idx<Event::LifeMana>(), EXP = idx<Event::Exp>(),
                  MONEY = idx<Event::Money>(), LIFE_MAX = idx<Event::LifeManaMax>(), SHIELD = idx<Event::Shield>(),
                  ABILITY = idx<Event::Ability>(), LEVEL = idx<Event::LevelUp>(), HIT = idx<Event::Hit>(),
                  CHAT = idx<Event::Chat>(), ITEM_CHANGED = idx<Event::ItemChanged>(),
                  STAT = idx<Event::StatRaised>(), SKILL_USED = idx<Event::SkillUsed>(),
                  MOVED = idx<Event::Moved>(), ITEM_ADDED = idx<Event::ItemAdded>(),
                  ITEM_MOVED = idx<Event::ItemMoved>(), LOOK = idx<Event::LookChanged>(),
                  AREA = idx<Event::AreaSkill>(), WALK = idx<Event::Walk>();

// Most boundaries come as neighbouring lengths, one byte short and just enough. F3 04 shows a
// frame read in stages: 16 bytes are enough for the respawn and life, 35 still give the same two,
// and 36 add exp and money. With C3 22 FE the length even picks the meaning: 8 bytes are money, 9
// are an item. When adding a case, keep both sides of its boundary.
INSTANTIATE_TEST_SUITE_P(
    Frames, Lengths,
    ::testing::Values(
        LengthCase{"F3 04 of 15 bytes: not even the respawn", 0xC1, {0xF3, 0x04}, 15, {}},
        LengthCase{"F3 04 of 16 bytes", 0xC1, {0xF3, 0x04}, 16, {RESPAWN, LIFE}},
        LengthCase{"F3 04 of 20 bytes", 0xC1, {0xF3, 0x04}, 20, {RESPAWN, LIFE}},
        LengthCase{"F3 04 of 35 bytes stops before exp", 0xC1, {0xF3, 0x04}, 35, {RESPAWN, LIFE}},
        LengthCase{"F3 04 of 36 bytes", 0xC1, {0xF3, 0x04}, 36, {RESPAWN, LIFE, EXP, MONEY}},
        LengthCase{"F3 05 of 12 bytes", 0xC1, {0xF3, 0x05}, 12, {}},
        LengthCase{"F3 05 of 16 bytes", 0xC1, {0xF3, 0x05}, 16, {LEVEL, LIFE_MAX}},
        LengthCase{"F3 06 of 7 bytes", 0xC1, {0xF3, 0x06}, 7, {}},
        LengthCase{"F3 06 of 8 bytes", 0xC1, {0xF3, 0x06}, 8, {STAT}},
        LengthCase{"F3 14 of 4 bytes", 0xC1, {0xF3, 0x14}, 4, {}},
        LengthCase{"F3 14 of 5 bytes", 0xC1, {0xF3, 0x14}, 5, {ITEM_CHANGED}},
        LengthCase{"F3 unknown sub", 0xC1, {0xF3, 0x77}, 30, {}},
        LengthCase{"26 FF of 15 bytes", 0xC1, {0x26, 0xFF}, 15, {}},
        LengthCase{"26 FF of 20 bytes", 0xC1, {0x26, 0xFF}, 20, {LIFE}},
        LengthCase{"26 FF of 23 bytes", 0xC1, {0x26, 0xFF}, 23, {LIFE}},
        LengthCase{"26 FF of 24 bytes", 0xC1, {0x26, 0xFF}, 24, {LIFE, ABILITY, SHIELD}},
        LengthCase{"26 FE of 19 bytes", 0xC1, {0x26, 0xFE}, 19, {LIFE_MAX}},
        LengthCase{"26 FE of 20 bytes", 0xC1, {0x26, 0xFE}, 20, {LIFE_MAX, SHIELD}},
        LengthCase{"26 with another kind", 0xC1, {0x26, 0x10}, 24, {}},
        LengthCase{"11 of 15 bytes", 0xC1, {0x11}, 15, {}},
        LengthCase{"11 of 16 bytes", 0xC1, {0x11}, 16, {HIT}},
        LengthCase{"chat of 12 bytes", 0xC1, {0x00}, 12, {}},
        LengthCase{"chat of 13 bytes", 0xC1, {0x02}, 13, {CHAT}},
        LengthCase{"32 of 4 bytes", 0xC1, {0x32}, 4, {}},
        LengthCase{"25 of 9 bytes", 0xC1, {0x25}, 9, {}},
        LengthCase{"25 of 10 bytes", 0xC1, {0x25}, 10, {LOOK}},
        LengthCase{"D4 of 8 bytes", 0xC1, {0xD4}, 8, {}},
        LengthCase{"D4 of 9 bytes", 0xC1, {0xD4}, 9, {WALK}},
        LengthCase{"C3 19 of 8 bytes", 0xC3, {0x19}, 8, {}},
        LengthCase{"C3 19 of 9 bytes", 0xC3, {0x19}, 9, {SKILL_USED}},
        LengthCase{"C3 1C 0F of 8 bytes", 0xC3, {0x1C, 0x0F}, 8, {}},
        LengthCase{"C3 1C 0F of 9 bytes", 0xC3, {0x1C, 0x0F}, 9, {MOVED}},
        LengthCase{"C3 1C with another sub", 0xC3, {0x1C, 0x0E}, 9, {}},
        LengthCase{"C3 1E of 9 bytes", 0xC3, {0x1E}, 9, {}},
        LengthCase{"C3 1E of 10 bytes", 0xC3, {0x1E}, 10, {AREA}},
        LengthCase{"C3 22 of exactly 4 bytes", 0xC3, {0x22}, 4, {}},
        LengthCase{"C3 22 of 5 bytes", 0xC3, {0x22}, 5, {ITEM_ADDED}},
        LengthCase{"C3 22 FE of 8 bytes is money", 0xC3, {0x22, 0xFE}, 8, {MONEY}},
        LengthCase{"C3 22 FE of 9 bytes is an item", 0xC3, {0x22, 0xFE}, 9, {ITEM_ADDED}},
        LengthCase{"C3 24 FF of 4 bytes", 0xC3, {0x24, 0xFF}, 4, {ITEM_MOVED}},
        LengthCase{"C3 24 of 4 bytes", 0xC3, {0x24, 0x01}, 4, {}},
        LengthCase{"head code offset only", 0xC1, {}, 2, {}},
        LengthCase{"C2 without head code", 0xC2, {}, 3, {}},
        LengthCase{"unknown header byte", 0xC5, {0x26, 0xFF}, 24, {}},
        LengthCase{"C4 F3 10 of exactly 5 bytes", 0xC4, {0xF3, 0x10}, 5, {}},
        LengthCase{"C2 12 of 52 bytes", 0xC2, {0x12}, 52, {}},
        LengthCase{"C2 45 of 50 bytes", 0xC2, {0x45, 0x01}, 50, {}},
        LengthCase{"C2 45 with byte 4 of 0", 0xC2, {0x45, 0x00}, 60, {}},
        LengthCase{"C2 1F of 23 bytes", 0xC2, {0x1F, 0x01}, 23, {}},
        LengthCase{"C2 31 with byte 4 not 0", 0xC2, {0x31, 0x01, 0x00}, 6, {}}));

TEST(Parse, F3_04ReadsLittleEndianValues) {
    auto f = frame(0xC1, {0xF3, 0x04}, 36);
    // x, y and map are single bytes at 4, 5 and 6, in that order.
    put(f, 4, {130, 121, 3});
    // Life is at 8 and mana at 12, four bytes each with the low byte first: 10 27 00 00 is 0x2710
    // = 10000, and 64 00 00 00 is 100.
    put(f, 8, {0x10, 0x27, 0, 0, 0x64, 0, 0, 0});
    // Eight bytes of exp fill 24 to 31 and four of money 32 to 35, which is why the frame needs
    // all 36 bytes.
    put(f, 24, {1, 2, 3, 4, 5, 6, 7, 8, 0x78, 0x56, 0x34, 0x12});
    auto es = net::parse(f);
    ASSERT_EQ(es.size(), 4u);
    auto r = std::get<Event::Respawn>(es[0]);
    EXPECT_EQ(r.map, 3);
    EXPECT_EQ(r.x, 130);
    EXPECT_EQ(r.y, 121);
    EXPECT_EQ(std::get<Event::LifeMana>(es[1]).life, 10000u);
    EXPECT_EQ(std::get<Event::LifeMana>(es[1]).mana, 100u);
    EXPECT_EQ(std::get<Event::Exp>(es[2]).exp, 0x0807060504030201ull);
    EXPECT_EQ(std::get<Event::Money>(es[3]).zen, 0x12345678u);
}

TEST(Parse, MoneyOfC3_22IsBigEndian) {
    auto f = frame(0xC3, {0x22, 0xFE}, 8);
    // The same amount as in the F3 04 test, but with the high byte first. The length of 8 matters,
    // since one more byte would make this an item.
    put(f, 4, {0x12, 0x34, 0x56, 0x78});
    auto es = net::parse(f);
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(std::get<Event::Money>(es[0]).zen, 0x12345678u);
}

TEST(Parse, AbilityAndShieldOf26FF) {
    auto f = frame(0xC1, {0x26, 0xFF}, 24);
    // The shield is at 16 and the two ability values at 20 and 22, two bytes each: 2C 01 is 0x012C
    // = 300 and 90 01 is 0x0190 = 400. The ability event still comes before the shield, although
    // its bytes lie behind it.
    put(f, 16, {9, 0, 0, 0, 0x2C, 0x01, 0x90, 0x01});
    auto es = net::parse(f);
    ASSERT_EQ(es.size(), 3u);
    auto a = std::get<Event::Ability>(es[1]);
    EXPECT_EQ(a.a, 300);
    EXPECT_EQ(a.b, 400);
    auto s = std::get<Event::Shield>(es[2]);
    // This frame tells the current shield alone, so the maximum stays empty rather than 0.
    EXPECT_EQ(s.max, std::nullopt);
    EXPECT_EQ(s.current, 9u);
}

TEST(Parse, ShieldOf26FEHasNoCurrentValue) {
    auto f = frame(0xC1, {0x26, 0xFE}, 20);
    put(f, 16, {50, 0, 0, 0});
    auto es = net::parse(f);
    ASSERT_EQ(es.size(), 2u);
    auto s = std::get<Event::Shield>(es[1]);
    EXPECT_EQ(s.max, 50u);
    // The counterpart of 26 FF: bytes 16 on are the maximum here, and the all-ones value stands
    // for a current value the frame does not tell. Code that uses the event has to check for it
    // before treating it as an amount.
    EXPECT_EQ(s.current, 0xFFFFFFFFu);
}

// One shape for several event types. Fields that an event has no use for keep an empty or zero
// value, and the test below does not compare them.
struct IdCase {
    const char* what;
    Bytes frame;
    std::optional<std::uint16_t> target;  // the optional id the event names
    std::uint16_t other;                  // its second id
    std::vector<std::uint16_t> ids = {};  // the list of ids it names
};

class Ids : public ::testing::TestWithParam<IdCase> {};

TEST_P(Ids, ReadWithTopBitCleared) {
    const auto& c = GetParam();
    auto es = net::parse(c.frame);
    ASSERT_EQ(es.size(), 1u) << c.what;
    // Read before the visit so that the last branch can name the kind it did not expect.
    const auto index = es[0].index();
    std::visit(
        [&](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            // The branches must be `if constexpr`: the visitor is compiled for every type in the
            // variant, and most of them lack the members named here. Only the branch that fits the
            // type is compiled.
            if constexpr (std::is_same_v<T, Event::Death>) {
                EXPECT_EQ(e.victim, c.target) << c.what;
                EXPECT_EQ(e.killer, c.other) << c.what;
            } else if constexpr (std::is_same_v<T, Event::Action>) {
                EXPECT_EQ(e.target, c.target) << c.what;
                EXPECT_EQ(e.actor, c.other) << c.what;
            } else if constexpr (std::is_same_v<T, Event::Hit>) {
                EXPECT_EQ(e.target, c.target) << c.what;
            } else if constexpr (std::is_same_v<T, Event::Moved>) {
                EXPECT_EQ(e.who, c.target) << c.what;
            } else if constexpr (std::is_same_v<T, Event::OnGround>) {
                // A ground item's id is never optional, so it is compared with `other` and not
                // with `target`.
                EXPECT_EQ(e.id, c.other) << c.what;
            } else if constexpr (std::is_same_v<T, Event::LeftView> || std::is_same_v<T, Event::GroundGone>) {
                EXPECT_EQ(e.ids, c.ids) << c.what;
            } else {
                // Has to fail when run, not when compiled, because this branch is compiled for all
                // the remaining event types.
                ADD_FAILURE() << c.what << ": unexpected event " << index;
            }
        },
        static_cast<const net::EventVariant&>(es[0]));
}

// Clearing the top bit turns 82 00 into 0x0200, the hero's id. In 17, 15 and 11 that id becomes an
// empty optional, whereas 18 keeps 0x0200 and has an empty target for 0 or a missing one. Frame 11
// and 2F read the low byte first: 34 92 is 0x9234, then 0x1234. For 14 the count says 5, but the
// five bytes left hold two whole ids, so the result is 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Frames, Ids,
    ::testing::Values(
        IdCase{"17: victim 82 00 is the hero", {0xC1, 9, 0x17, 0x82, 0x00, 0, 0, 0x81, 0x23}, std::nullopt, 0x0123},
        IdCase{"17: big-endian victim", {0xC1, 9, 0x17, 0x01, 0x02, 0, 0, 0x00, 0x05}, 0x0102, 5},
        IdCase{"18 of 8 bytes: no target", {0xC1, 8, 0x18, 0x80, 0x07, 0, 0x79, 0x01}, std::nullopt, 7},
        IdCase{"18 of 9 bytes with target 0", {0xC1, 9, 0x18, 0x00, 0x07, 0, 0x78, 0x80, 0x00}, std::nullopt, 7},
        IdCase{"18 keeps the hero as target", {0xC1, 9, 0x18, 0x00, 0x07, 0, 0x78, 0x82, 0x00}, 0x0200, 7},
        IdCase{"11: little-endian target",
               {0xC1, 16, 0x11, 0x02, 0x34, 0x92, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, 0x1234, 0},
        IdCase{"11: hero target 00 82", {0xC1, 16, 0x11, 0x02, 0x00, 0x82, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0},
               std::nullopt, 0},
        IdCase{"15: big-endian mover", {0xC1, 7, 0x15, 0x80, 0x31, 10, 20}, 0x0031, 0},
        IdCase{"2F: little-endian ground id", {0xC1, 12, 0x2F, 0, 0x34, 0x92, 5, 6, 100, 0, 0, 0}, 0, 0x1234},
        IdCase{"14: big-endian ids; those beyond the frame are left out",
               {0xC1, 9, 0x14, 5, 0x80, 1, 0x00, 2, 0x03}, std::nullopt, 0, {1, 2}},
        IdCase{"21: big-endian ids; those beyond the frame are left out",
               {0xC2, 0, 0, 0x21, 3, 0x80, 1, 0, 2, 9}, std::nullopt, 0, {1, 2}}));

TEST(Parse, ActionNeedsAnAttackOrSkillByte) {
    // Byte 6 decides: 0x78 and 0x79 give an action in the cases above, 0x7A gives none, although
    // the frame is long enough and has a target.
    EXPECT_TRUE(net::parse(Bytes{0xC1, 9, 0x18, 0, 7, 0, 0x7A, 0, 1}).empty());
}

TEST(Parse, HitAddsItsTwoHalvesWrapping) {
    // The halves are at 8 and 12, low byte first: 0xFFFFFFFF + 2 wraps in 32 bits to 1. Of byte 3,
    // 0x3F, the kind keeps the low four bits, 0x0F, and byte 6 is passed on as the detail.
    Bytes f{0xC1, 16, 0x11, 0x3F, 0x01, 0x00, 0x09, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0};
    auto h = std::get<Event::Hit>(net::parse(f).at(0));
    EXPECT_EQ(h.amount, 1u);
    EXPECT_EQ(h.kind, 0x0F);
    EXPECT_EQ(h.detail, 0x09);
}

TEST(Parse, WalkOfTheHeroYieldsNothing) {
    // 82 00 is the hero's id once the top bit is cleared. The same frame with 80 09 below gives a
    // walk for id 9, its last four bytes handed on undecoded.
    EXPECT_TRUE(net::parse(Bytes{0xC1, 9, 0xD4, 0x82, 0x00, 1, 2, 3, 4}).empty());
    auto w = std::get<Event::Walk>(net::parse(Bytes{0xC1, 9, 0xD4, 0x80, 0x09, 1, 2, 3, 4}).at(0));
    EXPECT_EQ(w.id, 9);
    EXPECT_EQ(w.bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST(Parse, ChatTextsStopAtZeroAndReplaceBadBytes) {
    // The name field is bytes 3 to 12 and the text starts at 13. The zero after "Ayla" hides the x
    // bytes that fill the field, and the zero after 0xFF hides the 'z'.
    Bytes f{0xC1, 0, 0x00, 'A', 'y', 'l', 'a', 0, 'x', 'x', 'x', 'x', 'x', 'h', 'i', 0xFF, 0, 'z'};
    auto c = std::get<Event::Chat>(net::parse(f).at(0));
    EXPECT_EQ(c.name, "Ayla");
    // The lone 0xFF is not valid UTF-8 and becomes the replacement character U+FFFD, three bytes
    // long.
    EXPECT_EQ(c.text, "hi\xEF\xBF\xBD");
}

TEST(Parse, LookChangedModesAndNoItem) {
    struct Case {
        Bytes tail;  // bytes 10 on
        std::uint8_t level, mode;
        bool options;
    };
    // The first tail byte is the level, the second holds option bits, and missing ones count as 0.
    // Any second byte but 0 sets `options`. The mode follows the highest bit set among the lowest
    // three: 1 gives 1, 3 gives 2 and 6 gives 3, while 8 has none of them and gives mode 0 with
    // options still true.
    for (const auto& c : std::vector<Case>{{{}, 0, 0, false},
                                           {{7}, 7, 0, false},
                                           {{7, 0}, 7, 0, false},
                                           {{7, 1}, 7, 1, true},
                                           {{7, 3}, 7, 2, true},
                                           {{7, 6}, 7, 3, true},
                                           {{7, 8}, 7, 0, true}}) {
        // The id is at 4, low byte first: 05 80 is 0x8005, and 5 without the top bit. The slot is
        // byte 6, and the index at 8 reads 34 12 as 0x1234.
        Bytes f{0xC1, 0, 0x25, 0, 0x05, 0x80, 2, 0xFF, 0x34, 0x12};
        f.insert(f.end(), c.tail.begin(), c.tail.end());
        auto l = std::get<Event::LookChanged>(net::parse(f).at(0));
        EXPECT_EQ(l.id, 5);
        EXPECT_EQ(l.slot, 2);
        EXPECT_EQ(l.index, 0x1234);
        EXPECT_EQ(l.level, c.level);
        EXPECT_EQ(l.mode, c.mode);
        EXPECT_EQ(l.options, c.options);
        EXPECT_TRUE(l.no_item);
    }
}

TEST(Parse, SkillListLeavesOutEntriesThatDoNotFit) {
    // Entries start at 6 and take four bytes: slot, skill with the low byte first, and one more.
    // The count promises three, but the third has just two bytes left, so two remain. Here the
    // whole entries survive a short frame, unlike the creature and item lists below.
    Bytes f{0xC1, 0, 0xF3, 0x11, 3, 0, 1, 0x10, 0x00, 0, 2, 0x20, 0x01, 0, 3, 0x30};
    auto s = std::get<Event::Skills>(net::parse(f).at(0));
    ASSERT_EQ(s.list.size(), 2u);
    EXPECT_EQ(s.list[1], (std::pair<std::uint8_t, std::uint16_t>{2, 0x0120}));
    // A count of 0xFF means a removal and 0xFE an addition, not a number of entries. The removal
    // needs 9 bytes; these 8 yield nothing.
    EXPECT_TRUE(net::parse(Bytes{0xC1, 0, 0xF3, 0x11, 0xFF, 0, 1, 2}).empty());
    EXPECT_EQ(std::get<Event::SkillRemoved>(net::parse(Bytes{0xC1, 0, 0xF3, 0x11, 0xFF, 0, 4, 0, 0}).at(0)).slot, 4);
    auto a = std::get<Event::SkillAdded>(net::parse(Bytes{0xC1, 0, 0xF3, 0x11, 0xFE, 0, 4, 0x34, 0x12}).at(0));
    EXPECT_EQ(a.skill, 0x1234);
}

// [SECTION] Creatures and players in view

Bytes creatures(std::uint8_t count, std::size_t records) {
    // The count and the number of records are separate arguments so that a test can make them
    // disagree.
    Bytes f{0xC2, 0, 0, 0x13, count};
    for (std::size_t i = 0; i < records; ++i) {
        // Ten bytes per record: id with the high byte first and its top bit set, kind, four
        // position bytes, the direction in the high half of 0x50, and one more. The ids run from
        // 10 up, so the order of the events can be checked.
        Bytes r{0x80, std::uint8_t(10 + i), 0x02, 0xDA, 100, 101, 102, 103, 0x50, 0};
        f.insert(f.end(), r.begin(), r.end());
    }
    return f;
}

TEST(Parse, CreaturesInView) {
    auto es = net::parse(creatures(2, 2));
    ASSERT_EQ(es.size(), 2u);
    auto v = std::get<Event::InView>(es[1]);
    EXPECT_EQ(v.id, 11);
    // The kind is not the plain number here: 02 DA would be 730 and comes out as 150. The named
    // creature's kind below, 01 02, is read as it stands.
    EXPECT_EQ(v.kind, 150);
    EXPECT_EQ(v.name, std::nullopt);
    EXPECT_EQ(v.x, 100);
    EXPECT_EQ(v.y, 101);
    EXPECT_EQ(v.more, (std::array<std::uint8_t, 2>{102, 103}));
    EXPECT_EQ(v.dir, 5);
}

TEST(Parse, CreatureCountBeyondTheFrameVoidsEveryRecord) {
    // Three promised, two there: the two complete records are not given either.
    EXPECT_TRUE(net::parse(creatures(3, 2)).empty());
    auto cut = creatures(2, 2);
    // A single byte missing from the second record voids the first one as well.
    cut.pop_back();
    EXPECT_TRUE(net::parse(cut).empty());
    // With a count of 0 the bytes that follow are not read as a record.
    EXPECT_TRUE(net::parse(creatures(0, 1)).empty());
}

TEST(Parse, NamedCreatureGivesNameThenView) {
    Bytes f(24, 0);
    // The record starts at 5 and its name at 14, ten bytes long, so 24 is the shortest frame that
    // holds it. One record gives two events, and the name comes first.
    put(f, 0, {0xC2, 0, 24, 0x1F, 1, 0x80, 0x33, 0x01, 0x02, 7, 8, 9, 10, 0x30, 'G', 'u', 'a', 'r', 'd'});
    auto es = net::parse(f);
    ASSERT_EQ(es.size(), 2u);
    auto n = std::get<Event::ObjectName>(es[0]);
    EXPECT_EQ(n.name, "Guard");
    EXPECT_EQ(n.id, 0x33);
    auto v = std::get<Event::InView>(es[1]);
    EXPECT_EQ(v.kind, 0x0102);
    EXPECT_EQ(v.dir, 3);
}

TEST(Parse, PlayerInViewReadsClassAndAppearance) {
    // Filled with 0xFF because that reads as an empty slot: just the first worn slot is written
    // below, and worn[1] must come out empty.
    Bytes f(53, 0xFF);
    // The id at 4 is read low byte first, 34 12 as 0x1234, unlike the creature records. 0x70 at 10
    // holds direction 7 in its high half, and the four bytes at 12 are the value, 5.
    put(f, 0, {0xC2, 0, 53, 0x12, 0x34, 0x12, 140, 141, 142, 143, 0x70, 0, 0x05, 0, 0, 0});
    put(f, 16, {'K', 'n', 'i', 'g', 'h', 't', 0, 0, 0, 0});
    put(f, 26, {17, 0});                // class byte 17: raw class 4, bits 01 -> class 5, stage 3
    put(f, 28, {0x12, 0x34, 0x18});     // first slot: group 1, index 0x234, level code
    auto es = net::parse(f);
    ASSERT_EQ(es.size(), 1u);
    auto v = std::get<Event::InView>(es[0]);
    EXPECT_EQ(v.id, 0x1234);
    EXPECT_EQ(v.name, "Knight");
    EXPECT_EQ(v.class_, 5u);
    EXPECT_EQ(v.stage, 3);
    EXPECT_EQ(v.value, 5u);
    EXPECT_EQ(v.dir, 7);
    EXPECT_EQ(v.look_as, std::nullopt);
    ASSERT_TRUE(v.worn[0]);
    EXPECT_EQ(v.worn[0]->group, 1);
    EXPECT_EQ(v.worn[0]->index, 0x234);
    // The level byte 0x18 is 3 shifted up by three bits.
    EXPECT_EQ(v.worn[0]->level, 3);
    EXPECT_FALSE(v.worn[1]);

    // Low byte first, 00 82 is 0x8200, and 0x0200 without the top bit. The hero's own record
    // yields no event at all.
    put(f, 4, {0x00, 0x82});  // the hero himself
    EXPECT_TRUE(net::parse(f).empty());
}

// The test world's people come into view as the classes their records give: the class byte the
// test server writes is the code the character list writes (Mira is a Magic Gladiator, not a
// Dark Knight by the reader's fallback).
TEST(Parse, TheTestWorldsPeopleComeIntoViewAsTheirClasses) {
    for (const testserver::Person& p : {testserver::ROSK, testserver::VEYLA, testserver::MIRA, testserver::TOVIN}) {
        Bytes f(53, 0xFF);
        put(f, 0, {0xC2, 0, 53, 0x12, 0x34, 0x12, 140, 141, 142, 143, 0x70, 0, 0, 0, 0, 0});
        // Writes the whole ten-byte name field, zeros after a shorter name, since the 0xFF already
        // there would otherwise be read as part of it.
        for (std::size_t i = 0; i < 10; ++i) f[16 + i] = i < p.name.size() ? std::uint8_t(p.name[i]) : 0;
        f[26] = p.view_class();
        const auto v = std::get<Event::InView>(net::parse(f).at(0));
        // Whole-number division drops the two low bits of the code, and classes count from 1: a
        // code of 16 gives 16 / 4 + 1 = 5.
        EXPECT_EQ(v.class_, p.class_code / 4u + 1) << p.name << ", a " << p.class_name;
    }
}

TEST(Parse, TransformedPlayerHasLookAs) {
    Bytes f(51, 0xFF);
    // Id and look are read high byte first: 80 07 is 7 and 01 9A is 0x019A. The name fills 11 to
    // 20, 0x20 at 23 gives direction 2, and the class byte 4 at 24 gives 4 / 4 + 1 = 2. This frame
    // sets no value, so it stays 0.
    put(f, 0, {0xC2, 0, 51, 0x45, 1, 0x80, 0x07, 50, 60, 0x01, 0x9A, 'M', 'o', 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0x20, 4});
    auto v = std::get<Event::InView>(net::parse(f).at(0));
    EXPECT_EQ(v.id, 7);
    EXPECT_EQ(v.look_as, 0x019A);
    EXPECT_EQ(v.name, "Mo");
    EXPECT_EQ(v.class_, 2u);
    EXPECT_EQ(v.value, 0u);
    EXPECT_EQ(v.dir, 2);
}

// [SECTION] Item records

struct ItemLenCase {
    const char* what;
    Bytes b;
    // Whether the record fits, then its length as far as the bytes at hand tell it. On a failure
    // the length may be a lower bound, as for a missing extension length byte, which reports 5.
    net::ItemLen want;
};

class ItemLens : public ::testing::TestWithParam<ItemLenCase> {};

TEST_P(ItemLens, Measure) {
    EXPECT_EQ(net::item_len(GetParam().b), GetParam().want) << GetParam().what;
}

// A record is 5 bytes, and the fifth holds the flags. 0x39 has bits 0, 3, 4 and 5 set: 5 + 4 = 9.
// Bit 7 adds a length byte, placed after the option bytes, and as many bytes as it says; 0xF2
// counts as 2, so its high half is ignored, giving 5 + 1 + 2 = 8. For 0x81 with length 3 it is 5 +
// 1 + 1 + 3 = 10, one more than the 9 bytes given.
INSTANTIATE_TEST_SUITE_P(
    Records, ItemLens,
    ::testing::Values(ItemLenCase{"under 5 bytes", {1, 2, 3, 4}, {false, 5}},
                      ItemLenCase{"plain record", {1, 2, 3, 4, 0x00}, {true, 5}},
                      ItemLenCase{"bits 0, 3, 4, 5 add a byte each", {1, 2, 3, 4, 0x39, 0, 0, 0, 0}, {true, 9}},
                      ItemLenCase{"bits 1, 2, 6 add nothing", {1, 2, 3, 4, 0x46}, {true, 5}},
                      ItemLenCase{"one byte short", {1, 2, 3, 4, 0x01}, {false, 6}},
                      ItemLenCase{"extension length byte missing", {1, 2, 3, 4, 0x80}, {false, 5}},
                      ItemLenCase{"extension of 2", {1, 2, 3, 4, 0x80, 0xF2, 7, 8}, {true, 8}},
                      ItemLenCase{"extension cut short", {1, 2, 3, 4, 0x81, 9, 0x03, 7, 8}, {false, 10}},
                      ItemLenCase{"longer input keeps the record length", {1, 2, 3, 4, 0x80, 0, 9, 9}, {true, 6}}));

TEST(Parse, GroundItemsWithAndWithoutExtension) {
    // Each record is a two-byte id, high byte first, two position bytes and an item of its own
    // length. The items take 5 and 5 + 1 + 1 + 2 = 9 bytes, so the second is found only by
    // measuring the first.
    Bytes f{0xC2, 0, 0, 0x20, 2,
            0x80, 0x05, 10, 11, 1, 2, 3, 4, 0x00,                 // plain record
            0x00, 0x06, 12, 13, 1, 2, 3, 4, 0x81, 9, 0x02, 7, 8};  // one option byte and two extension bytes
    auto es = net::parse(f);
    ASSERT_EQ(es.size(), 2u);
    auto a = std::get<Event::OnGround>(es[0]);
    EXPECT_EQ(a.id, 5);
    // The item is handed on as its raw bytes, flags included.
    EXPECT_EQ(a.item, (Bytes{1, 2, 3, 4, 0x00}));
    EXPECT_EQ(a.money, std::nullopt);
    auto b = std::get<Event::OnGround>(es[1]);
    EXPECT_EQ(b.x, 12);
    EXPECT_EQ(b.item, (Bytes{1, 2, 3, 4, 0x81, 9, 0x02, 7, 8}));

    f.pop_back();  // the last record no longer fits: nothing at all
    EXPECT_TRUE(net::parse(f).empty());
}

TEST(Parse, InventoryAndWindowItems) {
    // The count is at 5, followed by a slot byte and an item record for each entry. The second
    // item has an extension of one byte: 5 + 1 + 1 = 7 bytes, with 0xAA as the last.
    Bytes inv{0xC4, 0, 0, 0xF3, 0x10, 2, 12, 1, 2, 3, 4, 0x00, 13, 5, 6, 7, 8, 0x80, 0x01, 0xAA};
    auto i = std::get<Event::Inventory>(net::parse(inv).at(0));
    ASSERT_EQ(i.items.size(), 2u);
    EXPECT_EQ(i.items[0].first, 12);
    EXPECT_EQ(i.items[1].second, (Bytes{5, 6, 7, 8, 0x80, 0x01, 0xAA}));
    inv[5] = 3;  // a record promised that is not there
    EXPECT_TRUE(net::parse(inv).empty());

    // Byte 4 must be 0 for a window list; the count follows at 5, then slot 4 and a plain record
    // of 5 bytes.
    Bytes win{0xC2, 0, 0, 0x31, 0, 1, 4, 1, 2, 3, 4, 0x00};
    auto w = std::get<Event::WindowItems>(net::parse(win).at(0));
    ASSERT_EQ(w.items.size(), 1u);
    EXPECT_EQ(w.items[0].first, 4);
    // Takes away the flags byte, without which the item cannot be measured.
    win.pop_back();
    EXPECT_TRUE(net::parse(win).empty());
}

TEST(Parse, ZoneMoveNamesItsMapBigEndian) {
    // Byte 4 is the flag, the map takes 5 and 6, and x and y follow. `who` stays empty, while the
    // moves of frame 15 carry an id there.
    auto m = std::get<Event::Moved>(net::parse(Bytes{0xC3, 9, 0x1C, 0x0F, 1, 0x01, 0x02, 30, 40}).at(0));
    EXPECT_EQ(m.who, std::nullopt);
    EXPECT_EQ(m.map, 0x0102);
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 40);
    EXPECT_TRUE(m.map_flag);
    auto same = std::get<Event::Moved>(net::parse(Bytes{0xC3, 9, 0x1C, 0x0F, 0, 0x01, 0x02, 30, 40}).at(0));
    EXPECT_FALSE(same.map_flag) << "byte 4 other than 1: a move on the same map";
}

TEST(Parse, ItemMovedAndAdded) {
    // 0xFF in byte 3 means that no item comes with the move. The 0x33 after it is not passed on:
    // both numbers are 0.
    auto gone = std::get<Event::ItemMoved>(net::parse(Bytes{0xC3, 5, 0x24, 0xFF, 0x33}).at(0));
    EXPECT_EQ(gone.a, 0);
    EXPECT_EQ(gone.b, 0);
    EXPECT_EQ(gone.item, std::nullopt);
    // Everything after the two numbers is the item, taken as it is: two bytes pass although a full
    // record has at least 5. The added item below is treated the same way after its slot.
    auto moved = std::get<Event::ItemMoved>(net::parse(Bytes{0xC3, 7, 0x24, 1, 2, 8, 9}).at(0));
    EXPECT_EQ(moved.a, 1);
    EXPECT_EQ(moved.b, 2);
    EXPECT_EQ(moved.item, (Bytes{8, 9}));
    auto added = std::get<Event::ItemAdded>(net::parse(Bytes{0xC3, 6, 0x22, 12, 5, 6}).at(0));
    EXPECT_EQ(added.slot, 12);
    EXPECT_EQ(added.item, (Bytes{5, 6}));
}

TEST(Parse, CstrStopsAtTheFirstZero) {
    // Without a zero the whole input is the text, so a name that fills its field needs no end
    // mark.
    EXPECT_EQ(net::cstr(Bytes{'a', 'b'}), "ab");
    EXPECT_EQ(net::cstr(Bytes{'a', 0, 'b'}), "a");
    EXPECT_EQ(net::cstr(Bytes{}), "");
}

}  // namespace

namespace {

// The samples behind the event decoder's fuzz seeds: each yields its events, and together they
// reach every kind of event the decoder makes.
TEST(Parse, EverySampleFrameYieldsItsEvents) {
    // Sized from the variant itself, so a kind added later fails the last check until it has a
    // sample or is listed in `elsewhere`.
    std::vector<bool> seen(std::variant_size_v<net::EventVariant>, false);
    for (const auto& s : testserver::sample_frames()) {
        EXPECT_EQ(kinds(net::parse(s.frame)), s.kinds) << s.what;
        for (auto k : s.kinds) seen[k] = true;
    }
    // Made by the session, not by the decoder.
    const std::size_t elsewhere[] = {idx<Event::Status>(),      idx<Event::ServerBack>(), idx<Event::Refused>(),
                                     idx<Event::GatesClosed>(), idx<Event::CharList>(),   idx<Event::CreateFailed>(),
                                     idx<Event::EnteredWorld>(), idx<Event::Stats>(),     idx<Event::Raw>()};
    for (auto k : elsewhere) seen[k] = true;
    // Expects rather than asserts, so that one run names every kind without a sample.
    for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_TRUE(seen[k]) << "no sample frame yields event kind " << k;
}

}  // namespace
