// The server's guild frames read into the guild state, with what the systems are to do.
#include <gtest/gtest.h>

#include "frames.hpp"
#include "tooltip/texts.hpp"

namespace {

using namespace guild_test;
using guild::Guild;
using guild::Out;

// Feeds hand-built frames through guild::read_frame and checks both results: the guild state,
// which lasts from one read to the next, and the Out, which is new for each read and holds what
// the caller is to send, print, ask or play. Tests set the context and the state before a read to
// choose the case. Some tests skip the frames and call the guild's helpers for repeated requests,
// pictures and marks directly.
struct Reader {
    Guild g;
    // Id 7 has a name and any other id becomes # and its decimal number, so an expected text shows
    // which id was looked up.
    guild::Ctx ctx{0, false, [](std::uint16_t id) { return id == 7 ? std::string("Rosk") : "#" + std::to_string(id); },
                   [this](const guild::Cells& c) {
                       // Keeps the unpacked cells for the tests and hands back a default picture,
                       // so no graphics are needed. The lambda holds this, so a copied Reader
                       // would still write into the first one's cells.
                       cells.push_back(c);
                       return guild::Picture{};
                   },
                   0};
    std::vector<guild::Cells> cells;
    Out read(const Bytes& f) {
        Out out;
        guild::read_frame(f, g, ctx, out);
        return out;
    }
};

TEST(GuildFrames, AnAssignmentListAsksOnceForAnUnknownGuild) {
    Reader r;
    r.ctx.window_open = true;
    // Id 512 is the hero's and lands in own. 0x8010 carries a flag in its top bit and is stored
    // under 0x10. All three rows name guild 7, yet one info request goes out.
    const Out out = r.read(assignments({{7, 128, 512}, {7, 0, 0x8010}, {7, 64, 0x11}}));
    EXPECT_EQ(r.g.own, (guild::Place{7, 128}));
    EXPECT_EQ(r.g.assigned.at(0x10), (guild::Place{7, 0})) << "the new flag is not part of the id";
    EXPECT_EQ(out.send, (std::vector<Bytes>{guild::info_request(7), guild::list_request()}));
    Reader closed;
    EXPECT_EQ(closed.read(assignments({{7, 0, 0x10}})).send, std::vector<Bytes>{guild::info_request(7)});
    Bytes cut = assignments({{8, 0, 0x10}, {9, 0, 0x11}});
    // The frame is 4 + 1 + 2 * 12 = 29 bytes. Without the last one the second record has 11 of its
    // 12 bytes, while the count still says 2.
    cut.resize(cut.size() - 1);
    Reader short_list;
    short_list.read(cut);
    EXPECT_EQ(short_list.g.assigned.size(), 1u) << "the record that does not fit is left out";
}

TEST(GuildFrames, InfoRequestsAreRepeatedFiveTimesAtMost) {
    Reader r;
    r.read(assignments({{7, 0, 0x10}}));
    std::vector<float> sent_at;
    // Steps of 0.5 are exact in a float, so the times can be compared for equality below.
    for (float t = 0; t <= 40; t += 0.5f) {
        std::vector<Bytes> again;
        // Must be read before ask_again, which changes the state that the answer depends on.
        const bool due = guild::asks_due(r.g, t);
        guild::ask_again(r.g, t, again);
        EXPECT_EQ(due, !again.empty()) << "the server system skips frames with nothing due, at " << t;
        if (!again.empty()) sent_at.push_back(t);
    }
    // Four repeats and the first request, sent when the assignment was read, make five. The loop
    // runs on to 40 to show that nothing follows.
    EXPECT_EQ(sent_at, (std::vector<float>{5, 10, 15, 20}));
    r.read(info(7, "Ravens", ""));
    std::vector<Bytes> none;
    // Puts a pending request back by hand, so that only the guild being known can hold the repeat
    // back.
    r.g.asked[7] = {0, 1};
    guild::ask_again(r.g, 30, none);
    EXPECT_TRUE(none.empty()) << "a known guild is not asked again";
}

TEST(GuildFrames, DroppedPicturesAreTheMarksNoLongerHeld) {
    const guild::Picture a{1, 1}, b{2, 1}, c{3, 1}, none{};
    // Builds a state from marks alone: guild number and picture pairs for the known guilds, then
    // the alliance list's pictures.
    const auto with = [](std::vector<std::pair<std::uint32_t, guild::Picture>> known, std::vector<guild::Picture> allies) {
        Guild g;
        for (const auto& [n, mark] : known) g.known[n].mark = mark;
        for (const guild::Picture& mark : allies) g.allies.push_back({std::uint8_t(1), mark, "Ally"});
        return g;
    };
    struct Row {
        const char* what;
        Guild before, after;
        std::vector<guild::Picture> gone;
    };
    // A picture is gone only when neither the known guilds nor the allies of the later state hold
    // it, and it is named once however many held it before.
    const Row rows[] = {
        {"the same guilds", with({{7, a}, {8, b}}, {c}), with({{7, a}, {8, b}}, {c}), {}},
        {"a guild forgotten", with({{7, a}, {8, b}}, {}), with({{7, a}}, {}), {b}},
        {"a mark moved to the alliance list", with({{7, a}}, {}), with({}, {a}), {}},
        {"a mark two guilds shared, listed once", with({{7, a}, {8, a}}, {a}), with({}, {}), {a}},
        {"the default picture is never dropped", with({{7, none}}, {none}), with({}, {}), {}},
        {"a replaced mark", with({{7, a}}, {}), with({{7, c}}, {}), {a}},
    };
    for (const Row& r : rows) EXPECT_EQ(guild::dropped_pictures(r.before, r.after), r.gone) << r.what;
}

TEST(GuildFrames, InfoNeedsItsWholeLengthAndUnpacksTheMark) {
    Reader r;
    Bytes f = info(7, "Ravens", "Crows");
    r.read(Bytes(f.begin(), f.end() - 1));
    EXPECT_TRUE(r.g.known.empty()) << "56 bytes are too few";
    // One byte more than the 57 needed is accepted; only a shorter frame is refused.
    f.push_back(0xAA);
    r.read(f);
    ASSERT_TRUE(r.g.known.contains(7));
    EXPECT_EQ(r.g.known[7].name, "Ravens");
    EXPECT_EQ(r.g.known[7].alliance, "Crows");
    // One entry after two reads: the short frame did not get as far as making a picture. The mark
    // byte 0x4F unpacks high half first, into 4 and 15.
    ASSERT_EQ(r.cells.size(), 1u);
    EXPECT_EQ(r.cells[0][0], 4);
    EXPECT_EQ(r.cells[0][1], 15);
}

TEST(GuildFrames, MarkPicturesByCell) {
    guild::Cells c{};
    // Cells 0 and 16 have the same low four bits but differ in the picture: only a whole byte of 0
    // is transparent.
    c[0] = 0, c[1] = 1, c[2] = 16, c[3] = 4;
    const auto im = guild::mark_image(c);
    // 8 * 8 cells at four bytes each make 256.
    ASSERT_EQ(im.rgba.size(), 256u);
    auto px = [&](std::size_t i) { return std::array<std::uint8_t, 4>{im.rgba[4 * i], im.rgba[4 * i + 1], im.rgba[4 * i + 2], im.rgba[4 * i + 3]}; };
    EXPECT_EQ(px(0)[3], 0) << "cell 0 is transparent";
    EXPECT_EQ(px(1), (std::array<std::uint8_t, 4>{0, 0, 0, 255})) << "cell 1 is opaque black";
    EXPECT_EQ(px(2), (std::array<std::uint8_t, 4>{0, 0, 0, 255})) << "16: low bits 0, byte not 0";
    EXPECT_EQ(px(3), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    std::array<std::uint8_t, 32> packed{};
    packed[0] = 0x4F, packed[1] = 0x11;
    const guild::Cells u = guild::unpack_mark(packed);
    EXPECT_EQ((std::array{u[0], u[1], u[2], u[3], u[4]}), (std::array<std::uint8_t, 5>{4, 15, 1, 1, 0}));
    EXPECT_EQ(guild::pack_mark(u), packed);
}

TEST(GuildFrames, TheMemberListIsSortedByRank) {
    Reader r;
    // A row picked before the read must not survive it, since the new order could put another
    // member under the same index.
    r.g.picked_member = 2;
    r.read(members({{"a", true, 1, 0}, {"b", false, 2, 32}, {"c", true, 3, 128}, {"d", false, 4, 64}, {"e", true, 5, 0}},
                   "Wolves", 1234));
    std::string order;
    for (const guild::Member& m : r.g.list.members) order += m.name;
    // Roles run 128, 64, 32, 0, which gives c, d, b; a and e are both 0 and keep the order they
    // were sent in.
    EXPECT_EQ(order, "cdbae");
    EXPECT_EQ(r.g.list.rival, "Wolves");
    EXPECT_EQ(r.g.list.score, 1234u);
    EXPECT_TRUE(r.g.list.ok);
    // The index stays the one from the frame, 3, although the member now stands first.
    EXPECT_EQ(r.g.list.members[0], (guild::Member{"c", true, 3, 128}));
    EXPECT_FALSE(r.g.picked_member);
}

TEST(GuildFrames, ResultsPrintTheirLines) {
    struct Row {
        Bytes frame;
        std::optional<std::uint32_t> text;
        bool blue;
        bool forgets;
    } rows[] = {
        {c1({0x51, 1}), 504, true, false},   {c1({0x51, 9}), std::nullopt, false, false},
        {c1({0x53, 4}), 515, false, true},   {c1({0x53, 5}), std::nullopt, false, false},
        {c1({0x53, 2}), 513, false, false},  {c1({0x56, 0}), 516, false, false},
        {c1({0x60, 1}), 520, true, false},   {c1({0x60, 9}), std::nullopt, false, false},
        {c1({0xE6, 2, 2, 1, 0, 5}), 1384, true, false}, {c1({0xE6, 1, 1, 23, 0, 5}), 1252, false, false},
        {c1({0xE6, 1, 1, 99, 0, 5}), 1328, false, false},
    };
    for (const Row& row : rows) {
        Reader r;
        // The hero needs a place first, or the rows that forget it could not be told from those
        // that keep it.
        r.g.own = guild::Place{1, 0};
        const Out out = r.read(row.frame);
        if (!row.text) {
            EXPECT_TRUE(out.chat.empty());
        } else {
            ASSERT_EQ(out.chat.size(), 1u) << *row.text;
            EXPECT_EQ(out.chat[0].text, tooltip::gt(*row.text));
            EXPECT_EQ(out.chat[0].colour, row.blue ? guild::BLUE : guild::RED) << *row.text;
        }
        EXPECT_EQ(!r.g.own, row.forgets);
        EXPECT_EQ(out.close_window, row.forgets);
    }
}

TEST(GuildFrames, LeavingQuestionsAndNotices) {
    Reader r;
    r.g.own = guild::Place{1, 0};
    r.g.assigned[5] = {1, 0};
    r.ctx.window_open = true;
    EXPECT_EQ(r.read(c1({0x5D, 0, 5})).send, std::vector<Bytes>{guild::list_request()});
    EXPECT_FALSE(r.g.assigned.contains(5));
    // 0x8200 without its top bit is 0x200, the hero's id 512. His own leaving closes the window,
    // so no new list is requested even though it was open.
    const Out mine = r.read(c1({0x5D, 0x82, 0x00}));
    EXPECT_TRUE(mine.close_window && mine.send.empty() && !r.g.own);

    // The id is sent high byte first: 0x0456 is 1110, hence the name #1110 in the question.
    const Out join = r.read(c1({0x50, 0x04, 0x56}));
    ASSERT_EQ(join.asks.size(), 1u);
    EXPECT_EQ(join.asks[0].asker, "guild.join");
    EXPECT_EQ(join.asks[0].code, 0x456u);
    EXPECT_EQ(join.asks[0].text, "#1110\n" + tooltip::gt(429));

    r.g.known[3] = guild::Known{"Wolves", "", {}};
    r.g.assigned[7] = {3, 128};
    // The code packs both leading bytes and the id, 1, 2 and 0x0007, into 0x01020007. The name in
    // the text is found by way of player 7's assignment to guild 3.
    const Out rel = r.read(c1({0xE5, 1, 2, 0, 7}));
    ASSERT_EQ(rel.asks.size(), 1u);
    EXPECT_EQ(rel.asks[0].code, 0x01020007u);
    EXPECT_EQ(rel.asks[0].text, tooltip::fmt(1280, std::string("Wolves")) + "\n" + tooltip::gt(1282) + "\n" + tooltip::gt(1283));

    Bytes notice{0xC1, 0, 0x0D, 2};
    notice.insert(notice.end(), 9, 0);
    for (char c : std::string_view("Meet at noon")) notice.push_back(std::uint8_t(c));
    // Set after the text is in: 4 + 9 + 12 = 25.
    notice[1] = std::uint8_t(notice.size());
    r.read(notice);
    // The same frame with 1 in this byte is not a guild notice, so the list still holds one line.
    notice[3] = 1;
    r.read(notice);
    EXPECT_EQ(r.g.notices, std::vector<std::string>{"Meet at noon"});
}

TEST(GuildFrames, RelationshipAcceptedRefreshesTheLists) {
    Reader r;
    r.ctx.window_open = true;
    // With the window open on this tab, the accepted request asks for the alliance as well as the
    // member list.
    r.g.tab = 2;
    const Out out = r.read(c1({0xE6, 2, 2, 1, 0, 5}));
    EXPECT_EQ(out.send, (std::vector<Bytes>{guild::list_request(), guild::alliance_request()}));
    EXPECT_TRUE(r.g.allies_asked);
}

TEST(GuildFrames, TheWarFromChallengeToEnd) {
    Reader r;
    r.g.own = guild::Place{1, 0};
    r.read(c1({0x64, 3, 4}));
    EXPECT_FALSE(r.g.war) << "scores before the start are ignored";
    const Out asked = r.read(Bytes{0xC1, 3, 0x61});
    ASSERT_EQ(asked.asks.size(), 1u);
    // No name is known for this challenger, so the text is formatted with an empty one.
    EXPECT_EQ(asked.asks[0].text, tooltip::fmt(430, std::string()) + "\n" + tooltip::gt(431));
    Bytes start{0xC1, 13, 0x62};
    text(start, "ABC", 8);
    // These two bytes bring the frame to its 13 and become the last two fields of the war, true
    // and 1.
    start.insert(start.end(), {1, 1});
    const Out started = r.read(start);
    EXPECT_EQ(r.g.war, (guild::War{"ABC", 0, 0, true, 1}));
    EXPECT_EQ(started.notices, std::vector<std::string>{tooltip::fmt(533, std::string("ABC"))});
    ASSERT_EQ(started.poses.size(), 1u);
    EXPECT_EQ(started.poses[0].action, 228u);
    r.read(c1({0x64, 3, 4}));
    EXPECT_EQ(r.g.war->ours, 3);
    EXPECT_EQ(r.g.war->theirs, 4);
    r.ctx.hero_kind = 3;
    const Out ended = r.read(c1({0x63, 3}));
    EXPECT_FALSE(r.g.war);
    EXPECT_EQ(ended.notices, std::vector<std::string>{tooltip::gt(530)});
    ASSERT_EQ(ended.poses.size(), 1u);
    EXPECT_EQ(ended.poses[0].action, 202u);
    EXPECT_EQ(ended.poses[0].code, 137);
    // The end above cleared the war, so each further ending needs a new one to clear.
    r.g.war = guild::War{};
    // Result 6 ends the war with a notice but no pose, unlike result 3.
    const Out stopped = r.read(c1({0x63, 6}));
    EXPECT_TRUE(stopped.poses.empty());
    EXPECT_EQ(stopped.notices, std::vector<std::string>{tooltip::gt(480)});
    r.g.war = guild::War{};
    r.read(c1({0x60, 3}));
    EXPECT_FALSE(r.g.war);
}

TEST(GuildFrames, ShortAndForeignFramesChangeNothing) {
    // Cut headers, codes with too little behind them, an unlisted code and a foreign first byte.
    // The last frame announces nine members but stops at 12 bytes, before any row.
    const Bytes frames[] = {{}, {0xC1}, {0xC1, 2}, {0xC1, 3, 0x50}, {0xC1, 3, 0x53}, {0xC2, 0, 4, 0x65}, {0xC1, 4, 0x0D, 2},
                            {0xC1, 5, 0xEB, 2, 1}, {0xC1, 3, 0x99}, {0xC3, 3, 0x62}, {0xC2, 0, 12, 0x52, 1, 9, 0, 0, 0, 0, 0, 0}};
    for (const Bytes& f : frames) {
        // A new reader for each frame, so a change made by one cannot hide in the next comparison.
        Reader r;
        const Out out = r.read(f);
        EXPECT_EQ(r.g, Guild{});
        EXPECT_TRUE(out.send.empty() && out.chat.empty() && out.asks.empty());
    }
}

}  // namespace
