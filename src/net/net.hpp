// The game thread's handle of one game-server line (net::Net): starts the session thread,
// builds one packet per client request and queues it for the writer, and keeps the line's
// bookkeeping (answers still due, zone moves, own drops, used slots, logout and leave).
// This is the module's public header; it also brings net::Event and net::parse.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/sync/channel.hpp"
#include "net/addr.hpp"
#include "net/event.hpp"
#include "net/parse.hpp"
#include "net/settings.hpp"

namespace net {

struct SocketSlot;
class Shared;

// Long-lived work on threads of its own: net/background.hpp.

// Account and password of the last login request; web-front requests read them.
// The password is never logged, shown or written anywhere.
struct Credentials {
    std::string account;
    std::string password;
};
// Resource: the credentials of the last login request of any line. It outlives each line
// (a new one is made on reconnect); only the game thread touches it.
struct LastLogin {
    std::optional<Credentials> creds;

    // Keeps the account and password of a Login; other commands leave it alone.
    void remember(const Cmd& cmd);
};

class Net {
public:
    using Instant = std::chrono::steady_clock::time_point;

    // Opens a new line to `address` ("host" or "host:port"): channels, shared flags and the
    // session thread. Failing to start the thread ends the program.
    static std::unique_ptr<Net> connect(std::string_view address, Settings settings = {});

    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;
    ~Net();

    // [SECTION] Bookkeeping
    // All methods are for the game thread; the handle may be shared by reference.

    void command(Cmd cmd);   // a closed channel drops it
    void send(std::vector<std::uint8_t> packet);  // queued only while in the world
    void expect();           // an answer is due from now unless an older one still waits
    float silence() const;   // seconds the oldest due answer has waited with nothing heard; else 0
    void zone_move();
    bool zone_moving() const;  // a zone move began less than 3 s ago
    void arrived();
    bool ours(std::uint8_t x, std::uint8_t y) const;  // this client dropped at (x, y) less than 3 s ago
    std::vector<std::uint8_t> used();  // inventory slots used since the last call
    void mute();
    void cut();
    void logout(std::uint8_t kind);  // 0 quit, 1 back to character select, 2 back to the server list
    void leave(std::string_view reason, bool wait);

    bool in_world() const { return in_world_->load(); }
    bool has_left() const { return left_->load(); }
    std::uint8_t logout_kind() const { return logout_kind_.load(); }
    // The switches this line shares with its session and writer threads (net/frames.hpp).
    Shared& shared() const { return *shared_; }

    // The event receiver, locked for one drain (online::pump).
    struct EventsLock {
        std::unique_lock<std::mutex> guard;
        engine::sync::Receiver<Event>* events;
        engine::sync::Receiver<Event>* operator->() const { return events; }
        engine::sync::Receiver<Event>& operator*() const { return *events; }
    };
    EventsLock events();

    // [SECTION] Requests
    // Ids are 16-bit object ids, written big-endian unless said otherwise.

    void chat(std::string_view name, std::string_view text);
    void close_npc();
    void add_stat(std::uint8_t stat);
    void attack(std::uint16_t target, std::uint8_t dir);
    void step(std::uint8_t x, std::uint8_t y, std::uint8_t dir);
    void warp(std::uint16_t entry);
    void pickup(std::uint16_t id);
    void talk(std::uint16_t npc);
    void buy(std::uint8_t slot);
    void sell(std::uint8_t slot);
    void skill(std::uint16_t skill, std::uint16_t target);
    void area_skill(std::uint16_t skill, std::uint8_t x, std::uint8_t y, std::uint8_t dir, std::uint16_t target);
    void consume(std::uint8_t slot);
    void consume_on(std::uint8_t slot, std::uint8_t target);
    void move_item(std::uint8_t from_place, std::uint8_t from_slot, std::uint8_t to_place, std::uint8_t to_slot);
    void drop_item(std::uint8_t slot, std::uint8_t x, std::uint8_t y);
    void enter_gate(std::uint16_t gate, std::uint8_t x, std::uint8_t y);
    void ping(std::uint32_t value, std::uint16_t second);

    // A handle over bare channels with no session thread, for tests of the request bytes and
    // the bookkeeping: the returned receivers see what the handle queues.
    struct Loose;
    static Loose loose(Settings settings = {});

private:
    Net() = default;
    Instant now() const { return settings_.clock(); }
    bool queue(std::vector<std::uint8_t> packet);

    // A request still waiting for any server frame: since when, and how many frames had been
    // heard then.
    struct Pending {
        Instant at;
        std::uint64_t heard = 0;
    };
    struct Drop {
        std::uint8_t x, y;
        Instant at;
    };

    Settings settings_;
    std::optional<engine::sync::Sender<std::vector<std::uint8_t>>> packets_;
    std::optional<engine::sync::Sender<Cmd>> commands_;
    std::shared_ptr<std::atomic<bool>> in_world_;
    std::shared_ptr<SocketSlot> socket_;
    std::shared_ptr<std::atomic<bool>> left_;
    std::shared_ptr<Shared> shared_;
    mutable std::mutex events_lock_;
    std::optional<engine::sync::Receiver<Event>> events_;
    mutable std::mutex zone_lock_;
    std::optional<Instant> zone_move_;
    mutable std::mutex dropped_lock_;
    std::vector<Drop> dropped_;
    std::mutex consumed_lock_;
    std::vector<std::uint8_t> consumed_;
    std::mutex ended_lock_;
    std::optional<engine::sync::Receiver<std::monostate>> ended_;
    mutable std::mutex expecting_lock_;
    std::optional<Pending> expecting_;
    std::atomic<std::uint8_t> logout_kind_{255};
    std::atomic<bool> waited_{false};
};

struct Net::Loose {
    std::unique_ptr<Net> net;
    engine::sync::Receiver<std::vector<std::uint8_t>> packets;
    engine::sync::Receiver<Cmd> commands;
    engine::sync::Sender<Event> events;
    std::optional<engine::sync::Sender<std::monostate>> ended;  // reset it to end the "session"
    std::shared_ptr<std::atomic<bool>> in_world;
    std::shared_ptr<SocketSlot> socket;
    std::shared_ptr<Shared> shared;
};

}  // namespace net
