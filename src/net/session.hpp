// The session thread of one game-server line: dial, entry-server exchange, server identity,
// login, character phase (list, create, delete, select), entering the world and the
// in-world read loop; plus the writer thread that puts the game's packets on the wire.
// Results reach the game only as net::Event values on the bounded event channel.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sync/channel.hpp"
#include "net/event.hpp"
#include "net/frames.hpp"
#include "net/parse.hpp"
#include "net/settings.hpp"
#include "net/socket.hpp"

namespace net {

using Events = engine::sync::Sender<Event>;
using Commands = engine::sync::Receiver<Cmd>;
using Packets = engine::sync::Sender<Bytes>;
using PacketQueue = engine::sync::Receiver<Bytes>;

// The socket the game thread may shut down to end a blocked read (net::hang_up).
struct SocketSlot {
    std::mutex lock;
    std::optional<Socket> sock;
    bool over = false;  // hung up: a socket stored later is shut down at once
};
using SocketHolder = std::shared_ptr<SocketSlot>;

// Takes the stored socket out, shuts it down both ways and closes it; whether there was one.
// The line stays hung up.
bool hang_up(SocketSlot& holder);
// Whether hang_up has run on this line.
bool hung_up(SocketSlot& holder);

// The event channel of a line, bounded by settings.event_queue.
std::pair<engine::sync::Sender<Event>, engine::sync::Receiver<Event>> event_channel(const Settings& settings);

// Everything one session thread owns or shares with the game thread's handle.
struct SessionEnds {
    Events events;
    PacketQueue packet_queue;  // handed to the writer thread after the login
    Packets packets;           // the session queues its own character-phase requests here
    Commands commands;
    SocketHolder socket = std::make_shared<SocketSlot>();
    std::shared_ptr<std::atomic<bool>> in_world = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> left = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<Shared> line = std::make_shared<Shared>();
    // Dropped when the session ends: the game sees its receiver disconnect.
    std::optional<engine::sync::Sender<std::monostate>> ended;

    // Hands an event to the game. The event channel is bounded: while the game's queue is
    // full this waits, so the session reads nothing more and TCP slows the server down;
    // nothing is lost. While waiting it watches the line: once we have left on purpose the
    // game takes no more events, so a full queue drops them (true: read on until the server
    // lets us go); after a hang-up, or with the game's end gone, it gives up (false: the
    // line is over).
    bool deliver(Event e) const;
};

// Runs the whole line; a value is a quiet end (refusals already reported), an error ends it.
[[nodiscard]] std::expected<void, std::string> session(std::string_view address, SessionEnds& ends, const Settings& settings);
// Body of the session thread: runs session, reports "offline: {text}" unless the line was
// left on purpose, hangs up and drops every channel end.
void session_thread(std::string address, SessionEnds ends, Settings settings);

// Writes every queued packet enciphered with `keys` until the channel closes, an empty
// packet arrives (shuts the write side) or a write fails; drops them while `line` is muted.
void writer(PacketQueue packets, Socket sock, Modulus keys, std::shared_ptr<const Shared> line);

// [SECTION] Steps, exposed for tests

[[nodiscard]] std::expected<Socket, std::string> dial_one(std::string_view host, std::uint16_t port, const Settings& s);
[[nodiscard]] std::expected<Socket, std::string> dial(std::string_view host, std::uint16_t port, const Settings& s);

using Nonce = std::array<std::uint8_t, 16>;
// 16 bytes from the system's random source.
Nonce nonce();
// Sets up the crypto library once, on the calling thread, and keeps it for the whole process:
// session threads are detached and may still verify an answer while the process exits, after
// the library's own exit-time clean-up would have run.
void prepare_crypto();
std::string proof_name(std::string_view address);
Bytes proof_request(const Nonce& nonce, std::string_view name);
struct Proof {
    std::uint16_t port = 0;
    bool verified = false;
};
[[nodiscard]] std::expected<Proof, std::string> proof_reply(std::span<const std::uint8_t> answer, const Nonce& nonce,
                                              std::string_view name, std::span<const std::uint8_t, 65> key);
enum class Settle { go_on = 1, refused = 2 };
// Going on marks `line` as a product line when the server is ours and proved it.
Settle settle(bool product, bool verified, std::string_view name, const Events& events, const Settings& s,
              Shared& line);

inline constexpr std::string_view UPDATING = "Kessa Zuvivaz's servers are updating. Try again in a few minutes.";
inline constexpr std::string_view UNPROVEN = "This server could not prove that it is a Kessa Zuvivaz server.";

std::vector<std::string> login_names(std::string_view account);
Bytes login_packet(std::string_view account, std::string_view password);
// nullopt: accepted; a text: refused; an error: the answer is too short.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> login_refused(std::span<const std::uint8_t> answer);
Bytes select_packet(std::string_view name);

[[nodiscard]] std::expected<Cmd, std::string> command(Commands& commands, Socket& sock, const Settings& s);
[[nodiscard]] std::expected<void, std::string> enter(std::span<const std::uint8_t> frame, const CharInfo& chosen,
                                                     const SessionEnds& ends);

// One character of the list and its raw class number.
struct Listed {
    CharInfo info;
    std::uint8_t raw_class = 0;
};
// nullopt for a frame too short to hold records (fewer than 8 bytes with a non-zero count).
std::optional<std::vector<Listed>> roster(std::span<const std::uint8_t> frame);
// The character a successful create answer (F3 01, result 1) describes; nullopt otherwise.
std::optional<Listed> created(std::span<const std::uint8_t> answer);
WornSet appearance_equip(std::span<const std::uint8_t> block);
// The events of a character-info frame (F3 03) for the chosen character, in the order the
// session sends them; nothing for a frame too short to place the character.
std::optional<std::vector<Event>> entered(std::span<const std::uint8_t> frame, const CharInfo& chosen);

}  // namespace net
