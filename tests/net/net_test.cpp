// The line handle over bare channels: golden bytes of every request, requests dropped outside
// the world, and the bookkeeping (answers due, zone moves, own drops, used slots, logout and
// leave) on a clock driven by hand.
#include "net/net.hpp"
#include "net/background.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "line.hpp"
#include "net/frames.hpp"
#include "net/session.hpp"
#include "tests/net/logged.hpp"

namespace {

using namespace logged::net;

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A clock the test moves by hand.
struct HandClock {
    // Held by shared pointer, so a copy of the clock and the function made by settings() all read
    // the one instant that advance() moves.
    std::shared_ptr<net::Net::Instant> at = std::make_shared<net::Net::Instant>(std::chrono::steady_clock::now());
    void advance(std::chrono::milliseconds d) const { *at += d; }
    net::Settings settings() const {
        net::Settings s;
        // Captures the pointer by value rather than `this`, so the function keeps the instant
        // alive on its own.
        s.clock = [at = at] { return *at; };
        s.leave_wait = 200ms;
        return s;
    }
};

// The member order matters: `clock` has to exist before `line`, whose initializer calls
// clock.settings(), and `net` refers into `line`. Each test gets a new fixture, so no queue or
// bookkeeping carries over.
struct Handle : ::testing::Test {
    HandClock clock;
    net::Net::Loose line = net::Net::loose(clock.settings());
    net::Net& net = *line.net;

    // Requests are dropped while this flag is false, so tests start in the world and clear it
    // themselves when they need the other case.
    void SetUp() override { line.in_world->store(true); }

