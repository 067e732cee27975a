// The line handle: start of the session thread, the request packets byte by byte, and the
// bookkeeping the game asks about (answers due, zone moves, own drops, used slots, leaving).
// Index:
//   [SECTION] Helpers
//   [SECTION] Lifecycle
//   [SECTION] Bookkeeping
//   [SECTION] Logout and leave
//   [SECTION] Requests
#include "net/net.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/sync/thread.hpp"
#include "net/background.hpp"
#include "net/frames.hpp"
#include "net/session.hpp"

namespace net {

namespace {

// Turns the game's requests into packets and remembers what the game will ask about them later.
// Most requests go through send() or check in_world() themselves, so outside the world they vanish
// silently; queue() has no such check, which lets a logout and the closing mark through.
// Bookkeeping is stamped with the settings' clock and guarded by one mutex per topic, and it is
// noted before the matching packet is queued. A line ends through leave(), which logout() also
// calls for the kinds that close it.
constexpr auto FRESH = std::chrono::seconds(3);  // how long a zone move or a drop stays ours

// Writes to stderr as well as the log before aborting. It never returns, so connect() cannot hand
// out a handle without a session.
[[noreturn]] void no_thread() {
    engine::log::error("net: failed to spawn thread");
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
}

void push16be(Bytes& p, std::uint16_t v) {
    p.push_back(std::uint8_t(v >> 8));
    p.push_back(std::uint8_t(v));
}

void push16le(Bytes& p, std::uint16_t v) {
    p.push_back(std::uint8_t(v));
    p.push_back(std::uint8_t(v >> 8));
}

// Lowest byte first: 0x01020304 goes out as 04 03 02 01.
void push32le(Bytes& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p.push_back(std::uint8_t(v >> (8 * i)));
}

// The trailing space is part of the match: "/MOVE town" passes, while "/move" alone and "/mover x"
// do not.
bool starts_with_move(std::string_view t) {
    constexpr std::string_view MOVE = "/move ";
    if (t.size() < MOVE.size()) return false;
    for (std::size_t i = 0; i < MOVE.size(); ++i) {
        char c = t[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != MOVE[i]) return false;
    }
    return true;
}

}  // namespace

// [SECTION] Helpers

namespace {
// Shared by every line and room of the run: the cap is the process's.
engine::sync::Threads& long_lived_threads() {
    // Built on first use and kept for the run, so every caller counts against the same LONG_LIVED
    // limit.
    static engine::sync::Threads threads("net", LONG_LIVED);
    return threads;
}
}  // namespace

bool long_lived(std::string_view name, std::function<void()> job) {
    return long_lived_threads().spawn(std::string(name), std::move(job));
}

std::optional<engine::sync::Threads::Place> hold_thread(std::string_view name) { return long_lived_threads().take(name); }

// Starts a job in a place taken earlier with hold_thread(); the place is used up by the call.
bool long_lived(engine::sync::Threads::Place place, std::string_view name, std::function<void()> job) {
    return long_lived_threads().spawn(std::move(place), std::string(name), std::move(job));
}

void LastLogin::remember(const Cmd& cmd) {
    // get_if gives null for any other command, so `creds` keeps the last login until a newer one
    // replaces it.
    if (auto* login = std::get_if<Cmd::Login>(&cmd)) creds = Credentials{login->account, login->password};
}

// [SECTION] Lifecycle

std::unique_ptr<Net> Net::connect(std::string_view address, Settings settings) {
    prepare_crypto();
    auto [ev_tx, ev_rx] = event_channel(settings);
    auto [pk_tx, pk_rx] = engine::sync::channel<Bytes>();
    auto [cm_tx, cm_rx] = engine::sync::channel<Cmd>();
    auto [end_tx, end_rx] = engine::sync::channel<std::monostate>();

    std::unique_ptr<Net> net(new Net());
    net->settings_ = settings;
    // A copy, since the original sender moves into the session's ends below: both the handle and
    // the session can queue packets.
    net->packets_ = pk_tx;
    net->commands_ = std::move(cm_tx);
    net->events_ = std::move(ev_rx);
    net->ended_ = std::move(end_rx);

    // The job must be copyable; the move-only ends ride in a shared box.
    auto ends = std::make_shared<SessionEnds>(SessionEnds{.events = std::move(ev_tx),
                                                          .packet_queue = std::move(pk_rx),
                                                          .packets = std::move(pk_tx),
                                                          .commands = std::move(cm_rx),
                                                          .ended = std::move(end_tx)});
    // These shared pointers must be copied before the thread starts, because the session moves the
    // contents out of `ends`.
    net->in_world_ = ends->in_world;
    net->socket_ = ends->socket;
    net->left_ = ends->left;
    net->shared_ = ends->line;
    try {
        // Detached, so the thread may outlive the handle. It gets its own copies of the address
        // and settings, and the flags live on through shared pointers.
        engine::sync::spawn("net-session", [ends, address = std::string(address), settings]() mutable {
            session_thread(std::move(address), std::move(*ends), std::move(settings));
        }).detach();
    } catch (const std::system_error&) {
        no_thread();
    }
    return net;
}

// in_world starts false here, so a test must set the returned flag before send() lets anything
// through.
Net::Loose Net::loose(Settings settings) {
    auto [ev_tx, ev_rx] = event_channel(settings);
    auto [pk_tx, pk_rx] = engine::sync::channel<Bytes>();
    auto [cm_tx, cm_rx] = engine::sync::channel<Cmd>();
    auto [end_tx, end_rx] = engine::sync::channel<std::monostate>();
    std::unique_ptr<Net> net(new Net());
    net->settings_ = std::move(settings);
    net->packets_ = std::move(pk_tx);
    net->commands_ = std::move(cm_tx);
    net->events_ = std::move(ev_rx);
    net->ended_ = std::move(end_rx);
    net->in_world_ = std::make_shared<std::atomic<bool>>(false);
    net->socket_ = std::make_shared<SocketSlot>();
    net->left_ = std::make_shared<std::atomic<bool>>(false);
    net->shared_ = std::make_shared<Shared>();
    // Copied out first: the braces below are evaluated left to right, and `net` is already moved
    // from when the later members are filled.
    auto in_world = net->in_world_;
    auto socket = net->socket_;
    auto shared = net->shared_;
    return Loose{std::move(net), std::move(pk_rx), std::move(cm_rx), std::move(ev_tx), std::move(end_tx),
                 std::move(in_world), std::move(socket), std::move(shared)};
}

Net::~Net() = default;

// The mutex stays locked as long as the returned object lives. Asking for a second one on the same
// thread while holding the first would deadlock.
Net::EventsLock Net::events() {
    std::unique_lock g(events_lock_);
    return EventsLock{std::move(g), &*events_};
}

// [SECTION] Bookkeeping

bool Net::queue(Bytes packet) { return packets_ && packets_->send(std::move(packet)); }

void Net::command(Cmd cmd) {
    if (commands_) commands_->send(std::move(cmd));
}

void Net::send(Bytes packet) {
    if (in_world()) queue(std::move(packet));
}

void Net::expect() {
    if (!in_world()) return;
    const std::uint64_t heard = shared_->heard_count();
    std::lock_guard g(expecting_lock_);
    // An older wait is kept while no frame has come since. With 40 frames heard, an attack at 0 s
    // stores {0 s, 40} and a step at 1 s leaves it; after frame 41, a step at 3 s stores {3 s,
    // 41}.
    if (!expecting_ || expecting_->heard != heard) expecting_ = Pending{now(), heard};
}

// Nothing has to clear the wait when a frame arrives: the changed count alone brings the result
// back to 0.
float Net::silence() const {
    std::lock_guard g(expecting_lock_);
    if (!expecting_ || expecting_->heard != shared_->heard_count()) return 0;
    return std::chrono::duration<float>(now() - expecting_->at).count();
}

void Net::zone_move() {
    std::lock_guard g(zone_lock_);
    zone_move_ = now();
}

bool Net::zone_moving() const {
    std::lock_guard g(zone_lock_);
    // A move whose arrived() never comes lapses by itself after FRESH, so the game cannot stay
    // stuck in "moving".
    return zone_move_ && now() - *zone_move_ < FRESH;
}

void Net::arrived() {
    std::lock_guard g(zone_lock_);
    zone_move_.reset();
}

// Matches by tile and age, not by item. Old entries are merely skipped here; drop_item() removes
// them.
bool Net::ours(std::uint8_t x, std::uint8_t y) const {
    const Instant t = now();
    std::lock_guard g(dropped_lock_);
    return std::any_of(dropped_.begin(), dropped_.end(),
                       [&](const Drop& d) { return d.x == x && d.y == y && t - d.at < FRESH; });
}

// Hands the list over and leaves it empty, so each recorded use is reported once, in order of use.
Bytes Net::used() {
    std::lock_guard g(consumed_lock_);
    return std::exchange(consumed_, {});
}

void Net::mute() {
    shared_->mute();
    engine::log::info("net: line muted (nothing in or out, the socket open, as a network gone)");
}

void Net::cut() {
    if (hang_up(*socket_)) engine::log::info("net: line cut (no logout, as a server gone)");
}

// [SECTION] Logout and leave

void Net::logout(std::uint8_t kind) {
    // Queued before in_world is cleared and before leave() adds the closing mark, so the logout is
    // ahead of that mark in the queue.
    queue({C3, 0x05, 0xF1, 0x02, kind});
    in_world_->store(false);
    engine::log::info("net: logout sent (type {})", kind);
    // Back to character select keeps the line: left_ and logout_kind_ stay untouched, only
    // in_world goes false.
    if (kind == 1) return;
    std::uint8_t none = 255;
    // The first closing kind wins; a later logout or leave() cannot overwrite it.
    logout_kind_.compare_exchange_strong(none, kind);
    leave(kind == 0 ? "quit" : "back to the server list", false);
}

void Net::leave(std::string_view reason, bool wait) {
    // The exchange lets the closing part run once, however often leave() is called.
    if (!left_->exchange(true)) {
        std::uint8_t none = 255;
        // Sends a logout only if the hero was still in the world and no closing kind was set.
        // After logout(), in_world is already false, so no second logout goes out.
        if (in_world_->exchange(false) && logout_kind_.compare_exchange_strong(none, 0)) {
            queue({C3, 0x05, 0xF1, 0x02, 0x00});
            engine::log::info("net: leaving the world ({}): logout sent (type 0)", reason);
        }
        // The writer shuts our side of the socket and ends.
        queue({});
    }
    // The order of the tests matters: waited_ is set last, so a call with wait == false does not
    // use up the one wait. Kind 2 returns here without waiting or hanging up.
    if (!wait || logout_kind_.load() == 2 || waited_.exchange(true)) return;
    // Only a quit (0) has an answer to wait for. A line that never entered the world still has
    // kind 255 and goes straight to closing the socket.
    if (logout_kind_.load() == 0) {
        const auto start = std::chrono::steady_clock::now();
        auto ms = [&] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        };
        std::lock_guard g(ended_lock_);
        bool gone = true;
        if (ended_) {
            auto r = ended_->recv_timeout(settings_.leave_wait);
            // The sign of the end is the session dropping its sender, not a value sent. A timeout
            // is also an error but a different one, so it counts as no answer.
            gone = !r && r.error() == engine::sync::RecvError::disconnected;
        }
        if (gone) engine::log::info("net: the server let us go in {} ms ({})", ms(), reason);
        else engine::log::info("net: no answer to the logout in {} ms ({}), closing anyway", ms(), reason);
    }
    if (hang_up(*socket_)) engine::log::info("net: game server connection closed ({})", reason);
}

