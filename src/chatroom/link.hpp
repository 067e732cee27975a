// chatroom::Link, the game's handle of one chat room's TCP connection (apart from the game
// server's line): it logs into the room with the ticket the game server handed out, sends the
// lines the hero says, keeps itself alive and hands what the room server says back as
// chatroom::Heard events, which the frame loop drains a bounded share of at a time. Two threads
// serve each link; dropping the link makes its connection leave the room and close, and
// chatroom::Pool bounds the links whose threads still run.
// No plug-in: the friends' plug-in owns the links of its rooms.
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
#include <variant>
#include <vector>

#include "engine/sync/channel.hpp"

namespace net {
class Stream;
}

namespace chatroom {

using Bytes = std::vector<std::uint8_t>;

// The room server's port before the world's offset.
inline constexpr std::uint16_t PORT = 55980;
// Seconds without a line after which the keep-alive goes out.
inline constexpr int KEEP_ALIVE_SECS = 15;

// What the room server said, decoded.
struct HeardKinds {
    struct Member {
        std::uint8_t index = 0;
        std::string name;
        friend bool operator==(const Member&, const Member&) = default;
    };
    struct Members { std::vector<Member> list; friend bool operator==(const Members&, const Members&) = default; };
    struct Joined { Member who; friend bool operator==(const Joined&, const Joined&) = default; };
    struct Left { Member who; friend bool operator==(const Left&, const Left&) = default; };
    struct Said {
        std::uint8_t index = 0;
        std::string text;
        friend bool operator==(const Said&, const Said&) = default;
    };
    struct Closed { friend bool operator==(const Closed&, const Closed&) = default; };
};
using HeardVariant = std::variant<HeardKinds::Members, HeardKinds::Joined, HeardKinds::Left, HeardKinds::Said,
                                  HeardKinds::Closed>;
struct Heard : HeardKinds, HeardVariant {
    using HeardVariant::HeardVariant;
    friend bool operator==(const Heard& a, const Heard& b) {
        return static_cast<const HeardVariant&>(a) == static_cast<const HeardVariant&>(b);
    }
};

// [SECTION] Frames

// The login frame: C1 10 00 00, the room number (little-endian), the ticket's decimal digits
// zero-padded to 10 bytes and scrambled.
Bytes auth(std::uint16_t room, std::uint32_t ticket);
// A line said: its first 149 characters, shortened by whole characters to at most 250 bytes,
// scrambled behind C1, n + 5, 04, 00, n.
Bytes line_frame(std::string_view text);
// Constant arrays, never destroyed: the detached connection threads still send them while the
// process's static destructors run at exit.
inline constexpr std::array<std::uint8_t, 3> KEEP_ALIVE{0xC1, 0x03, 0x05};
inline constexpr std::array<std::uint8_t, 3> LEAVE{0xC1, 0x03, 0x01};
// One frame of the room server, or nothing for a frame that does not decode or is not one
// of the four kinds the client reads.
std::optional<Heard> decode(std::span<const std::uint8_t> frame);
// Reads one whole frame; any read failure (the peer closing included) is an error.
std::expected<Bytes, std::string> read(net::Stream& in);

// [SECTION] The link

// Events a link's reader queues before it waits for the frame loop to take some: a room server
// that talks faster than the client reads is slowed down instead of filling memory.
inline constexpr std::size_t HEARD_QUEUE = 256;

class Link {
public:
    // Starts the connection thread to (host, port) and returns at once; `kessa` is the key
    // family the game-server line settled on (its frames are enciphered with it). Prefer
    // Pool::open, which bounds the threads of links that are still closing.
    static Link open(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa);
    // A link with no connection at all (its lines go nowhere, it hears nothing): for tests
    // and for rooms whose thread could not be handed its channels.
    static Link loose();

    Link(Link&&) noexcept = default;
    Link& operator=(Link&&) noexcept = default;

    // Queues a line; lines said before the login wait and go after it, in order.
    void say(std::string_view text) const;
    // The events already waiting, oldest first and at most `most` of them, without blocking.
    std::vector<Heard> heard(std::size_t most = HEARD_QUEUE) const;

    // The two ends the threads use, for tests that stand in for them.
    struct Ends {
        engine::sync::Receiver<Bytes> frames;
        engine::sync::Sender<Heard> events;
    };
    static std::pair<Link, Ends> pair();

private:
    friend class Pool;
    struct Running;
    static Link start(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa,
                      std::shared_ptr<Running> running);
    Link(engine::sync::Sender<Bytes> tx, engine::sync::Receiver<Heard> rx)
        : tx_(std::move(tx)), rx_(std::make_unique<Locked>(std::move(rx))) {}
    struct Locked {
        explicit Locked(engine::sync::Receiver<Heard> r) : rx(std::move(r)) {}
        std::mutex lock;
        engine::sync::Receiver<Heard> rx;
    };
    engine::sync::Sender<Bytes> tx_;
    std::unique_ptr<Locked> rx_;
};

// The links of one owner with their connection threads counted: a link's two threads run on
// for a while after it is dropped (up to the connect wait), so a server that grants room after
// room could otherwise pile up threads and sockets without bound.
class Pool {
public:
    // At most `most` links whose threads still run.
    explicit Pool(std::size_t most = 16) : most_(most), count_(std::make_shared<std::atomic<std::size_t>>(0)) {}
    // Link::open, or none while `most` links still have threads running.
    std::optional<Link> open(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa);
    // Links whose threads have not all ended yet.
    std::size_t running() const { return count_->load(); }
    std::size_t most() const { return most_; }

private:
    std::size_t most_;
    std::shared_ptr<std::atomic<std::size_t>> count_;
};

// The room server's port for a world's port offset.
constexpr std::uint16_t port_for(std::uint16_t world) { return std::uint16_t(PORT + world); }

}  // namespace chatroom
