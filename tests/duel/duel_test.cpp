// The duel: its frames, the fight they make, the opponent the hero may attack, the score
// window's place and life, and the result box.
#include <gtest/gtest.h>

#include "tests/duel/logged.hpp"
#include "duel/plugin.hpp"
#include "duel/systems.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"

namespace {

using namespace logged::duel;

using Bytes = std::vector<std::uint8_t>;

// Names fill a field of exactly 10 bytes: shorter ones are padded with zeros, longer ones cut. A
// name that changed the length would shift each field after it.
void put_name(Bytes& b, std::string_view n) {
    for (std::size_t i = 0; i < 10; ++i) b.push_back(i < n.size() ? std::uint8_t(n[i]) : 0);
}
// The length byte counts the whole frame, so it is written after the two header bytes are in
// place: a body of 8 gives 10. A body over 253 bytes would not fit the single length byte.
Bytes frame(Bytes body) {
    body.insert(body.begin(), {0xC1, 0});
    body[1] = std::uint8_t(body.size());
    return body;
}
// Result 0 starts the duel and 1 refuses it. The key goes high byte first, so 0x104 is sent as
// 0x01 0x04.
Bytes started(std::uint8_t result, std::uint16_t key, std::string_view name) {
    Bytes b{0xAA, 0x01, result, std::uint8_t(key >> 8), std::uint8_t(key)};
    put_name(b, name);
    return frame(b);
}
Bytes ended() { return frame({0xAA, 0x03, 0}); }
// Both keys come first, then both scores in the same order, so the reader must match keys to know
// whose score is whose.
Bytes score(std::uint16_t a, std::uint16_t b, std::uint8_t sa, std::uint8_t sb) {
    return frame({0xAA, 0x04, std::uint8_t(a >> 8), std::uint8_t(a), std::uint8_t(b >> 8), std::uint8_t(b), sa, sb});
}
Bytes duellists(std::string_view a, std::string_view b, std::uint16_t ka, std::uint16_t kb) {
    Bytes f{0xAA, 0x07, 0, 0};
    put_name(f, a);
    put_name(f, b);
    f.insert(f.end(), {std::uint8_t(ka >> 8), std::uint8_t(ka), std::uint8_t(kb >> 8), std::uint8_t(kb)});
    return frame(f);
}
Bytes finished(std::string_view winner, std::string_view loser) {
    Bytes f{0xAA, 0x0C};
    put_name(f, winner);
    put_name(f, loser);
    return frame(f);
}

// Replays the frames onto an empty fight with Ayla as the hero. A frame that parse turns down is
// skipped, so the fight keeps what the earlier frames made of it.
duel::Fight run(const std::vector<Bytes>& frames) {
    duel::Fight f;
    for (const Bytes& b : frames)
        if (auto h = duel::parse(b)) duel::apply(f, *h, "Ayla", 1);
    return f;
}

TEST(DuelFrames, TheFightFollowsTheFramesWithTheHeroFirst) {
    struct Case {
        const char* what;
        std::vector<Bytes> frames;
        std::string me, them;
        std::uint8_t mine, theirs;
        bool running;
    };
    // The started frame gives only the opponent's key, 0x104, and that is enough to sort a score:
    // with 0x104 first, the scores 2 and 1 become 1 for the hero and 2 for Rosk. The short score
    // has 9 bytes where a whole one has 10, and leaves the scores at zero.
    const Case cases[] = {
        {"started", {started(0, 0x104, "Rosk")}, "Ayla", "Rosk", 0, 0, true},
        {"refused start", {started(1, 0x104, "Rosk")}, "", "", 0, 0, false},
        {"score in order", {started(0, 0x104, "Rosk"), score(0x200, 0x104, 2, 1)}, "Ayla", "Rosk", 2, 1, true},
        {"score with the opponent first", {started(0, 0x104, "Rosk"), score(0x104, 0x200, 2, 1)}, "Ayla", "Rosk", 1, 2, true},
        {"hero named second", {started(0, 0x104, "Rosk"), duellists("Rosk", "Ayla", 0x104, 0x200)}, "Ayla", "Rosk", 0, 0, true},
        {"ended", {started(0, 0x104, "Rosk"), ended()}, "Ayla", "Rosk", 0, 0, false},
        {"short score", {started(0, 0x104, "Rosk"), Bytes{0xC1, 0x09, 0xAA, 0x04, 0, 1, 0, 2, 3}}, "Ayla", "Rosk", 0, 0, true},
    };
    for (const Case& c : cases) {
        const duel::Fight f = run(c.frames);
        EXPECT_EQ(f.me, c.me) << c.what;
        EXPECT_EQ(f.them, c.them) << c.what;
        EXPECT_EQ(f.my_score, c.mine) << c.what;
        EXPECT_EQ(f.their_score, c.theirs) << c.what;
        EXPECT_EQ(f.running, c.running) << c.what;
    }
    const duel::Fight named = run({duellists("Rosk", "Ayla", 0x104, 0x200)});
    EXPECT_EQ(named.key, 0x104) << "the second key after the swap is the opponent's";
}

TEST(DuelFrames, TheScoreWindowStandsHighOnShortTouchScreens) {
    // On touch screens the place changes somewhere between heights 400 and 460; without touch, 400
    // already gives the lower place.
    EXPECT_EQ(duel::score_top(true, 400), 96);
    EXPECT_EQ(duel::score_top(true, 460), 359);
    EXPECT_EQ(duel::score_top(false, 400), 359);
}

class DuelApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // Each frame lasts a quarter of a second, which the frame counts below are built on: four
        // frames make one second.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(250)));
        app.init_resource<chat::ChatLog>();
        app.add_plugins(duel::DuelPlugin{});
        // The hero's name must be known before a duel starts, since the frames are sorted into
        // hero and opponent by it.
        w().resource_mut<hud::Stats>()->name = "Ayla";
        frame();
    }
    // Runs a frame as well, so the fight and the windows have already reacted on return, and each
    // call costs 250 ms of the duel's time.
    void feed(const Bytes& f) {
        w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}});
        frame();
    }
    duel::Fight& fight() { return w().resource<duel::Fight>(); }
};

