// voveved::read_frame: the 0xBD frames into voveved::Voveved, the result's sound, the contract
// answers' boxes and the ballista shots; frames too short for their sub-code change nothing.
#include <gtest/gtest.h>

#include "support/sandbox/log_capture.hpp"
#include "tests/voveved/logged.hpp"
#include "tests/voveved/texts.hpp"
#include "voveved/systems.hpp"

namespace {

using voveved::Bytes;
using namespace logged::voveved;

// Builds a C1 frame from a sub-code and a body. The length byte counts the whole frame, its four
// head bytes included, so bd(0, {2, 3}) gives C1 06 BD 00 02 03. That byte limits a body to 251
// bytes; the nine-hero list below makes a frame of 185.
Bytes bd(std::uint8_t sub, Bytes body) {
    Bytes f(4 + body.size());
    f[0] = 0xC1, f[1] = std::uint8_t(f.size()), f[2] = 0xBD, f[3] = sub;
    std::ranges::copy(body, f.begin() + 4);
    return f;
}

// Holds the event's state next to what the player would hear or see, so frames fed to one Fed
// build on each other and sounds, boxes and shots pile up. The default level of 300 lies above the
// 260 that the refusal box names.
struct Fed {
    voveved::Voveved v;
    voveved::Heard heard;
    void feed(const Bytes& f, float now = 10, std::uint16_t level = 300) { voveved::read_frame(v, f, now, level, heard); }
};

// State 5 is the end, and the occupation decides the result: 0 gives result 1 and the win sound, 1
// gives result 0 and the lose sound. Occupation 2 is still at war, so the result stays at 2, which
// stands for none, and its time stays 0.
TEST(VovevedFrames, AnEndReportRecordsTheResultOnceAndOnlyWhenNotAtWar) {
    struct Case {
        std::uint8_t occupation;
        std::uint8_t result;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {0, 1, {"Sound/w35/CW_win.wav"}},
        {1, 0, {"Sound/w35/CW_lose.wav"}},
        {2, 2, {}},
    };
    for (const Case& c : cases) {
        Fed f;
        f.feed(bd(0, {c.occupation, 5}), 42);
        // The repeat must not move result_at from 42 to 43 either, because the HUD times its
        // banner from that moment.
        f.feed(bd(0, {c.occupation, 5}), 43);  // the same report again plays nothing
        EXPECT_EQ(f.v.result, c.result) << int(c.occupation);
        EXPECT_EQ(f.v.result_at, c.result == 2 ? 0.0f : 42.0f) << int(c.occupation);
        EXPECT_EQ(f.heard.sounds, c.sounds) << int(c.occupation);
        EXPECT_EQ(f.v.state, 5);
        EXPECT_EQ(f.v.occupation, c.occupation);
        f.feed(bd(0, {c.occupation, 6}), 44);  // no state of the event: only 0 to 4 clear a result
        EXPECT_EQ(f.v.result, c.result) << int(c.occupation);
        EXPECT_EQ(f.v.result_at, c.result == 2 ? 0.0f : 42.0f) << int(c.occupation);
    }
}

// The fields are first filled with values other than their empty ones, so a reset that is left out
// shows. State 3 is ready, 4 the battle and 5 the end.
TEST(VovevedFrames, ReadyClearsTheBattlesDataAndStatesPastTheBattleEndTheContract) {
    Fed f;
    f.v.result = 1, f.v.heroes = {{"Rosk", 10, 1, 2}}, f.v.vidazoz = 50, f.v.dark_elves = 3;
    f.v.timer = voveved::Timer{5, 1, 2}, f.v.our_rank = voveved::Rank{4, 100};
    f.v.contract = voveved::Contract{7, 1, 2};
    f.feed(bd(0, {2, 3}));
    EXPECT_EQ(f.v.result, 2);
    EXPECT_TRUE(f.v.heroes.empty());
    EXPECT_EQ(f.v.vidazoz, -1);
    EXPECT_EQ(f.v.dark_elves, 0);
    EXPECT_FALSE(f.v.timer || f.v.our_rank);
    EXPECT_TRUE(f.v.contract) << "ready keeps the contract";
    f.feed(bd(0, {2, 4}));
    EXPECT_TRUE(f.v.contract) << "so does the battle";
    f.feed(bd(0, {0, 5}));
    EXPECT_FALSE(f.v.contract) << "the end ends it";
}

// An accepted answer turns the pending request into the contract with its id and both other values
// unchanged, while a refusal drops it. The request is gone after either, and the box appears even
// when nothing was pending.
TEST(VovevedFrames, ContractAnswersMoveThePendingRequestAndTellThePlayer) {
    struct Case {
        std::uint8_t answer;
        bool pending;
        std::uint16_t level;
        bool contract;
        std::string box;
    };
    const Case cases[] = {
        {1, true, 300, true, "The contract is made.\nStay on the altar."},
        {1, false, 300, false, "The contract is made.\nStay on the altar."},  // no request: no contract
        {0, true, 300, false, "Refused."},
        {2, true, 100, false, "No contract.\nOnly level 260 and above can make a contract."},
    };
    for (const Case& c : cases) {
        Fed f;
        if (c.pending) f.v.pending = voveved::Contract{0x1234, 50, 60};
        support::LogCapture log;
        // The id is the last two bytes, high byte first: 92 34 reads as 0x9234 and becomes 0x1234
        // without bit 15. The case with no request logs the same id, so the log takes it from the
        // frame.
        f.feed(bd(3, {c.answer, 0, 0x92, 0x34}), 10, c.level);  // the id's top bit is cleared
        EXPECT_EQ(f.v.contract.has_value(), c.contract) << int(c.answer) << " " << c.pending;
        if (c.contract) {
            EXPECT_EQ(*f.v.contract, (voveved::Contract{0x1234, 50, 60}));
        }
        EXPECT_FALSE(f.v.pending);
        EXPECT_EQ(f.heard.boxes, std::vector<std::string>{c.box});
        EXPECT_TRUE(log.has(CONTRACT_ANSWER, 0x1234, c.answer == 1 ? "made" : "refused", 0));
    }
}

// The two body bytes are minutes and seconds: {1, 5} is 1 * 60 + 5 = 65. The same time again
// raises the repeats and renews the arrival time; a different time sets the repeats back to 0.
TEST(VovevedFrames, TimeReportsCountTheirRepeats) {
    Fed f;
    f.feed(bd(4, {1, 5}), 1);
    EXPECT_EQ(*f.v.timer, (voveved::Timer{65, 0, 1}));
    f.feed(bd(4, {1, 5}), 2);
    EXPECT_EQ(*f.v.timer, (voveved::Timer{65, 1, 2}));
    f.feed(bd(4, {1, 4}), 3);
    EXPECT_EQ(*f.v.timer, (voveved::Timer{64, 0, 3}));
    f.v.timer->repeats = 255;
    f.feed(bd(4, {1, 4}), 4);
    EXPECT_EQ(f.v.timer->repeats, 255) << "saturates";
}

// Lays out one hero record: rank at byte 0, up to ten name bytes from 1 padded with zeros, score
// at 12 to 15 with the low byte first, class at 16. A size below 20 cuts the tail, and 17 still
// keeps the class.
Bytes hero_record(std::uint8_t rank, std::string_view name, std::uint32_t score, std::uint8_t cls, std::size_t size = 20) {
    Bytes r(20, 0);
    r[0] = rank;
    std::copy_n(name.begin(), std::min<std::size_t>(10, name.size()), r.begin() + 1);
    for (std::size_t i = 0; i < 4; ++i) r[12 + i] = std::uint8_t(score >> 8 * i);
    r[16] = cls;
    r.resize(size);
    return r;
}

TEST(VovevedFrames, HeroListsAreCappedAtFiveAndACutRecordDropsTheWholeFrame) {
    Fed f;
    Bytes body{9};
    for (int i = 0; i < 9; ++i) {
        // Scores run from 100 to 108, so the fifth kept hero having 104 proves that the first five
        // stay, in frame order.
        const Bytes r = hero_record(std::uint8_t(i), i == 0 ? "Ayla\xff" : "Rosk", 100u + std::uint32_t(i), 3);
        body.insert(body.end(), r.begin(), r.end());
    }
    f.feed(bd(8, body));
    ASSERT_EQ(f.v.heroes.size(), 5u);
    EXPECT_EQ(f.v.heroes[0], (voveved::Hero{"Ayla\xEF\xBF\xBD", 100, 0, 3})) << "an invalid byte is replaced";
    EXPECT_EQ(f.v.heroes[4].score, 104u);

    // 30 bytes with a count of 2: the second record would need 42.
    Bytes cut{2};
    const Bytes r = hero_record(1, "Veyla", 5, 1);
    cut.insert(cut.end(), r.begin(), r.end());
    // Records start at byte 5 and lie 20 apart, so the second needs 5 + 20 + 17 = 42 bytes up to
    // its class. The first one is whole, yet it must not replace the list.
    cut.resize(30 - 4, 0);
    ASSERT_EQ(bd(8, cut).size(), 30u);
    f.feed(bd(8, cut));
    EXPECT_EQ(f.v.heroes.size(), 5u) << "the old list stays";

    // The last record may end at its class byte.
    Bytes short_tail{1};
    const Bytes t = hero_record(4, "Tarn", 9, 2, 17);
    short_tail.insert(short_tail.end(), t.begin(), t.end());
    f.feed(bd(8, short_tail));
    EXPECT_EQ(f.v.heroes, (std::vector<voveved::Hero>{{"Tarn", 9, 4, 2}}));
}

TEST(VovevedFrames, TheOtherSubCodesStoreTheirValues) {
    Fed f;
    // The shield is four bytes, low byte first, followed by one byte for each of the five altars.
    f.feed(bd(2, {100, 0, 0, 0, 0x12, 0x02, 0x01, 0x00, 0x03}));
    EXPECT_EQ(f.v.shield, 100);
    EXPECT_EQ(Bytes(f.v.altars, f.v.altars + 5), (Bytes{0x12, 0x02, 0x01, 0x00, 0x03}));
    // Four FF bytes read as a signed number give -1, the same value a fresh state holds.
    f.feed(bd(5, {0xFF, 0xFF, 0xFF, 0xFF, 7}));
    EXPECT_EQ(f.v.vidazoz, -1);
    EXPECT_EQ(f.v.dark_elves, 7);
    // Three bytes after the rank are skipped; the experience then reads 10 27 00 00 as 0x2710,
    // which is 10000.
    f.feed(bd(7, {4, 0, 0, 0, 0x10, 0x27, 0, 0}));
    EXPECT_EQ(*f.v.our_rank, (voveved::Rank{4, 10000}));
    f.feed(bd(9, {15}));
    EXPECT_EQ(f.v.chaos_bonus, 15);
    f.feed(bd(12, {0x80, 0x01, 3, 4, 120, 130}));  // exactly 10 bytes
    ASSERT_EQ(f.heard.shots.size(), 1u);
    EXPECT_EQ(f.heard.shots[0].x, 120);
    EXPECT_EQ(f.heard.shots[0].y, 130);
    EXPECT_EQ(f.heard.shots[0].shooter, 3);
    EXPECT_EQ(voveved::rank_letter(4), "S");
    EXPECT_EQ(voveved::rank_letter(9), "?");
}

// Most bodies carry nonzero values, so a frame read in spite of its length or head would leave a
// trace in the state.
TEST(VovevedFrames, FramesShortOfTheirSubCodeOrOfAnotherKindChangeNothing) {
    const Bytes frames[] = {
        bd(0, {1}),                          // 5 of 6
        bd(2, {1, 0, 0, 0, 1, 1, 1, 1}),     // 12 of 13
        bd(3, {1, 0, 0}),                    // 7 of 8
        bd(5, {1, 0, 0, 0}),                 // 8 of 9
        bd(7, {1, 0, 0, 0, 1, 0, 0}),        // 11 of 12
        bd(9, {}),                           // 4 of 5
        bd(12, {0, 1, 2, 3, 4}),             // 9 of 10
        bd(6, {1, 2, 3, 4, 5, 6, 7, 8, 9}),  // no such sub-code
        bd(200, {1, 2}),
        {0xC1, 0x06, 0xBE, 0x00, 1, 4},      // another head code
        {0xC3, 0x06, 0xBD, 0x00, 1, 4},      // not C1
        {0xC1, 0x03, 0xBD},
    };
    for (const Bytes& b : frames) {
        Fed f;
        // A cut contract answer would clear the pending request, so one is set beforehand to make
        // that visible.
        f.v.pending = voveved::Contract{1, 2, 3};
        f.feed(b);
        EXPECT_EQ(f.v.state, 0);
        EXPECT_EQ(f.v.occupation, 0);
        EXPECT_EQ(f.v.shield, 0);
        EXPECT_EQ(f.v.vidazoz, -1);
        EXPECT_EQ(f.v.chaos_bonus, 0);
        EXPECT_TRUE(f.v.pending);
        EXPECT_FALSE(f.v.our_rank);
        EXPECT_TRUE(f.heard.shots.empty() && f.heard.boxes.empty() && f.heard.sounds.empty());
    }
}

}  // namespace
