// The built client against hostile peers on loopback, as a player runs it: a game server that
// floods the client with room grants, walks to far tiles, letters, message boxes and ground
// items; a chat-room server that announces ever-new members; a web front whose answers are
// huge. Each run is bounded in time and traffic; the client keeps its lists to their caps
// (each cap said once), stays within its memory bound, and closes soon after SIGTERM.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chatroom/link.hpp"
#include "fixture.hpp"
#include "net/addr.hpp"
#include "net/socket.hpp"
#include "support/server/friends_world.hpp"
#include "support/server/world.hpp"
#include "vocab/friends/messenger.hpp"
#include "support/paths/paths.hpp"

namespace {

using namespace dev_client;
using testserver::Bytes;

// How often a line of the client's output shows.
std::size_t count(const std::string& output, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = output.find(part); at != std::string::npos; at = output.find(part, at + part.size())) ++n;
    return n;
}

// A notice the server sends when a flood is over: its line in the client's output is the
// mark to close on.
Bytes notice(std::string_view text) { return testserver::frame(0xC1, cat({{0x0D, 1}, Bytes(9, 0), dev_client::text(text)})); }
std::string notice_line(std::string_view text) { return fmt::format("chat: notice 1 {}", text); }

// [SECTION] A hostile chat-room server

// Listens on 55980 plus the smallest free offset (the client dials 55980 plus its world offset);
// each connection is held (`joins` 0) or, after the login, told of new member after new member
// until `joins` are sent, then of a line said, "flood over".
class HostileRooms {
public:
    static std::unique_ptr<HostileRooms> start(std::size_t joins) {
        auto r = std::unique_ptr<HostileRooms>(new HostileRooms);
        r->joins_ = joins;
        for (std::uint16_t offset = 0; offset < 2000 && !r->listener_.port(); ++offset)
            if (auto l = net::Listener::open(std::uint16_t(chatroom::PORT + offset))) r->listener_ = std::move(*l);
        if (!r->listener_.port()) return nullptr;
        r->accepting_ = std::thread([p = r.get()] { p->accept_loop(); });
        return r;
    }
    ~HostileRooms() {
        stop_ = true;
        listener_.shutdown();
        accepting_.join();
        for (std::thread& t : serving_) t.join();
    }
    std::uint16_t offset() const { return std::uint16_t(listener_.port() - chatroom::PORT); }
    std::size_t connections() const { return connections_; }

private:
    HostileRooms() = default;
    void accept_loop() {
        while (!stop_) {
            auto s = listener_.accept(std::chrono::milliseconds(200));
            if (!s) continue;
            ++connections_;
            serving_.emplace_back([this, sock = std::make_shared<net::Socket>(std::move(*s))] { serve(*sock); });
        }
    }
    void serve(net::Socket& sock) {
        sock.set_read_timeout(std::chrono::milliseconds(200));
        std::array<std::uint8_t, 16> login{};
        while (!stop_) {
            auto got = sock.read_exact(login);
            if (got) break;
            if (!got.error().timeout) return;
        }
        for (std::size_t i = 0; i < joins_ && !stop_; ++i) {
            const std::string name = fmt::format("J{}", i);
            Bytes f = {0xC1, 15, 0x01, 0x00, std::uint8_t(i)};
            f.insert(f.end(), name.begin(), name.end());
            f.resize(15, 0);
            if (!sock.write_all(f)) return;  // the client is gone
        }
        if (joins_ && !stop_) (void)sock.write_all(chatroom::line_frame("flood over"));
        std::array<std::uint8_t, 64> sink{};
        while (!stop_)
            if (auto got = sock.read_exact(std::span(sink).first(1)); !got && !got.error().timeout) return;
    }

    net::Listener listener_;
    std::size_t joins_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> connections_{0};
    std::thread accepting_;
    std::vector<std::thread> serving_;
};

// [SECTION] A hostile web front

