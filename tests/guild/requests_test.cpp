// The guild's request packets, the turn toward a target, the maker's checks and switch, the
// member limit and the guild's written tables.
#include <gtest/gtest.h>

#include "guild/guild.hpp"
#include "support/digest/digest.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends exactly width bytes to head: the name's bytes, then zeros, or only the name's first
// width bytes when it is longer. "Dovek" at width 10 gives five letters and five zeros, so a
// five-byte head grows to 15 bytes, the 0x0F in that row's length byte.
Bytes with_name(Bytes head, std::string_view name, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) head.push_back(i < name.size() ? std::uint8_t(name[i]) : 0);
    return head;
}

// Each row sets a built packet beside the bytes it must hold. The second byte is the length of the
// whole packet, so it has to change along with any field. Byte order differs by packet:
// info_request sends 0x01020304 lowest byte first, while the keys of the other rows go out highest
// byte first, 0x1234 as 0x12, 0x34.
TEST(GuildRequests, BytesAsTheServerReadsThem) {
    struct Row {
        Bytes got, want;
    } rows[] = {
        {guild::info_request(0x01020304), {0xC1, 8, 0x66, 0, 4, 3, 2, 1}},
        {guild::invite(0x1234), {0xC1, 5, 0x50, 0x12, 0x34}},
        {guild::relation_request(2, 1, 0x1234), {0xC1, 7, 0xE5, 2, 1, 0x12, 0x34}},
        {guild::relation(), {0xC1, 7, 0xE5, 1, 2, 2, 0}},
        {guild::join_answer(true, 0x0456), {0xC1, 6, 0x51, 1, 4, 0x56}},
        {guild::join_answer(false, 0x0456), {0xC1, 6, 0x51, 0, 4, 0x56}},
        {guild::relation_answer(1, 2, true, 0x0304), {0xC1, 8, 0xE6, 1, 2, 1, 3, 4}},
        {guild::war_answer(false), {0xC1, 4, 0x61, 0}},
        {guild::master_answer(true), {0xC1, 4, 0x54, 1}},
        {guild::assign(1, 0x20, "Dovek"), with_name({0xC1, 0x0F, 0xE1, 1, 0x20}, "Dovek", 10)},
        {guild::assign(1, 0x20, "Overlongname"), with_name({0xC1, 0x0F, 0xE1, 1, 0x20}, "Overlongna", 10)},
        {guild::ally_kick("ABC"), with_name({0xC1, 0x0C, 0xEB, 1}, "ABC", 8)},
        {guild::code_packet("Mirta", "1234"), with_name({0xC1, 0x11, 0x53}, "Mirta", 10)},
    };
    // with_name can only end a packet, so the code after the name is added here. Index 12 is the
    // last row; a row put in before it would move the code onto the wrong packet.
    rows[12].want.insert(rows[12].want.end(), {'1', '2', '3', '4'});
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want);
    // A code is cut at 20 characters: 3 bytes of head, 10 of name and 20 of code make 33, or 0x21.
    // An empty code adds no bytes and leaves 13.
    const Bytes long_code = guild::code_packet("Mirta", std::string(25, 'x'));
    EXPECT_EQ(long_code.size(), 33u);
    EXPECT_EQ(long_code[1], 0x21);
    EXPECT_EQ(guild::code_packet("Mirta", "").size(), 13u);
    guild::Cells cells{};
    // The mark is packed two cells to a byte, the earlier cell in the high half. After 4 bytes of
    // head and 8 of name, cells 0 and 1 share byte 12 as 0x4F, and cells 62 and 63 share byte 43
    // as 0x03.
    cells[0] = 4, cells[1] = 15, cells[63] = 3;
    const Bytes made = guild::create("Ravens", cells);
    ASSERT_EQ(made.size(), 0x2Cu);
    EXPECT_EQ(Bytes(made.begin(), made.begin() + 4), (Bytes{0xC1, 0x2C, 0x55, 0}));
    EXPECT_EQ(made[12], 0x4F);
    EXPECT_EQ(made[43], 0x03);
}

TEST(GuildRequests, TheTurnTowardATarget) {
    struct Row {
        int dx, dy;
        std::uint8_t dir;
    } rows[] = {{-1, -1, 0}, {0, -3, 1}, {2, -1, 2}, {2, 0, 3}, {2, 1, 4}, {0, 1, 5}, {-1, 1, 6}, {-1, 0, 7}, {0, 0, 0}};
    // The offsets run once around the target circle, and the longer ones, such as (0, -3), show
    // that distance does not change the direction. Standing on the target itself gives 0.
    for (const Row& r : rows) EXPECT_EQ(guild::direction_to(r.dx, r.dy), r.dir) << r.dx << "," << r.dy;
}

