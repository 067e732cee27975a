// The small world's party as the test server plays it: the partner's invitation and its
// answer, the hero's own invitation, the list request, the rules and the lead by chat
// command, leaving and kicking, and the shares of experience and zen.
#include "support/server/party.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/server/world.hpp"

namespace {

using namespace testserver;
using namespace std::chrono_literals;

// Drives one PartyPlay with times the tests pass in, so nothing here sleeps. Two paths lead into
// it: at() ticks it and collects the frames that fall due, answer() hands it one request and
// returns the reply. Both work on the same party, so a yes at 3000 ms decides what a later tick
// brings. The hero's zen lives in the fixture and goes into the tick, which changes it when a
// share is paid.
Bytes chat(std::string_view text) {
    Bytes f{0xC1, 0, 0x00};
    // Ten zero bytes after the type byte put the text at byte 13; "hello" with its closing zero
    // then makes a frame of 19 bytes.
    f.resize(13, 0);
    f.insert(f.end(), text.begin(), text.end());
    f.push_back(0);
    f[1] = std::uint8_t(f.size());
    return f;
}
const Bytes ANSWER_YES{0xC1, 6, 0x41, 1, std::uint8_t(WORLD_PLAYER_ID >> 8), std::uint8_t(WORLD_PLAYER_ID)};
const Bytes ANSWER_NO{0xC1, 6, 0x41, 0, std::uint8_t(WORLD_PLAYER_ID >> 8), std::uint8_t(WORLD_PLAYER_ID)};
// Serves both ways: the frame the partner is expected to send, and the hero's own request when a
// test passes it to answer().
const Bytes INVITE{0xC1, 5, 0x40, std::uint8_t(WORLD_PLAYER_ID >> 8), std::uint8_t(WORLD_PLAYER_ID)};

struct Partner : ::testing::Test {
    // His invitation falls due at the first time; shares come the second time after the party
    // forms, so a yes at 3000 ms pays at 8000 ms.
    PartyPlay party{2000ms, 5000ms};
    std::uint32_t zen = 1000;  // the hero's
    void SetUp() override { party.enter("Ayla", 130, 125); }
    std::vector<Bytes> at(std::chrono::milliseconds t) {
        std::vector<Bytes> out;
        party.tick(t, out, zen);
        return out;
    }
    std::vector<Bytes> answer(const Bytes& f, std::chrono::milliseconds t = 3000ms) {
        auto a = party.answer(f, t);
        // {0xEE} marks a request the party leaves alone; an empty list means it took the request
        // and sends nothing back.
        return a ? a->frames : std::vector<Bytes>{{0xEE}};
    }
};

TEST_F(Partner, InvitesOnceAndFormsHisPartyOnYes) {
    EXPECT_TRUE(at(1999ms).empty());
    EXPECT_EQ(at(2000ms), (std::vector<Bytes>{INVITE})) << "his invitation carries his id";
    EXPECT_TRUE(at(2500ms).empty()) << "once";
    EXPECT_EQ(answer(ANSWER_NO), (std::vector<Bytes>{party_result_frame(1)}));
    party.enter("Ayla", 130, 125);
    (void)at(2000ms);
    const std::vector<Bytes> formed = answer(ANSWER_YES, 3000ms);
    ASSERT_EQ(formed.size(), 2u);
    EXPECT_EQ(formed[0], party_list_frame({{"Rosk", 0, 0, WORLD_PLAYER_X, WORLD_PLAYER_Y, 200, 200}, {"Ayla", 1, 0, 130, 125, 120, 120}}));
    EXPECT_EQ(formed[1], notice_frame("[Party] zen shared, join requests off"));
    EXPECT_TRUE(at(4999ms).empty());
    EXPECT_EQ(at(5000ms), (std::vector<Bytes>{chat_frame("Rosk", "~[ping:0:132:125]"), chat_frame("Rosk", "~[pin:3:175:110]")}))
        << "his ping and his pin on Noria, 2 s in";
    EXPECT_TRUE(at(7999ms).empty());
    // 1000 zen and a share of 250 make 1250, and life is told in tenths: 160 of 200 is 8, 120 of
    // 120 is 10.
    EXPECT_EQ(at(8000ms), (std::vector<Bytes>{exp_frame(PARTY_EXP), zen_frame(1250), party_life_frame({{0, 8}, {1, 10}})}));
    EXPECT_EQ(answer({0xC1, 3, 0x42}), (std::vector<Bytes>{party_list_frame({{"Rosk", 0, 0, WORLD_PLAYER_X, WORLD_PLAYER_Y, 160, 200},
                                                                              {"Ayla", 1, 0, 130, 125, 120, 120}})}));
    EXPECT_EQ(answer({0xC1, 4, 0x43, 0}), std::vector<Bytes>{}) << "a member cannot kick the leader";
    // The hero is member 1 in this party, so kicking number 1 is how he leaves.
    EXPECT_EQ(answer({0xC1, 4, 0x43, 1}), (std::vector<Bytes>{party_left_frame(1)}));
    EXPECT_TRUE(at(20000ms).empty()) << "no party, no shares";
}

TEST_F(Partner, ASharedZenAddsToTheZenTheHeroHasNow) {
    (void)at(2000ms);
    (void)answer(ANSWER_YES, 3000ms);
    zen = 400;  // spent at the blacksmith meanwhile
    const std::vector<Bytes> share = at(8000ms);
    // 400 + 250; searched for, since experience and life frames come in the same tick.
    EXPECT_NE(std::ranges::find(share, zen_frame(650)), share.end()) << "not the zen the hero entered with";
    EXPECT_EQ(zen, 650u);
}

TEST_F(Partner, PingsBesideTheHeroOncePerParty) {
    // The step goes unanswered but its target is kept: the ping below lands at 140 + 2.
    EXPECT_EQ(answer({0xC1, 7, 0xD4, 140, 60, 0x00, 0x00}), (std::vector<Bytes>{{0xEE}})) << "the hero steps";
    (void)answer(INVITE, 1000ms);
    EXPECT_TRUE(at(2999ms).empty());
    const std::vector<Bytes> ping = at(3000ms);
    ASSERT_EQ(ping.size(), 2u);
    EXPECT_EQ(ping[0], chat_frame(WORLD_PLAYER_NAME, "~[ping:0:142:60]")) << "two steps east of where the hero stands";
    EXPECT_EQ(ping[1], chat_frame(WORLD_PLAYER_NAME, "~[pin:3:175:110]")) << "and a pin on another map";
    EXPECT_TRUE(at(4000ms).empty()) << "once";
    (void)answer({0xC1, 4, 0x43, 0}, 4000ms);  // the hero leaves
    (void)answer(INVITE, 5000ms);
    EXPECT_EQ(at(7000ms).size(), 2u) << "a new party, a new ping and pin";
}

TEST_F(Partner, TheHerosOwnPartyFollowsHisCommands) {
    EXPECT_EQ(answer(INVITE).size(), 2u);
    EXPECT_EQ(answer(chat("/partyprefs zen shared join on")), std::vector<Bytes>{}) << "taken, not echoed";
    // Join requests still read off here, so /partyprefs above left the party's rules as they were.
    EXPECT_EQ(answer(chat("/partyrules zen shared")), (std::vector<Bytes>{notice_frame("[Party] zen shared, join requests off")}));
    EXPECT_EQ(answer(chat("/partyrules join on")), (std::vector<Bytes>{notice_frame("[Party] zen shared, join requests on")}));
    const std::vector<Bytes> lead = answer(chat("/partylead Rosk"));
    ASSERT_EQ(lead.size(), 1u);
    EXPECT_EQ(lead[0][5], 'R') << "he leads now";
    EXPECT_EQ(answer(chat("hello")), (std::vector<Bytes>{{0xEE}})) << "other lines are the world's to echo";
    EXPECT_EQ(answer({0xC1, 7, 0xD4, 131, 126, 0x00, 0x00}), (std::vector<Bytes>{{0xEE}})) << "steps are the world's";
}

TEST_F(Partner, KickingHimEndsTheHerosParty) {
    (void)answer(INVITE);
    // Both members get a left frame, the kicked one first, as only one would remain.
    EXPECT_EQ(answer({0xC1, 4, 0x43, 1}), (std::vector<Bytes>{party_left_frame(1), party_left_frame(0)}));
    EXPECT_EQ(answer(chat("/partyjoin Rosk")).size(), 2u) << "joining his party by name";
}

}  // namespace