// [SECTION] Requests

void Net::chat(std::string_view name, std::string_view text) {
    if (!in_world()) return;
    std::string_view used = text::cut_bytes(text, 60);
    // 14 is three header bytes, ten of name and the closing zero: "hi" gives 16. With the text cut
    // to 60 bytes the length is at most 74.
    Bytes p{C1, std::uint8_t(14 + used.size()), 0x00};
    auto n = padded(name, 10);
    p.insert(p.end(), n.begin(), n.end());
    p.insert(p.end(), used.begin(), used.end());
    p.push_back(0);
    // Looks at the text as typed, so a move command sent through chat starts the zone-move window
    // just as warp() does.
    if (starts_with_move(text)) zone_move();
    queue(std::move(p));
}

void Net::close_npc() { send({C1, 0x03, 0x31}); }

void Net::add_stat(std::uint8_t stat) { send({C1, 0x05, 0xF3, 0x06, stat}); }

// Checks in_world() itself instead of using send(), so that nothing is noted for a packet that
// would be dropped. The target goes high byte first: 0x1234 as 12 34.
void Net::attack(std::uint16_t target, std::uint8_t dir) {
    if (!in_world()) return;
    expect();
    Bytes p{C1, 0x07, 0x11};
    push16be(p, target);
    p.push_back(0x78);
    p.push_back(dir);
    queue(std::move(p));
}