// Answers every request with `size` bytes of `fill` after `head` (a 200 with its length),
// written as the client takes it; at most `most` requests.
class HostileFront {
public:
    static std::unique_ptr<HostileFront> start(std::string head, char fill, std::size_t size) {
        auto f = std::unique_ptr<HostileFront>(new HostileFront);
        auto l = net::Listener::open(0);
        if (!l) return nullptr;
        f->listener_ = std::move(*l);
        f->head_ = std::move(head), f->fill_ = fill, f->size_ = size;
        f->serving_ = std::thread([p = f.get()] { p->loop(); });
        return f;
    }
    ~HostileFront() {
        stop_ = true;
        listener_.shutdown();
        serving_.join();
    }
    std::string host_port() const { return fmt::format("127.0.0.1:{}", listener_.port()); }
    std::vector<std::string> paths() const {
        std::lock_guard g(lock_);
        return paths_;
    }

private:
    HostileFront() = default;
    void loop() {
        for (std::size_t served = 0; !stop_ && served < 64;) {
            auto s = listener_.accept(std::chrono::milliseconds(200));
            if (!s) continue;
            ++served;
            answer(*s);
        }
    }
    void answer(net::Socket& sock) {
        sock.set_read_timeout(std::chrono::seconds(5));
        std::string request;
        std::array<std::uint8_t, 1> c{};
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
            if (!sock.read_exact(c)) return;
            request += char(c[0]);
        }
        const std::size_t sp = request.find(' ');
        {
            std::lock_guard g(lock_);
            paths_.push_back(request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1));
        }
        const std::string reply = fmt::format("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                                              head_.size() + size_, head_);
        if (!sock.write_all(std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()))) return;
        const std::vector<std::uint8_t> chunk(64 * 1024, std::uint8_t(fill_));
        for (std::size_t left = size_; left > 0 && !stop_;) {
            const std::size_t n = std::min(left, chunk.size());
            if (!sock.write_all(std::span(chunk).first(n))) return;  // the client stopped reading
            left -= n;
        }
    }

    net::Listener listener_;
    std::string head_;
    char fill_ = '\n';
    std::size_t size_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    std::vector<std::string> paths_;
    std::thread serving_;
};

// [SECTION] The runs

class Hostile : public ClientRun {
protected:
    // A run whose game line sends what `tick` gives once the hero is in the world, closed once
    // the output shows `marks`; through the chat-room server `rooms` when given.
    Outcome flooded(testserver::Tick tick, std::vector<std::string> marks, std::map<std::string, std::string> vars = {},
                    const HostileRooms* rooms = nullptr) {
        world = {testserver::live(world_answers, std::move(tick))};
        start_server();
        if (!server) return {};
        if (rooms) {
            // The room's port is 55980 plus the world offset, which shifts the game port too.
            const std::uint16_t offset = rooms->offset();
            const auto [host, port] = net::addr(server->address());
            vars["VORN_WORLD"] = std::to_string(offset);
            vars["VORN_SERVER"] = fmt::format("{}:{}", host, port - offset);
        }
        return client(std::move(vars), dev_client::Quit{std::move(marks)});
    }
    // The run's output, its peak memory and its close, kept as "hostile-<test>.log" in the build
    // folder for a look (the frame rate shows in its "quality:" lines).
    void keep(const Outcome& r) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::ofstream(fs::path(support::binary_dir()) / fmt::format("hostile-{}.log", info->name()))
            << std::string_view(r.output) << fmt::format("test: peak memory {} KiB, closed {} s after SIGTERM\n", r.max_rss_kib,
                                       r.close_secs ? std::to_string(*r.close_secs) : std::string("never"));
    }
    void expect_bounded(const Outcome& r) {
        keep(r);
        ASSERT_FALSE(r.timed_out) << r.output;
        EXPECT_EQ(r.exit_code, 0) << r.output;
        ASSERT_TRUE(r.close_secs) << "the mark never showed\n" << r.output;
        EXPECT_LT(*r.close_secs, 10.0) << "only a client that ignores the close takes this long";
        EXPECT_LT(r.max_rss_kib, MEMORY_BOUND_KIB) << r.output;
    }
};

// Unasked room grants, each with another friend: only a room with a window gets a connection,
// and a close in the midst of it ends the client cleanly (the links' threads used to outlive
// the constants they send).
TEST_F(Hostile, RoomGrantsFloodThenACloseOpenOnlyTheRoomsWithAWindow) {
    auto rooms = HostileRooms::start(0);
    ASSERT_TRUE(rooms);
    const auto ticks = std::make_shared<std::uint32_t>(0);
    const Outcome r = flooded(
        [ticks](std::chrono::milliseconds) {
            const std::uint32_t n = (*ticks)++;
            std::vector<Bytes> out;
            for (std::uint32_t i = n * 40; i < (n + 1) * 40 && n < 20; ++i)
                out.push_back(testserver::room_answer_frame(fmt::format("F{}", i), {std::uint16_t(i), i}, 1));
            if (n == 20) out.push_back(notice("grants over"));
            return out;
        },
        {notice_line("grants over")}, {}, rooms.get());
    expect_bounded(r);
    EXPECT_LE(rooms->connections(), friends::MAX_ROOMS) << "a connection for a grant without a window";
    EXPECT_GE(rooms->connections(), 1u) << r.output;
}