// The refusal is a text number, and nullopt means the guild may be made. "Rav" is one letter short
// of the four that pass, and "Ravé" is refused for its last letter, not for its length.
TEST(GuildMaker, NamesAndMarksItTakes) {
    guild::Cells one{};
    one[10] = 5;
    struct Row {
        std::string_view name;
        bool painted;
        std::optional<std::uint32_t> refused;
    } rows[] = {
        {"Rav3", true, std::nullopt}, {"Rav", true, 390}, {"Ra", true, 390}, {"Rav ens", true, 391}, {"Ravé", true, 391}, {"Ravens", false, 426},
    };
    // A value-initialised Cells is all zeros, which counts as a mark nobody painted.
    for (const Row& r : rows) EXPECT_EQ(guild::refuse_guild(r.name, r.painted ? one : guild::Cells{}), r.refused) << r.name;
}

TEST(GuildMaker, TheDeveloperSwitchsMark) {
    const guild::Demo bare = guild::demo_of("Ravens");
    EXPECT_EQ(bare.name, "Ravens");
    const std::uint8_t stripes[] = {11, 11, 14, 3, 3, 14, 11, 11};
    // Each of the eight colours fills a whole row of eight cells, so cell i takes colour i / 8.
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(bare.mark[i], stripes[i / 8]);
    // Entries that are skipped use up no row: 1 fills row 0, 18 becomes 18 & 15 = 2 in row 1, and
    // the last 2 lands in row 2. Blanks and a plus sign are accepted around a number.
    const guild::Demo odd = guild::demo_of("Owls: 1, x,+18 ,300,2");
    EXPECT_EQ(odd.name, "Owls");
    EXPECT_EQ(odd.mark[0], 1);
    EXPECT_EQ(odd.mark[8], 2) << "18 keeps its low four bits; x and 300 are skipped";
    EXPECT_EQ(odd.mark[16], 2);
    EXPECT_EQ(odd.mark[24], 0) << "fewer rows than eight";
}

TEST(GuildWindow, MemberLimitAndScroll) {
    // The first result fits 250 / 10 + 120 / 10 = 25 + 12. With 2 in the middle the last argument
    // adds nothing, so 400 gives 40; with 5 the sum would be 130 and stops at 80.
    EXPECT_EQ(guild::member_limit(250, 5, 120), 37u);
    EXPECT_EQ(guild::member_limit(400, 2, 900), 40u);
    EXPECT_EQ(guild::member_limit(400, 5, 900), 80u);
    EXPECT_EQ(guild::scroll_max(18), 0u);
    // Eighteen rows fit without scrolling, so 25 members leave 25 - 18 = 7 steps.
    EXPECT_EQ(guild::scroll_max(25), 7u);
}

// The tables are compared by digest, so a deliberate edit to one of them needs its digest here
// renewed too.
TEST(GuildTables, AsWritten) {
    support::TableDigest palette, plates, results, ends;
    for (std::size_t i = 0; i < guild::PALETTE.size(); ++i)
        palette.row(i, guild::PALETTE[i].r, guild::PALETTE[i].g, guild::PALETTE[i].b);
    // The set's name goes into the row with its four text and four back components, which ties
    // each group of colours to the set it belongs to.
    auto plate = [&](std::string_view name, const guild::PlateSet& s) {
        plates.row(name, s.text[0], s.text[1], s.text[2], s.text[3], s.back[0], s.back[1], s.back[2], s.back[3]);
    };
    plate("own", guild::OWN_PLATE);
    plate("hostile", guild::HOSTILE_PLATE);
    plate("other", guild::OTHER_PLATE);
    for (const guild::ResultText& r : guild::RESULT_TEXTS) results.row(r.result, r.text);
    for (const guild::EndPose& p : guild::END_POSES) ends.row(p.result, p.action, p.code);
    EXPECT_EQ(palette.rows(), 16u);
    EXPECT_TRUE(palette.check("fd533db171a4d558"));
    EXPECT_TRUE(plates.check("f9e8ebd015a8b880"));
    EXPECT_EQ(results.rows(), 8u);
    EXPECT_TRUE(results.check("887851e3a604ec35"));
    EXPECT_EQ(ends.rows(), 4u);
    EXPECT_TRUE(ends.check("e898f6be057e5ea0"));
    EXPECT_EQ(guild::OTHER_END_POSE.action, 201);
    EXPECT_EQ(guild::relation_text(1, 1, 1), 1381u);
    EXPECT_EQ(guild::relation_text(2, 1, 1), 1383u);
    EXPECT_EQ(guild::relation_text(7, 7, 1), 1381u) << "types other than 2 count as 1";
    // From 21 to 26 the third argument moves the text number one for one, 1250 to 1255.
    EXPECT_EQ(guild::relation_text(1, 1, 21), 1250u);
    EXPECT_EQ(guild::relation_text(1, 1, 26), 1255u);
}

}  // namespace