void Net::step(std::uint8_t x, std::uint8_t y, std::uint8_t dir) {
    if (!in_world()) return;
    expect();
    // `dir` sits in the high four bits of both last bytes: 3 gives 0x31 and 0x30. It must be below
    // 16, or its upper bits are lost in the cast.
    queue({C1, 0x07, 0xD4, x, y, std::uint8_t(dir * 16 + 1), std::uint8_t(dir * 16)});
}

void Net::warp(std::uint16_t entry) {
    if (!in_world()) return;
    engine::log::info("net: warp request, Move list entry {}", entry);
    zone_move();
    Bytes p{C1, 0x0A, 0x8E, 0x02, 0x00, 0x00, 0x00, 0x00};
    // The list entry goes low byte first, unlike object ids: 300 is sent as 2C 01. These two bytes
    // bring the packet to the ten its header states.
    push16le(p, entry);
    queue(std::move(p));
}

// Needs no check of its own: the packet is built in any case and send() drops it outside the
// world.
void Net::pickup(std::uint16_t id) {
    Bytes p{C3, 0x05, 0x22};
    push16be(p, id);
    send(std::move(p));
}

void Net::talk(std::uint16_t npc) {
    Bytes p{C3, 0x05, 0x30};
    push16be(p, npc);
    send(std::move(p));
}

