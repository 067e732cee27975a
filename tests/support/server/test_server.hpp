// Scripted test game server for loopback tests and the vorn-testserver tool.
// It listens on two loopback ports (the entry server and the game server), speaks the line's
// framing with the server side of the built-in key sets, signs identity answers with the
// test P-256 key, and plays one script of steps per port.
//
// Using it in a test:
//
//     using namespace testserver;
//     Config cfg;
//     cfg.entry = dev_entry();                       // or product_entry(), old_entry(7)
//     cfg.game = {hello(), login("hero", "secret", 1),
//                 expect(0xF3, 0x00), send(char_list({{"Knight", 50, 0x20}})),
//                 expect(0xF3, 0x03), send(char_info(0, 130, 120))};
//     auto server = Server::start(std::move(cfg)).value();
//     ... start a session on server->address() ...
//     EXPECT_THAT(server->wait(2s), IsEmpty());       // every step passed
//
// Steps run in order on the accepted connection. `expect` reads the client's next frame (plain:
// deciphered and, on the game line, with the XOR chain undone) and fails the script when its
// head code and sub-code or its check differ; `send` writes a frame (C3/C4 enciphered with the
// server's counter); `send_raw` writes bytes as they are (for crafted bad frames); `flood`
// writes one frame many times as fast as the client takes it; `silent` waits; `close` shuts
// the connection; `live` serves requests while sending timed frames of its own. After the last step the server keeps reading and
// recording frames until the client closes or the server stops.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "net/frames.hpp"
#include "net/socket.hpp"

namespace testserver {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// What a step can see while the script plays.
struct Context {
    std::uint16_t game_port = 0;  // port of the game listener (for the entry server's answers)
    Bytes last;                   // the client's last frame, plain
};

// Returns a description of what is wrong with a client frame, or nullopt when it is right.
using Check = std::function<std::optional<std::string>(const Bytes&)>;
using Make = std::function<Bytes(const Context&)>;

struct Expect {
    std::optional<std::array<std::uint8_t, 2>> code;  // head code and sub-code; nullopt: any frame
    Check check;                                      // optional further check
};
struct Send {
    Make make;
    bool raw = false;  // true: written as it is, never enciphered
};
struct Flood {
    Bytes frame;
    std::size_t count = 0;
};
struct Silent {
    std::chrono::milliseconds wait;
    std::shared_ptr<std::atomic<bool>> go;  // ends the wait early once set
};
struct Close {};
// What a Serve step does with one client frame: the frames it sends back, and whether the
// step is over (the script goes on with its next step).
struct Answer {
    std::vector<Bytes> frames;
    bool done = false;
};
struct Serve {
    std::function<Answer(const Bytes&)> answer;
};
// Frames a Live step sends unasked; called with the time since the step began.
using Tick = std::function<std::vector<Bytes>(std::chrono::milliseconds)>;
struct Live {
    std::function<Answer(const Bytes&)> answer;
    Tick tick;
    std::chrono::milliseconds every{50};
};
using Step = std::variant<Expect, Send, Flood, Silent, Close, Serve, Live>;
using Script = std::vector<Step>;

// [SECTION] Steps

Step expect(std::uint8_t code, std::uint8_t sub, Check check = {});
Step expect_any();
Step send(Bytes frame);
Step send_with(Make make);
Step send_raw(Bytes wire);
// Writes `frame` (a plain C1 or C2 frame of at least 8 bytes, sent as it is) `count` times,
// its bytes 4 to 7 carrying the running number 0, 1, ... (little-endian). The writes wait
// while the client reads nothing.
Step flood(Bytes frame, std::size_t count);
Step silent(std::chrono::milliseconds wait);
// Waits until the test sets `go` (or `limit` passes): a script paced by what the client shows,
// not by guesses at how fast a busy machine draws.
Step hold(std::shared_ptr<std::atomic<bool>> go, std::chrono::milliseconds limit = std::chrono::seconds(30));
Step close();
// Answers every client frame through `answer` (frames sent back enciphered as `send` does)
// until it says the step is over; for servers that take requests in any order.
Step serve(std::function<Answer(const Bytes&)> answer);
// Serves as `serve` does and besides calls `tick` about every `every`, sending what it gives;
// for a server that also speaks unasked. Both run on the line's thread, one at a time. The
// client leaving ends the step (and the script) without a failure; an Answer's `done` is unused.
Step live(std::function<Answer(const Bytes&)> answer, Tick tick, std::chrono::milliseconds every = 50ms);

// [SECTION] Frames

// A frame of `kind` (0xC1..0xC4) with `body` after the header; the length field is filled in.
Bytes frame(std::uint8_t kind, const Bytes& body);
// C1 frame of head code, sub-code and the rest.
Bytes c1(std::uint8_t code, std::uint8_t sub, const Bytes& rest = {});

// The game server's hello (F1 00).
Step hello();
// Expects the login packet for exactly this account spelling and password, and answers `code`
// (1 = accepted; see the login answer codes). Two steps.
Script login(std::string_view account, std::string_view password, std::uint8_t code = 1);
// Checks every byte of a login packet.
Check login_check(std::string_view account, std::string_view password);
// Expects any well-formed login packet and accepts it (the developer tool).
Script login_any();

// One character of a list frame.
struct Char {
    std::string name;
    std::uint16_t level = 1;
    std::uint8_t class_byte = 0;  // as the record carries it
    // The 26 bytes of the appearance block behind the class byte; 0xFF: nothing worn.
    std::array<std::uint8_t, 26> look = nothing();

