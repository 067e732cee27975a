// One chat room's connection: the frames it writes and reads, and a link against a room
// server on loopback that takes the login, a line and the leave, and is heard back.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "chatroom/link.hpp"
#include "tests/chatroom/logged.hpp"
#include "net/background.hpp"
#include "net/frames.hpp"
#include "net/socket.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/threads.hpp"
#include "vorn/scramble.hpp"

namespace {

using chatroom::Bytes;
using chatroom::Heard;

Bytes unscrambled(Bytes b, std::size_t from) {
    std::span<std::uint8_t> s = std::span(b).subspan(from);
    vorn::xor3_in_place(s);
    return b;
}

TEST(ChatroomFrames, LinesAreCutByCharactersThenBytes) {
    const std::string three(149, 'x');
    std::string wide;
    for (int i = 0; i < 149; ++i) wide += "\xE2\x82\xAC";  // 149 three-byte characters
    struct Case {
        std::string text;
        std::size_t bytes;
    } cases[] = {{std::string(200, 'a'), 149}, {wide, 249}, {"", 0}, {three, 149}};
    for (const Case& c : cases) {
        const Bytes f = chatroom::line_frame(c.text);
        ASSERT_EQ(f.size(), c.bytes + 5) << c.text.size();
        EXPECT_EQ((Bytes(f.begin(), f.begin() + 5)), (Bytes{0xC1, std::uint8_t(c.bytes + 5), 0x04, 0x00, std::uint8_t(c.bytes)}));
        const Bytes plain = unscrambled(f, 5);
        EXPECT_EQ(std::string(plain.begin() + 5, plain.end()), c.text.substr(0, c.bytes));
    }
}

TEST(ChatroomFrames, LoginCarriesTheRoomAndTheTicketDigitsScrambled) {
    const Bytes f = chatroom::auth(0x0102, 12345);
    ASSERT_EQ(f.size(), 16u);
    EXPECT_EQ((Bytes(f.begin(), f.begin() + 6)), (Bytes{0xC1, 0x10, 0x00, 0x00, 0x02, 0x01}));
    EXPECT_EQ(unscrambled(f, 6), (Bytes{0xC1, 0x10, 0x00, 0x00, 0x02, 0x01, '1', '2', '3', '4', '5', 0, 0, 0, 0, 0}));
    EXPECT_NE(f[6], '1') << "the digits travel scrambled";
}

Bytes member(std::uint8_t index, std::string_view name) {
    Bytes r{index};
    r.reserve(11);
    r.insert(r.end(), name.begin(), name.end());
    r.resize(11, 0);
    return r;
}

TEST(ChatroomFrames, DecodesWhatTheRoomServerSays) {
    Bytes list{0xC2, 0, 0, 0x02, 0, 0, 5, 0};  // five announced, three whole records
    for (auto [i, n] : {std::pair{0, "Ayla"}, {1, "Rosk"}, {2, "Mira"}}) {
        const Bytes r = member(std::uint8_t(i), n);
        list.insert(list.end(), r.begin(), r.end());
    }
    list.insert(list.end(), {3, 'T', 'a'});  // a fourth record cut short
    list[2] = std::uint8_t(list.size());
    Bytes joined{0xC1, 15, 0x01, 0x00};
    const Bytes j = member(4, "Tarn");
    joined.insert(joined.end(), j.begin(), j.end());
    Bytes left = joined;
    left[3] = 0x01;
    Bytes said{0xC1, 10, 0x04, 2, 5, 'h', 'e', 'l', 'l', 'o'};
    vorn::xor3_in_place(std::span(said).subspan(5));
    Bytes overclaim = said;
    overclaim[4] = 6;
    const std::vector<std::pair<Bytes, std::optional<Heard>>> cases = {
        {list, Heard::Members{{{0, "Ayla"}, {1, "Rosk"}, {2, "Mira"}}}},
        {joined, Heard::Joined{{4, "Tarn"}}},
        {left, Heard::Left{{4, "Tarn"}}},
        {said, Heard::Said{2, "hello"}},
        {overclaim, std::nullopt},
        {Bytes{0xC1, 0x03, 0x05}, std::nullopt},
        {Bytes{0xC1, 14, 0x01, 0x00, 4, 'T'}, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(chatroom::decode(cases[i].first), cases[i].second) << "case " << i;
}

// The far end of one link: accepts it, unchains what it writes and answers.
struct Room {
    net::Listener listener = *net::Listener::open(0);
    net::Socket peer;
    net::Modulus keys = net::Modulus::to_server(false);

    Bytes frame() {
        auto f = chatroom::read(peer);
        if (!f) return {};
        net::unchain(*f, keys.table);
        return *f;
    }
};

TEST(ChatroomLink, LogsInSaysLinesHearsAndLeavesWhenDropped) {
    constexpr std::uint32_t TICKET = 73519;
    support::ScopedLogLevel debug{engine::log::Level::debug};
    support::LogCapture log;
    Room room;
    std::optional<chatroom::Link> link = chatroom::Link::open("127.0.0.1", room.listener.port(), 7, TICKET, false);
    link->say("hi");  // said before the connection is up: waits for the login
    auto peer = room.listener.accept(std::chrono::seconds(5));
    ASSERT_TRUE(peer) << peer.error();
    room.peer = std::move(*peer);
    EXPECT_EQ(room.frame(), chatroom::auth(7, TICKET));
    EXPECT_EQ(room.frame(), chatroom::line_frame("hi"));
    Bytes joined{0xC1, 15, 0x01, 0x00};
    const Bytes j = member(1, "Rosk");
    joined.insert(joined.end(), j.begin(), j.end());
    ASSERT_TRUE(room.peer.write_all(joined));
    std::vector<Heard> heard;
    for (int i = 0; i < 200 && heard.empty(); ++i) {
        heard = link->heard();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(heard, (std::vector<Heard>{Heard::Joined{{1, "Rosk"}}}));
    link.reset();
    EXPECT_EQ(room.frame(), Bytes(chatroom::LEAVE.begin(), chatroom::LEAVE.end())) << "dropping the link leaves the room";
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find(std::to_string(TICKET)), std::string::npos) << "the ticket is a secret: " << line;
}

TEST(ChatroomLink, AFailedConnectIsHeardAsClosed) {
    std::uint16_t port = 0;
    {
        auto l = net::Listener::open(0);
        port = l->port();
    }  // nobody listens there now
    const chatroom::Link link = chatroom::Link::open("127.0.0.1", port, 1, 1, false);
    std::vector<Heard> heard;
    for (int i = 0; i < 500 && heard.empty(); ++i) {
        heard = link.heard();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(heard, (std::vector<Heard>{Heard::Closed{}}));
}

// The links whose threads still run are counted: past the pool's bound a room gets no
// connection, and a dropped link's threads end and give their place back.
TEST(ChatroomLink, APoolBoundsTheConnectionsWhoseThreadsRun) {
    auto room = net::Listener::open(0);  // takes the connections into its backlog, answers nothing
    ASSERT_TRUE(room) << room.error();
    chatroom::Pool pool(2);
    std::optional<chatroom::Link> a = pool.open("127.0.0.1", room->port(), 1, 1, false);
    std::optional<chatroom::Link> b = pool.open("127.0.0.1", room->port(), 2, 2, false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(pool.running(), 2u);
    EXPECT_FALSE(pool.open("127.0.0.1", room->port(), 3, 3, false)) << "two still run";
    a.reset();
    for (int i = 0; i < 500 && pool.running() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(pool.running(), 1u) << "a dropped link's threads end";
    EXPECT_TRUE(pool.open("127.0.0.1", room->port(), 3, 3, false));
}

// A server that grants room after room, each accepted and never answered: whatever asks for
// links, the process runs a bounded number of room threads, and a link past them is heard
// closed at once instead of waiting on a connection that never came.
TEST(ChatroomLink, AFloodOfRoomsStartsABoundedNumberOfThreads) {
    auto room = net::Listener::open(0);
    ASSERT_TRUE(room) << room.error();
    support::LogCapture log;
    const std::size_t before = support::thread_count();
    std::vector<chatroom::Link> links;
    std::size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        links.push_back(chatroom::Link::open("127.0.0.1", room->port(), std::uint16_t(i), 1, false));
        most = std::max(most, support::thread_count());
    }
    EXPECT_LE(most, before + net::LONG_LIVED);
    EXPECT_EQ(links.back().heard(), (std::vector<Heard>{Heard::Closed{}})) << "refused at once";
    EXPECT_TRUE(log.has(logged::chatroom::NOT_JOINED, support::any_text));
    links.clear();  // they leave, and their threads end
    for (int i = 0; i < 500 && support::thread_count() > before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LE(support::thread_count(), before);
}

}  // namespace