void Net::buy(std::uint8_t slot) { send({C3, 0x04, 0x32, slot}); }

void Net::sell(std::uint8_t slot) { send({C3, 0x04, 0x33, slot}); }

void Net::skill(std::uint16_t skill, std::uint16_t target) {
    if (!in_world()) return;
    expect();
    Bytes p{C3, 0x07, 0x19};
    push16be(p, skill);
    push16be(p, target);
    queue(std::move(p));
}

// Both 16-bit values are high byte first, and the parts add up to the 13 of the length byte: 3 + 2
// + 5 + 2 + 1. Unlike skill(), it does not call expect(), so it starts no wait for silence().
void Net::area_skill(std::uint16_t skill, std::uint8_t x, std::uint8_t y, std::uint8_t dir, std::uint16_t target) {
    Bytes p{C3, 0x0D, 0x1E};
    p.reserve(13);
    push16be(p, skill);
    p.insert(p.end(), {x, y, dir, 0x00, 0x00});
    push16be(p, target);
    p.push_back(0x00);
    send(std::move(p));
}

void Net::consume(std::uint8_t slot) {
    if (!in_world()) return;
    {
        std::lock_guard g(consumed_lock_);
        // The cap keeps the list from growing if used() is not called. A 17th slot is not
        // recorded, but its packet is still sent.
        if (consumed_.size() < 16) consumed_.push_back(slot);
    }
    queue({C3, 0x06, 0x26, slot, 0x00, 0x00});
}

// The same packet as consume() with a target slot filled in, but the use is not recorded for
// used().
void Net::consume_on(std::uint8_t slot, std::uint8_t target) { send({C3, 0x06, 0x26, slot, target, 0x00}); }

void Net::move_item(std::uint8_t from_place, std::uint8_t from_slot, std::uint8_t to_place, std::uint8_t to_slot) {
    send({C3, 0x07, 0x24, from_place, from_slot, to_place, to_slot});
}

void Net::drop_item(std::uint8_t slot, std::uint8_t x, std::uint8_t y) {
    if (!in_world()) return;
    {
        const Instant t = now();
        std::lock_guard g(dropped_lock_);
        // Clearing out old drops on each new one keeps the list short. The test is the exact
        // opposite of the one in ours(), so no drop that still counts is removed.
        std::erase_if(dropped_, [&](const Drop& d) { return t - d.at >= FRESH; });
        dropped_.push_back(Drop{x, y, t});
    }
    // The tile comes before the slot here, the other way round from the parameters.
    queue({C3, 0x06, 0x23, x, y, slot});
}

// Opens the zone-move window like warp(). The gate number goes low byte first, then the tile, for
// eight bytes in all.
void Net::enter_gate(std::uint16_t gate, std::uint8_t x, std::uint8_t y) {
    if (!in_world()) return;
    zone_move();
    Bytes p{C3, 0x08, 0x1C, 0x00};
    push16le(p, gate);
    p.push_back(x);
    p.push_back(y);
    queue(std::move(p));
}

void Net::ping(std::uint32_t value, std::uint16_t second) {
    // Sent all along: in a buffer the writer gave back.
    Bytes p = shared_->take_spare();
    // The header must land at the front and the length byte says 12, so this relies on the spare
    // buffer being empty when taken.
    p.insert(p.end(), {C3, 0x0C, 0x0E, 0x00});
    push32le(p, value);
    push16le(p, second);
    p.push_back(0x00);
    p.push_back(0x00);
    send(std::move(p));
}

}  // namespace net