TEST_F(DuelApp, AShortFrameIsLoggedAndChangesNothing) {
    support::LogCapture log;
    feed(Bytes{0xC1, 0x09, 0xAA, 0x04, 0, 1, 0, 2, 3});
    EXPECT_TRUE(log.has(SHORT_FRAME, "AA 04", 9));
    EXPECT_EQ(fight(), duel::Fight{});
}

TEST_F(DuelApp, TheOpponentMayBeAttackedWhileTheDuelRuns) {
    feed(started(0, 0x104, "Rosk"));
    EXPECT_EQ(w().resource<combat::PkStates>().duel_id, 0x104);
    EXPECT_EQ(w().resource<combat::PkStates>().duel_name, "Rosk");
    feed(ended());
    // The end of the duel must take back both the key and the name, or the opponent would stay
    // open to attack.
    EXPECT_FALSE(w().resource<combat::PkStates>().duel_id);
    EXPECT_FALSE(w().resource<combat::PkStates>().duel_name);
    EXPECT_FALSE(fight().scoring);
}

TEST_F(DuelApp, TheScoreWindowStaysFifteenSecondsAfterTheResultOrUntilAMapChange) {
    feed(started(0, 0x104, "Rosk"));
    feed(finished("Ayla", "Rosk"));
    EXPECT_TRUE(w().resource<ui::Panes>().is_open(duel::RESULT));
    EXPECT_FALSE(nodes_of(duel::SCORE).empty());
    // 58 frames of 0.25 s are 14.5 s, just short of the fifteen; the four after them reach 15.5 s.
    frame(58);
    EXPECT_TRUE(fight().scoring) << "14.5 s";
    frame(4);
    EXPECT_FALSE(fight().scoring);
    // The window's nodes go by the frame after the score has ended, so one more is run before
    // looking for them.
    frame();
    EXPECT_TRUE(nodes_of(duel::SCORE).empty());
    EXPECT_TRUE(fight().result) << "the result box waits for its button";

    feed(started(0, 0x104, "Rosk"));
    feed(finished("Rosk", "Ayla"));
    // No long wait follows this time, so it is the move to another map that ends the score, not
    // the fifteen seconds.
    w().write_message(online::NetEvent{net::Event{net::Event::Moved{std::nullopt, 3, 10, 10, true}}});
    frame();
    EXPECT_FALSE(fight().scoring);
}

TEST_F(DuelApp, OkClosesTheResultBoxAndLeavesTheScore) {
    feed(started(0, 0x104, "Rosk"));
    feed(finished("Ayla", "Rosk"));
    frame();
    ASSERT_EQ(count<duel::OkButton>(), 1u);
    // The click lands at (320, 257) and must hit the button, so moving the result box means
    // changing these numbers too.
    click({293 + 27, 242 + 15});
    frame();
    EXPECT_FALSE(fight().result);
    EXPECT_TRUE(fight().scoring);
    EXPECT_TRUE(nodes_of(duel::RESULT).empty());
}

}  // namespace