    static constexpr std::array<std::uint8_t, 26> nothing() {
        std::array<std::uint8_t, 26> a{};
        a.fill(0xFF);
        return a;
    }
};
// C1 F3 00 list with 44-byte records (34 or 16 give the shorter record forms).
Bytes char_list(const std::vector<Char>& chars, std::uint8_t class_flags = 0, std::size_t record = 44);
// The create answer (F3 01) for a made character.
Bytes created(std::string_view name, std::uint16_t level, std::uint8_t class_byte);
// C3 F3 03 character info of `length` bytes (86 is the full form; shorter ones are cut).
struct Info {
    std::uint16_t map = 0;
    std::uint8_t x = 0, y = 0;
    std::uint64_t exp = 0;
    std::uint32_t life = 0, mana = 0, life_max = 0, mana_max = 0;
    std::uint32_t shield = 0, shield_max = 0, value = 0;
    std::array<std::uint16_t, 5> stats{};
    std::uint16_t points = 0;
    std::uint16_t ability = 0, ability_max = 0;
};
Bytes char_info(const Info& info, std::size_t length = 86);

// The character-select screen of a server: creates (any free name of 4 to 10 bytes), deletes
// (any listed name, any password) and, once a listed character is selected, enters map 0 at
// (130, 125) with it. Other frames go unanswered.
Step select_screen(std::vector<std::string> names);

// The game line of a tiny world: any login is accepted, the list holds one character
// `name` (level 1, first class), characters can be created and deleted, and selecting one
// enters map 0 at (130, 125).
Script tiny_world(std::string_view name);

// [SECTION] Entry-server scripts

// A development server: answers F4 03 with the game port.
Script dev_entry();
// A product server: the product mark, then a signed identity answer (one signature bit
// flipped when `flip`).
Script product_entry(bool flip = false);
// A server that finds the client too old; with `patch` the answer names the patch it wants.
Script old_entry(std::optional<std::uint8_t> patch);
// The signed identity answer to the request in ctx.last.
Bytes identity_answer(const Context& ctx, bool flip);

// The test key's public point; a client trusts it only when its settings name it
// (net::Settings::identity_key), never by default.
extern const std::array<std::uint8_t, 65> PUBLIC_KEY;

// [SECTION] Ciphers

// The server's side of one line's ciphers: deciphers what the client sends (with the inverse
// multipliers of the client's outgoing set, then undoes the XOR chain when `chained`) and
// enciphers what it sends back (the inverse of the client's incoming set, no chain).
struct ServerCipher {
    explicit ServerCipher(bool kessa, bool chained = true);
    std::expected<Bytes, std::string> read(net::Stream& in);
    Bytes seal(Bytes plain);

    net::Modulus in, out;
    std::array<std::uint8_t, 32> table{};
    bool chained = true;
};

// [SECTION] The server

struct Config {
    Script entry = dev_entry();
    Script game;
    bool product_keys = false;               // key family of the game line
    std::uint16_t entry_port = 0;            // 0: any free port
    std::uint16_t game_port = 0;             // 0: any free port
    std::chrono::milliseconds step_timeout = 5s;    // how long an expect waits for a frame
    std::chrono::milliseconds accept_timeout = 5s;  // how long the game line waits for the client
                                                    // once the entry line has one
};

class Server {
public:
    // Opens both listeners and starts playing; the error text when a port cannot be opened.
    static std::expected<std::unique_ptr<Server>, std::string> start(Config config);
    ~Server();  // stops and joins

    std::uint16_t entry_port() const { return entry_port_; }
    std::uint16_t game_port() const { return game_port_; }
    // "127.0.0.1:<entry port>": the address a session dials.
    std::string address() const;

    // Waits until both scripts have played (or `timeout` passes); the failures so far,
    // empty when every step passed. A script that has not finished in time is a failure.
    std::vector<std::string> wait(std::chrono::milliseconds timeout);
    // Waits until both connections are over (the client left or the server closed), up to
    // `timeout`; true when they are.
    bool wait_closed(std::chrono::milliseconds timeout);
    // Whether a client connected to the game port.
    bool game_connected() const { return game_connected_.load(); }
    // Every frame the client sent on the game line, plain, in order (also after the script).
    std::vector<Bytes> received() const;
    // Ends both connections and threads.
    void stop();

    struct Impl;

private:
    Server() = default;
    std::unique_ptr<Impl> impl_;
    std::uint16_t entry_port_ = 0, game_port_ = 0;
    std::atomic<bool> game_connected_{false};
    friend struct Impl;
};

}  // namespace testserver
