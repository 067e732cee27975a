// The party's written tables, each against the digest of the rows as written, and the fake
// party's frames.
#include <gtest/gtest.h>

#include "party/party.hpp"
#include "vocab/pings/marks.hpp"
#include "support/digest/digest.hpp"

namespace {

TEST(PartyTables, AsWritten) {
    // One digest for each table, fed row by row and compared with its row count and a stored
    // value. A table changed on purpose needs its new digest here, and a new count if rows were
    // added or removed.
    support::TableDigest mins, maxs, colours, pieces, cards, bars, guides;
    for (std::size_t i = 0; i < party::MIN_STEPS.size(); ++i) mins.row(i, party::MIN_STEPS[i]);
    for (std::size_t i = 0; i < party::MAX_STEPS.size(); ++i) maxs.row(i, party::MAX_STEPS[i]);
    for (const pings::Rgb& c : pings::PARTY_COLOURS) colours.row(c.r, c.g, c.b);
    for (const party::Piece& p : party::FRAME_PIECES) pieces.row(p.picture, int(p.x), int(p.y), int(p.w), int(p.h));
    // Cards and bars share this, so both feed their fields in the same order; another order would
    // change both digests.
    auto part = [](support::TableDigest& d, const party::CardPart& p) {
        d.row(int(p.x), int(p.y), int(p.w), int(p.h), p.colour[0], p.colour[1], p.colour[2], p.colour[3], p.picture);
    };
    for (const party::CardPart& p : party::CARD_PARTS) part(cards, p);
    for (const party::CardPart& p : party::BAR_PARTS) part(bars, p);
    for (const party::Guide& g : party::GUIDES) guides.row(g.label, g.page);
    EXPECT_EQ(mins.rows(), 8u);
    EXPECT_TRUE(mins.check("0b15f9d629d36f81"));
    EXPECT_EQ(maxs.rows(), 9u);
    EXPECT_TRUE(maxs.check("aeec8c7393123f83"));
    EXPECT_EQ(colours.rows(), 5u);
    EXPECT_TRUE(colours.check("c6cef1ea5ac4fa55"));
    EXPECT_EQ(pieces.rows(), 11u);
    EXPECT_TRUE(pieces.check("e8dde6aac6b25460"));
    EXPECT_EQ(cards.rows(), 9u);
    EXPECT_TRUE(cards.check("87b51e07a4e90bb1"));
    EXPECT_EQ(bars.rows(), 5u);
    EXPECT_TRUE(bars.check("c6bd9bacb52d1e68"));
    EXPECT_EQ(guides.rows(), 8u);
    EXPECT_TRUE(guides.check("3390efec25368043"));
}

TEST(FakeParty, FramesOfTheHeroAndHisPartners) {
    // Three members at tick 1. In the life frame 0x0A is the hero in slot 0 with a full 10,
    // followed by the partners in slots 1 and 2.
    const party::Fake three = party::fake_party("Ayla", 3, 1);
    EXPECT_EQ(three.life, (std::vector<std::uint8_t>{0xC1, 7, 0x44, 3, 0x0A, 0x16, 0x23}))
        << "after two seconds: slot 1 share 6, slot 2 share 3";
    // Five header bytes and 24 for each member, 77 in all, which must also be the length byte.
    ASSERT_EQ(three.list.size(), 5u + 24 * 3);
    EXPECT_EQ(three.list[1], three.list.size());
    EXPECT_EQ(std::string(three.list.begin() + 5, three.list.begin() + 9), "Ayla");
    EXPECT_EQ(std::string(three.list.begin() + 29, three.list.begin() + 37), "Partner1");
    // Within a record the name takes the first 10 bytes, the slot is at 10 and the life at 16,
    // here 10 x 6.
    EXPECT_EQ(three.list[5 + 24 + 10], 1) << "Partner1's slot";
    EXPECT_EQ(three.list[5 + 24 + 16], 60) << "life 10 x share at tick 1";
    struct Row {
        std::uint64_t asked;
        std::size_t members;
    };
    // The number asked for is held between 2 and 5, even for the largest 64-bit value.
    for (const Row r : {Row{0, 2}, Row{1, 2}, Row{5, 5}, Row{9, 5}, Row{~0ull, 5}})
        EXPECT_EQ(party::fake_party("Ayla", r.asked, 0).list[4], r.members) << r.asked;
    // Each partner's share steps down one a tick and comes round after eleven.
    for (std::uint8_t t = 0; t < 30; ++t) {
        const auto now = party::fake_party("A", 5, t).life, next = party::fake_party("A", 5, std::uint8_t(t + 1)).life;
        // Bytes 5 to 8 are the partners, after four header bytes and the hero. The low half is the
        // share: 6 gives (6 + 10) % 11 = 5, and 0 comes round to 10.
        for (std::size_t i = 5; i < 9; ++i) EXPECT_EQ(((now[i] & 15) + 10) % 11, next[i] & 15) << int(t);
    }
    // The name has 17 letters, but the records keep their size: 5 + 2 x 24.
    EXPECT_EQ(party::fake_party("Averyverylongname", 2, 0).list.size(), 5u + 48) << "a long name is cut to its field";
}

}  // namespace