// A room server announcing ever-new members: the room keeps its cap of them (said once) and
// the frame loop takes a bounded share of the flood each frame.
TEST_F(Hostile, ARoomsJoinFloodIsCappedAndTheClientStaysSmall) {
    auto rooms = HostileRooms::start(5'000);
    ASSERT_TRUE(rooms);
    const auto granted = std::make_shared<bool>(false);
    const Outcome r = flooded(
        [granted](std::chrono::milliseconds) {
            if (std::exchange(*granted, true)) return std::vector<Bytes>{};
            return std::vector<Bytes>{testserver::room_answer_frame("Rosk", {1, 4711}, 1)};
        },
        {"members; \"J64\" and later ones are not kept", "flood over"}, {}, rooms.get());
    expect_bounded(r);
    EXPECT_EQ(count(r.output, "and later ones are not kept"), 1u) << r.output;
}

// Creatures in view walking to far tiles by the thousand: a frame searches only a few paths.
TEST_F(Hostile, AWalkFloodToFarTilesKeepsTheClientRunning) {
    const auto ticks = std::make_shared<std::size_t>(0);
    const Outcome r = flooded(
        [ticks](std::chrono::milliseconds) {
            const std::size_t n = (*ticks)++;
            if (n == 0) return creatures(1, 300);
            std::vector<Bytes> out;
            for (std::uint16_t id = 1; id <= 300 && n <= 40; ++id) {
                const std::uint8_t far = n % 2 ? 250 : 5;
                out.push_back(testserver::walk_frame(id, {std::uint8_t(110 + id % 40), std::uint8_t(105 + id / 40)}, {far, far}));
            }
            if (n == 41) out.push_back(notice("walk flood over"));
            return out;
        },
        {notice_line("walk flood over")});
    expect_bounded(r);
}

// A letter for every 16-bit key: the box keeps what its size says, said once.
TEST_F(Hostile, LettersBeyondTheBoxSizeAreNotKept) {
    const auto ticks = std::make_shared<std::size_t>(0);
    const Outcome r = flooded(
        [ticks](std::chrono::milliseconds) {
            const std::size_t n = (*ticks)++;
            std::vector<Bytes> out;
            if (n == 0) out.push_back(testserver::friend_list_frame(testserver::PostBox{}));
            for (std::size_t k = n * 4096; k < (n + 1) * 4096 && k < 65536; ++k)
                out.push_back(testserver::letter_head_frame(std::uint16_t(k), {"Spam", "2026-12-19", "Buy now", "", false}, 0));
            if (n == 16) out.push_back(notice("letters over"));
            return out;
        },
        {"the letter box holds 20 letters already", notice_line("letters over")});
    expect_bounded(r);
    EXPECT_EQ(count(r.output, "the letter box holds"), 1u) << r.output;
}

// Thousands of server-driven boxes: a box like one waiting is not queued again and a few of a
// kind wait. One Enter answers the notice; the guild's join requests take no keys, so the
// keyboard is the player's again at once: the next Enter opens the chat line, and the line
// typed reaches the server.
TEST_F(Hostile, ABoxPileIsClearedByAFewPressesAndTheChatTypesAgain) {
    const auto sent = std::make_shared<bool>(false);
    world = {testserver::live(world_answers, [sent](std::chrono::milliseconds) {
        std::vector<Bytes> out;
        if (std::exchange(*sent, true)) return out;
        for (int i = 0; i < 2000; ++i) {
            out.push_back(testserver::frame(0xC1, {0xC1, 3}));                      // "friend list full", one box
            out.push_back(testserver::frame(0xC1, {0x50, 0x01, std::uint8_t(i)}));  // guild join questions, five boxes
        }
        return out;
    })};
    // The hero is in the world within 3 s of the run's clock; the boxes come right after.
    const fs::path shot = root / "boxes.png";
    const Outcome r = client({{"VORN_TYPE", std::string(60, '~') + "|" + "|no more boxes|"},
                              {"VORN_SHOT", shot.string()},
                              {"VORN_SHOT_AT", "16"}});
    keep(r);
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(count(r.output, "wait already;"), 1u) << "the guild's cap, said once\n" << r.output;
    const std::string said = "no more boxes";
    bool reached = false;
    for (const Bytes& f : server->received())
        reached = reached || std::search(f.begin(), f.end(), said.begin(), said.end()) != f.end();
    EXPECT_TRUE(reached) << "the keyboard was held past the boxes\n" << r.output;
    EXPECT_LT(r.max_rss_kib, MEMORY_BOUND_KIB) << r.output;
}

// Every object id lying on the ground: the view keeps its cap of drops, said once.
TEST_F(Hostile, AGroundFloodIsCapped) {
    const auto ticks = std::make_shared<std::size_t>(0);
    const Outcome r = flooded(
        [ticks](std::chrono::milliseconds) {
            const std::size_t n = (*ticks)++;
            std::vector<Bytes> out;
            for (std::size_t f = n * 16; f < (n + 1) * 16 && f * 250 < 32768; ++f) {
                Bytes body = {0x20, 0};
                for (std::size_t id = f * 250; id < std::min<std::size_t>((f + 1) * 250, 32768); ++id, ++body[1])
                    body = cat({body, {std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(id % 256), std::uint8_t(id / 256), 0xE0, 13, 0, 1, 0}});
                out.push_back(testserver::frame(0xC2, body));
            }
            if (n == 9) out.push_back(notice("ground flood over"));
            return out;
        },
        {"drops lie in view already", notice_line("ground flood over")});
    expect_bounded(r);
    EXPECT_EQ(count(r.output, "drops lie in view already"), 1u) << r.output;
}

// A web front answering every request with 64 MiB: the version notice, the wiki share and the
// map window's NPC list (opened by Tab) are each refused past what they can hold, as they come.
TEST_F(Hostile, HugeWebAnswersAreRefusedAsTheyCome) {
    auto front = HostileFront::start("", '\n', 64u << 20);
    ASSERT_TRUE(front);
    const Outcome r = flooded([](std::chrono::milliseconds) { return std::vector<Bytes>{}; },
                              {"/npcs?map=0", "the answer is too large"},
                              {{"VORN_FRONT", front->host_port()}, {"VORN_INPUT", "12 key Tab"}});
    expect_bounded(r);
    EXPECT_GE(count(r.output, "the answer is too large"), 1u) << r.output;
    const auto asked = front->paths();
    EXPECT_TRUE(std::ranges::any_of(asked, [](const std::string& p) { return p.starts_with("/npcs"); })) << r.output;
}

// The log going to a file under a file-size limit: a write past it fails, and the client runs
// on instead of being killed by SIGXFSZ at the first line too many; a close ends it as usual.
TEST_F(Hostile, AFileSizeLimitOnTheLogDoesNotEndTheClient) {
    start_server();
    ASSERT_TRUE(server);
    const fs::path log_file = root / "client.log";
    std::vector<std::string> env = support::child_environment(run_vars({}));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    constexpr rlim_t LIMIT = 4096;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        const rlimit limit{LIMIT, LIMIT};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::execve(exe.c_str(), std::array{const_cast<char*>(exe.c_str()), static_cast<char*>(nullptr)}.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    bool ended = false;
    const auto full = [&] {
        std::error_code ec;
        return fs::file_size(log_file, ec) >= LIMIT;
    };
    // Some time past the limit, then the close.
    for (int i = 0; i < 600 && !(ended = ::waitpid(pid, &status, WNOHANG) != 0) && !full(); ++i) std::this_thread::sleep_for(100ms);
    for (int i = 0; i < 20 && !ended; ++i) {
        std::this_thread::sleep_for(100ms);
        ended = ::waitpid(pid, &status, WNOHANG) != 0;
    }
    const bool ran_on = !ended;
    if (!ended) ::kill(pid, SIGTERM);
    for (int i = 0; i < 200 && !ended; ++i) {
        std::this_thread::sleep_for(100ms);
        ended = ::waitpid(pid, &status, WNOHANG) != 0;
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    std::ifstream in(log_file);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(ran_on) << "ended by " << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "itself") << "\n" << log;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "closed by SIGTERM as usual\n" << log;
    EXPECT_EQ(log.size(), LIMIT) << "the log fills the limit, no more";
}

}  // namespace