    std::vector<Bytes> queued() { return line.packets.drain(); }
    // Draining also empties the queue, so a following call sees just the packets queued since. An
    // empty queue fails the expectation and gives empty bytes instead of reading q[0].
    Bytes one() {
        auto q = queued();
        EXPECT_EQ(q.size(), 1u);
        return q.empty() ? Bytes{} : q[0];
    }
    // Pretends the session thread accepted a frame.
    void hear() { line.shared->heard(); }
};

struct Golden {
    const char* what;
    std::function<void(net::Net&)> call;
    Bytes want;
};

TEST_F(Handle, EveryRequestHasItsBytes) {
    // Byte order differs by request: attack sends 0x1234 as 12 34, while warp sends 0x0102 as 02
    // 01 and ping sends 0x01020304 as 04 03 02 01. The second byte is the whole packet's length,
    // so chat with "hi" is 3 + 10 name bytes + 2 + a closing zero = 16. In step, direction 3 gives
    // 0x31 0x30, and 17 comes out as direction 1.
    const std::vector<Golden> cases = {
        {"chat", [](net::Net& n) { n.chat("Ayla", "hi"); },
         {0xC1, 16, 0x00, 'A', 'y', 'l', 'a', 0, 0, 0, 0, 0, 0, 'h', 'i', 0}},
        {"close_npc", [](net::Net& n) { n.close_npc(); }, {0xC1, 0x03, 0x31}},
        {"add_stat", [](net::Net& n) { n.add_stat(2); }, {0xC1, 0x05, 0xF3, 0x06, 2}},
        {"attack", [](net::Net& n) { n.attack(0x1234, 5); }, {0xC1, 0x07, 0x11, 0x12, 0x34, 0x78, 5}},
        {"step", [](net::Net& n) { n.step(130, 121, 3); }, {0xC1, 0x07, 0xD4, 130, 121, 0x31, 0x30}},
        {"step wraps the direction bytes", [](net::Net& n) { n.step(1, 2, 17); }, {0xC1, 0x07, 0xD4, 1, 2, 0x11, 0x10}},
        {"warp", [](net::Net& n) { n.warp(0x0102); }, {0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 0x02, 0x01}},
        {"pickup", [](net::Net& n) { n.pickup(0x0A0B); }, {0xC3, 0x05, 0x22, 0x0A, 0x0B}},
        {"talk", [](net::Net& n) { n.talk(0x0010); }, {0xC3, 0x05, 0x30, 0x00, 0x10}},
        {"buy", [](net::Net& n) { n.buy(7); }, {0xC3, 0x04, 0x32, 7}},
        {"sell", [](net::Net& n) { n.sell(12); }, {0xC3, 0x04, 0x33, 12}},
        {"skill", [](net::Net& n) { n.skill(0x0102, 0x0304); }, {0xC3, 0x07, 0x19, 0x01, 0x02, 0x03, 0x04}},
        {"area_skill", [](net::Net& n) { n.area_skill(0x0102, 10, 20, 6, 0x0304); },
         {0xC3, 0x0D, 0x1E, 0x01, 0x02, 10, 20, 6, 0, 0, 0x03, 0x04, 0}},
        {"consume", [](net::Net& n) { n.consume(14); }, {0xC3, 0x06, 0x26, 14, 0, 0}},
        {"consume_on", [](net::Net& n) { n.consume_on(14, 20); }, {0xC3, 0x06, 0x26, 14, 20, 0}},
        {"move_item", [](net::Net& n) { n.move_item(0, 12, 2, 5); }, {0xC3, 0x07, 0x24, 0, 12, 2, 5}},
        {"drop_item", [](net::Net& n) { n.drop_item(12, 100, 101); }, {0xC3, 0x06, 0x23, 100, 101, 12}},
        {"enter_gate", [](net::Net& n) { n.enter_gate(0x0102, 30, 40); }, {0xC3, 0x08, 0x1C, 0x00, 0x02, 0x01, 30, 40}},
        {"ping", [](net::Net& n) { n.ping(0x01020304, 0x0506); },
         {0xC3, 0x0C, 0x0E, 0x00, 0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0, 0}},
    };
    // All cases share one line; this works because one() takes each packet out before the next
    // call.
    for (const auto& c : cases) {
        c.call(net);
        EXPECT_EQ(one(), c.want) << c.what;
    }
}

TEST_F(Handle, RequestsOutsideTheWorldAreDroppedWithoutATrace) {
    line.in_world->store(false);
    net.chat("Ayla", "/move town");
    net.attack(1, 2);
    net.consume(3);
    net.drop_item(1, 2, 3);
    net.ping(1, 2);
    EXPECT_TRUE(queued().empty());
    EXPECT_FALSE(net.zone_moving());
    EXPECT_TRUE(net.used().empty());
    // Asks for the very position given to drop_item above, so a drop recorded despite being
    // refused would show here.
    EXPECT_FALSE(net.ours(2, 3));
    // A dropped request must not start the wait for an answer either.
    EXPECT_EQ(net.silence(), 0.0f);
}

TEST_F(Handle, ChatTextIsCutToSixtyBytesAtACharacterBoundary) {
    net.chat("Ayla", std::string(70, 'a'));
    auto p = one();
    // 3 header bytes, 10 for the name, 60 of the 70 text bytes and the closing zero make 74.
    EXPECT_EQ(p[1], 74);
    EXPECT_EQ(p.size(), 74u);
    EXPECT_EQ(p.back(), 0);

    // 59 ASCII bytes and a two-byte character: the character does not fit whole.
    net.chat("Ayla", std::string(59, 'a') + "\xC3\xA9" + "b");
    // 59 + 2 = 61 bytes would pass the limit of 60, so the text ends after the 59th 'a' and the
    // 'b' behind the character is lost too.
    p = one();
    EXPECT_EQ(p[1], 14 + 59);
    EXPECT_EQ(p[p.size() - 2], 'a');
}

TEST_F(Handle, NamesAreCutAtACharacterBoundary) {
    EXPECT_EQ(net::padded("ab", 4), (Bytes{'a', 'b', 0, 0}));
    EXPECT_EQ(net::padded("abcdef", 4), (Bytes{'a', 'b', 'c', 'd'}));
    // The two-byte character would take positions 3 and 4 of a field that ends at 3, so the place
    // is filled with zero instead of half a character.
    EXPECT_EQ(net::padded("abc\xC3\xA9", 4), (Bytes{'a', 'b', 'c', 0}));
}

TEST_F(Handle, MoveCommandMarksAZoneMove) {
    // "/moved" merely starts with the command and does not count; the match is on the whole word
    // and ignores case, as "/MOVE town" shows below.
    net.chat("Ayla", "/moved here");
    EXPECT_FALSE(net.zone_moving());
    net.chat("Ayla", "/MOVE town");
    EXPECT_TRUE(net.zone_moving());
    // Without arrived() the mark lapses by itself: still set at 2999 ms, gone at exactly 3000 ms.
    // arrived() ends it at once.
    clock.advance(2999ms);
    EXPECT_TRUE(net.zone_moving());
    clock.advance(1ms);
    EXPECT_FALSE(net.zone_moving());
    net.enter_gate(1, 2, 3);
    EXPECT_TRUE(net.zone_moving());
    net.arrived();
    EXPECT_FALSE(net.zone_moving());
}

TEST_F(Handle, OnlyTheFirstSixteenConsumedSlotsAreRemembered) {
    // The limit applies to the memory, not to sending: all 17 packets go out, but slots 0 to 15
    // are remembered and 16 is not. Reading used() also clears it.
    for (int i = 0; i < 17; ++i) net.consume(std::uint8_t(i));
    EXPECT_EQ(queued().size(), 17u);
    auto used = net.used();
    ASSERT_EQ(used.size(), 16u);
    EXPECT_EQ(used.back(), 15);
    EXPECT_TRUE(net.used().empty());
}

TEST_F(Handle, DropsAreOursForLessThanThreeSeconds) {
    net.drop_item(1, 50, 60);
    EXPECT_TRUE(net.ours(50, 60));
    EXPECT_FALSE(net.ours(50, 61));
    clock.advance(2999ms);
    EXPECT_TRUE(net.ours(50, 60));
    clock.advance(1ms);
    EXPECT_FALSE(net.ours(50, 60));
}

TEST_F(Handle, SilenceCountsFromTheOldestUnansweredRequest) {
    EXPECT_EQ(net.silence(), 0.0f);
    net.attack(1, 0);
    clock.advance(5s);
    net.step(1, 2, 3);  // still the older request that waits
    clock.advance(10s);
    // 5 s before the step and 10 s after it: the second request does not restart the count begun
    // by the attack.
    EXPECT_FLOAT_EQ(net.silence(), 15.0f);
    hear();
    EXPECT_EQ(net.silence(), 0.0f);
    net.skill(1, 2);  // a frame was heard since: a new pending time
    clock.advance(1s);
    EXPECT_FLOAT_EQ(net.silence(), 1.0f);
}

TEST(LastLogin, KeepsTheCredentialsOfTheLastLoginOnly) {
    net::LastLogin last;
    // A command other than a login neither sets credentials nor, further down, clears those
    // already kept.
    last.remember(net::Cmd{net::Cmd::Select{"Ayla"}});
    EXPECT_FALSE(last.creds);
    last.remember(net::Cmd{net::Cmd::Login{"hero", "pw"}});
    ASSERT_TRUE(last.creds);
    EXPECT_EQ(last.creds->account, "hero");
    EXPECT_EQ(last.creds->password, "pw");
    last.remember(net::Cmd{net::Cmd::Select{"Ayla"}});
    EXPECT_EQ(last.creds->account, "hero");
    last.remember(net::Cmd{net::Cmd::Login{"other", "pw2"}});
    EXPECT_EQ(last.creds->account, "other");
}

TEST_F(Handle, LogoutToSelectKeepsTheLineOpen) {
    net.logout(1);
    // No empty packet follows the logout, which is what tells this case from quitting: an empty
    // packet marks the end of the line.
    EXPECT_EQ(queued(), (std::vector<Bytes>{{0xC3, 0x05, 0xF1, 0x02, 1}}));
    EXPECT_FALSE(net.in_world());
    EXPECT_FALSE(net.has_left());
    EXPECT_EQ(net.logout_kind(), 255);
}

TEST_F(Handle, QuitLogoutLeavesWithoutASecondLogout) {
    net.logout(0);
    // Kind 0 leaves as well, so the end marker follows, but the logout frame must appear just
    // once.
    EXPECT_EQ(queued(), (std::vector<Bytes>{{0xC3, 0x05, 0xF1, 0x02, 0}, {}}));
    EXPECT_TRUE(net.has_left());
    EXPECT_EQ(net.logout_kind(), 0);
}

TEST_F(Handle, LeavingTwiceQueuesTheLogoutAndTheEndOnce) {
    net.leave("test", false);
    net.leave("test", false);
    EXPECT_EQ(queued(), (std::vector<Bytes>{{0xC3, 0x05, 0xF1, 0x02, 0}, {}}));
    EXPECT_FALSE(net.in_world());
}

TEST_F(Handle, LeaveWaitsForTheSessionThenClosesTheSocket) {
    net_test::LogWatch log;
    // Takes `ended` out of the line so that the thread decides when it is reset, which leave()
    // takes as the end of the session.
    auto ended = std::move(line.ended);
    line.ended.reset();
    std::thread end([&] {
        std::this_thread::sleep_for(20ms);
        ended.reset();
    });
    auto start = std::chrono::steady_clock::now();
    net.leave("window closed", true);
    end.join();
    // 200 ms is the leave_wait of the settings, so a shorter time shows that the reset after 20 ms
    // ended the wait, not the time out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_TRUE(log.has(LET_US_GO));
}

TEST_F(Handle, LeaveGivesUpWaitingAfterItsTimeOut) {
    net_test::LogWatch log;
    // Measured on the real clock: the hand clock stands still in this test, and the wait runs out
    // all the same.
    auto start = std::chrono::steady_clock::now();
    net.leave("app exit", true);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_TRUE(log.has(NO_LOGOUT_ANSWER));
    start = std::chrono::steady_clock::now();
    net.leave("app exit", true);  // waits once per line
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

TEST_F(Handle, LeavingOutsideTheWorldSendsNoLogoutAndDoesNotWait) {
    line.in_world->store(false);
    auto start = std::chrono::steady_clock::now();
    net.leave("app exit", true);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    // Just the end marker is queued, without a logout frame before it.
    EXPECT_EQ(queued(), (std::vector<Bytes>{Bytes{}}));
}

TEST(LongLived, RunsTheJobOnAnotherThread) {
    auto [tx, rx] = engine::sync::channel<std::thread::id>();
    ASSERT_TRUE(net::long_lived("test", [tx = tx] { tx.send(std::this_thread::get_id()); }));
    // The time limit turns a job that never runs into a failed test instead of a hang.
    auto id = rx.recv_timeout(2s);
    ASSERT_TRUE(id);
    EXPECT_NE(*id, std::this_thread::get_id());
}

}  // namespace
